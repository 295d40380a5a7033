// Everything read from one skeleton export at one scale, shared read-only by
// every skeleton instance made from it: bones, slots, skins, animations and
// the atlas whose regions the attachments show.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/Skin.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

class SkeletonData {
public:
    std::string source;  // file it was read from, for log lines
    std::string version, hash;
    float x = 0, y = 0, width = 0, height = 0;  // setup-pose bounds as exported
    float fps = 30;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<std::string> events;
    std::shared_ptr<const Atlas> atlas;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Skin* getDefaultSkin() const { return _defaultSkin; }
    const Animation* findAnimation(const std::string& name) const;

    // Builds the name indexes; call once after filling the lists.
    void index();

private:
    std::unordered_map<std::string, int> _bones, _slots, _skins, _animations;
    const Skin* _defaultSkin = nullptr;
};

}  // namespace engine
