/*
 * Resolves file names to full paths, looks those up in the maps and reads from disk only on a
 * miss. get() obtains its atlas through getAtlas(), so the same export at two scales parses its
 * atlas once. Only successful loads are stored, so a failed one is tried again at the next call.
 */
#include "engine/skeleton/SkeletonDataCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/skeleton/SkeletonJson.h"

namespace engine {

SkeletonDataCache& SkeletonDataCache::getInstance() {
    static SkeletonDataCache instance;
    return instance;
}

std::shared_ptr<const Atlas> SkeletonDataCache::getAtlas(const std::string& atlasFile) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(atlasFile);
    if (path.empty()) {
        logWarn("skeleton: atlas file not found: %s", atlasFile.c_str());
        return nullptr;
    }
    // Keyed by the resolved path, so different names that lead to one file share an entry.
    auto it = _atlases.find(path);
    if (it != _atlases.end()) return it->second;
    std::shared_ptr<const Atlas> atlas = Atlas::load(path);
    if (atlas) _atlases.emplace(path, atlas);
    return atlas;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::get(const std::string& jsonFile,
                                                           const std::string& atlasFile, float scale) {
    std::string jsonPath = FileUtils::getInstance()->fullPathForFilename(jsonFile);
    if (jsonPath.empty()) {
        logWarn("skeleton: skeleton file not found: %s", jsonFile.c_str());
        return nullptr;
    }
    // Both paths are resolved before anything is read, so a missing atlas costs no parsing.
    std::string atlasPath = FileUtils::getInstance()->fullPathForFilename(atlasFile);
    if (atlasPath.empty()) {
        logWarn("skeleton: atlas file not found: %s (for %s)", atlasFile.c_str(), jsonFile.c_str());
        return nullptr;
    }
    // The scale is compared exactly: 0.5 and 0.51 are separate entries, each with its own data.
    auto key = std::make_tuple(jsonPath, atlasPath, scale);
    auto it = _skeletons.find(key);
    if (it != _skeletons.end()) return it->second;
    // getAtlas() resolves this path a second time, so fullPathForFilename() has to accept a path
    // it returned itself.
    std::shared_ptr<const Atlas> atlas = getAtlas(atlasPath);
    if (!atlas) return nullptr;
    std::shared_ptr<const SkeletonData> data = SkeletonJson::readFile(jsonPath, atlas, scale);
    if (data) _skeletons.emplace(key, data);
    return data;
}

void SkeletonDataCache::clear() {
    _skeletons.clear();
    _atlases.clear();
}

}  // namespace engine
