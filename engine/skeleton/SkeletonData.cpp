/*
 * Answers name lookups from hash maps instead of scanning the lists. The maps hold positions in
 * the public lists, so index() has to run again after a list changes; until then new entries are
 * not found.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {
// Returns -1 for an unknown name, which callers test with < 0.
int lookup(const std::unordered_map<std::string, int>& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? -1 : it->second;
}
}  // namespace

void SkeletonData::index() {
    // Cleared first because emplace() never overwrites: positions from an earlier call would
    // otherwise survive.
    _bones.clear();
    _slots.clear();
    _skins.clear();
    _animations.clear();
    // First of a name wins, like a linear search would.
    for (size_t i = 0; i < bones.size(); ++i) _bones.emplace(bones[i].name, static_cast<int>(i));
    for (size_t i = 0; i < slots.size(); ++i) _slots.emplace(slots[i].name, static_cast<int>(i));
    for (size_t i = 0; i < skins.size(); ++i) _skins.emplace(skins[i]->getName(), static_cast<int>(i));
    for (size_t i = 0; i < animations.size(); ++i)
        _animations.emplace(animations[i]->getName(), static_cast<int>(i));
    // Has to follow the filling of _skins, which findSkin() reads. Stays nullptr when there is no
    // such skin.
    _defaultSkin = findSkin("default");
}

int SkeletonData::findBone(const std::string& name) const {
    return lookup(_bones, name);
}
int SkeletonData::findSlot(const std::string& name) const {
    return lookup(_slots, name);
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    int i = lookup(_skins, name);
    return i < 0 ? nullptr : skins[i].get();
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    int i = lookup(_animations, name);
    return i < 0 ? nullptr : animations[i].get();
}

}  // namespace engine
