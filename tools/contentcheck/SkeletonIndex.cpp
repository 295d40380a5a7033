// Spine 3.0-3.7 keep skins as {"skinName": {"slot": {"attachment": {...}}}}; 3.8 as
// [{"name": "skinName", "attachments": {"slot": {...}}}]. Both are read.
#include "SkeletonIndex.h"

#include <rapidjson/document.h>

#include <fstream>
#include <sstream>

namespace contentcheck {

namespace {

// Reduces a skeleton's JSON to sets of slot, skin and attachment names and caches the outcome per
// file name. find() accepts both skin shapes and hands each skin's slots to addSlots, which merges
// them into one map, so an attachment counts whichever skin holds it. A failed read is cached as
// an empty entry, and later calls return null without opening the file. Pointers handed out stay
// valid as long as the index lives, because stored entries are neither replaced nor removed.
void addSlots(SkeletonInfo& info, const rapidjson::Value& slots) {
    if (!slots.IsObject()) return;
    for (const auto& slot : slots.GetObject()) {
        auto& names = info.attachments[slot.name.GetString()];
        if (!slot.value.IsObject()) continue;
        for (const auto& att : slot.value.GetObject()) names.insert(att.name.GetString());
    }
}

}  // namespace

SkeletonIndex::SkeletonIndex(std::string assetsDir) : _dir(std::move(assetsDir)) {
    if (!_dir.empty() && _dir.back() != '/') _dir += '/';
}

// Opens the file without parsing or caching it, so a file that exists() accepts may still give
// null from find().
bool SkeletonIndex::exists(const std::string& file) const {
    std::ifstream in(_dir + file, std::ios::binary);
    return static_cast<bool>(in);
}

const SkeletonInfo* SkeletonIndex::find(const std::string& file) {
    auto cached = _cache.find(file);
    // Two layers: the entry says the file was tried, the optional inside says whether it could be
    // read.
    if (cached != _cache.end()) return cached->second ? &*cached->second : nullptr;
    std::optional<SkeletonInfo> result;
    std::ifstream in(_dir + file, std::ios::binary);
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(buffer.str().c_str());
        if (!doc.HasParseError() && doc.IsObject()) {
            SkeletonInfo info;
            if (doc.HasMember("slots") && doc["slots"].IsArray())
                for (const auto& s : doc["slots"].GetArray())
                    if (s.IsObject() && s.HasMember("name") && s["name"].IsString())
                        info.slots.insert(s["name"].GetString());
            if (doc.HasMember("skins")) {
                const auto& skins = doc["skins"];
                if (skins.IsObject()) {
                    for (const auto& skin : skins.GetObject()) {
                        info.skins.insert(skin.name.GetString());
                        addSlots(info, skin.value);
                    }
                } else if (skins.IsArray()) {
                    for (const auto& skin : skins.GetArray()) {
                        if (!skin.IsObject()) continue;
                        if (skin.HasMember("name") && skin["name"].IsString())
                            info.skins.insert(skin["name"].GetString());
                        if (skin.HasMember("attachments")) addSlots(info, skin["attachments"]);
                    }
                }
            }
            result = info;
        }
    }
    _cache[file] = result;
    // The pointer must go to the cached copy; the local result is gone once the function returns.
    return result ? &*_cache[file] : nullptr;
}

}  // namespace contentcheck
