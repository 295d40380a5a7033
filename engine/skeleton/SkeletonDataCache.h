// Loaded skeleton data shared per (skeleton file, atlas file, scale), so that
// a scene full of characters reads and keeps each export once. Atlases are
// shared across scales.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonDataCache {
public:
    static SkeletonDataCache& getInstance();

    // Names resolve through the asset search path (FileUtils). nullptr and one
    // log line when a file is missing or unreadable; failures are not cached.
    std::shared_ptr<const SkeletonData> get(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale);
    std::shared_ptr<const Atlas> getAtlas(const std::string& atlasFile);

    size_t size() const { return _skeletons.size(); }
    // Forgets everything (skeletons alive keep their own data).
    void clear();

private:
    SkeletonDataCache() = default;
    std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const SkeletonData>> _skeletons;
    std::map<std::string, std::shared_ptr<const Atlas>> _atlases;
};

}  // namespace engine
