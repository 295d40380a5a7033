// Helpers shared by the skeleton tests: fixture and example paths, and
// loading a fixture skeleton straight from its files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace skeleton_test {

inline std::string fixture(const std::string& name) {
    return std::string(NOVA_FIXTURES_DIR) + "/skeleton/" + name;
}

// The published example exports (not part of the project; tests skip without them).
inline std::string examples() {
    return std::string(NOVA_SHARED_DIR) + "/spine-examples";
}
inline bool haveExamples() {
    return std::filesystem::is_directory(examples());
}

inline std::shared_ptr<const engine::SkeletonData> load(const std::string& json,
                                                        const std::string& atlas = "squares.atlas",
                                                        float scale = 1) {
    return engine::SkeletonDataCache::getInstance().get(fixture(json), fixture(atlas), scale);
}

}  // namespace skeleton_test
