// The procedures every scene and popup uses on character skeletons: dressing
// from item records or an NPC's stored lists (a "0" attachment empties the
// slot), tinting skin and hair slots, building NPC skeletons, and the idle
// variants characters play between loops of their idle stance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "systems/DataTypes.h"

namespace engine {
class SkeletonAnimation;
}

class Wardrobe {
public:
    // Walks both lists together: "0" clears the slot, any other name is set.
    static void dress(engine::SkeletonAnimation* skeleton, const std::vector<std::string>& slots,
                      const std::vector<std::string>& attachments);
    // One item through the female outfit rules.
    static void dressWithItem(engine::SkeletonAnimation* skeleton, const ItemData& item);
    // Items by id in list order (a later item overrides slots of an earlier one).
    static void dressWithItemIds(engine::SkeletonAnimation* skeleton, const std::vector<int>& itemIds);
    static void dressNpc(engine::SkeletonAnimation* skeleton, const NPCFriendData& npc);

    // Colours every listed slot the skeleton has (multipliers c / 255, alpha kept).
    static void tint(engine::SkeletonAnimation* skeleton, engine::Color3B colour,
                     const std::vector<std::string>& slots);
    // The player's colours from User on the female body and hair slots.
    static void tintPlayer(engine::SkeletonAnimation* skeleton);
    // An NPC's colours on the slot lists of its sex.
    static void tintNpc(engine::SkeletonAnimation* skeleton, const NPCFriendData& npc);

    // The male pair for a male NPC, the female pair otherwise; idles on
    // "gorvin" and is dressed from the NPC's lists. nullptr when the files fail.
    static engine::SkeletonAnimation* createNpcSkeleton(const NPCFriendData& npc, float scale);

    // The idle-variant rule: the animation to start (looping) after a loop of
    // `current` ended, or "" to keep idling. `draw` gives uniform numbers in [0, 1).
    static std::string nextIdleAnimation(const std::string& name, const std::string& current, int loopCount,
                                         const std::function<float()>& draw);
    // Registers the rule as the skeleton's completion listener.
    static void attachIdleVariantListener(engine::SkeletonAnimation* skeleton);

    static constexpr const char* kFemaleJson = "Player.json";
    static constexpr const char* kFemaleAtlas = "Player.atlas";
    static constexpr const char* kMaleJson = "Male_character.json";
    static constexpr const char* kMaleAtlas = "Male_character.atlas";
};
