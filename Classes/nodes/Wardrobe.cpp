/*
 * Dresses, tints and animates character skeletons. Item records, turned into slot and attachment
 * lists by ItemProvider, and an NPC's stored lists both end in dress, while player and NPC colours
 * both end in tint. Idle variants run from the skeleton's completion listener, which asks
 * nextIdleAnimation what to play after each loop.
 */
#include "nodes/Wardrobe.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"

void Wardrobe::dress(engine::SkeletonAnimation* skeleton, const std::vector<std::string>& slots,
                     const std::vector<std::string>& attachments) {
    if (!skeleton) return;
    // Surplus entries of the longer list are ignored.
    size_t n = std::min(slots.size(), attachments.size());
    for (size_t i = 0; i < n; ++i) {
        // Slots this skeleton lacks are skipped, so one list can serve different skeletons.
        if (!skeleton->findSlot(slots[i])) continue;
        if (attachments[i] == "0")
            skeleton->clearAttachment(slots[i]);
        else
            skeleton->setAttachment(slots[i], attachments[i]);
    }
}

void Wardrobe::dressWithItem(engine::SkeletonAnimation* skeleton, const ItemData& item) {
    // An item with id -1 changes nothing, so the slots keep what they wore.
    if (!skeleton || item.id == -1) return;
    ItemProvider* rules = ItemProvider::getInstance();
    dress(skeleton, rules->getRequiredSlots(item.type), rules->getRequiredAttachments(item.type, item.path));
}

void Wardrobe::dressWithItemIds(engine::SkeletonAnimation* skeleton, const std::vector<int>& itemIds) {
    for (int id : itemIds) dressWithItem(skeleton, DataSystem::getInstance()->getItemData(id));
}

void Wardrobe::dressNpc(engine::SkeletonAnimation* skeleton, const NPCFriendData& npc) {
    dress(skeleton, npc.slot, npc.attachment);
}

void Wardrobe::tint(engine::SkeletonAnimation* skeleton, engine::Color3B colour,
                    const std::vector<std::string>& slots) {
    if (!skeleton) return;
    for (const auto& slot : slots) skeleton->setSlotColor(slot, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f);
}

void Wardrobe::tintPlayer(engine::SkeletonAnimation* skeleton) {
    ItemProvider* rules = ItemProvider::getInstance();
    User* user = User::getInstance();
    tint(skeleton, user->getSkinColor(), rules->getBodySlotList());
    tint(skeleton, user->getHairColor(), rules->getHairSlotList());
}

void Wardrobe::tintNpc(engine::SkeletonAnimation* skeleton, const NPCFriendData& npc) {
    ItemProvider* rules = ItemProvider::getInstance();
    // Sex 1 is male; every other value takes the female lists.
    bool male = npc.sex == 1;
    tint(skeleton, npc.skin_color, male ? rules->getMaleBodySlotList() : rules->getBodySlotList());
    tint(skeleton, npc.hair_color, male ? rules->getMaleHairSlotList() : rules->getHairSlotList());
}

engine::SkeletonAnimation* Wardrobe::createNpcSkeleton(const NPCFriendData& npc, float scale) {
    bool male = npc.sex == 1;
    auto* skeleton = engine::SkeletonAnimation::create(male ? kMaleJson : kFemaleJson,
                                                       male ? kMaleAtlas : kFemaleAtlas, scale);
    if (!skeleton) return nullptr;
    skeleton->setAnimation(0, "gorvin", true);
    // Only the outfit is applied here; the NPC's colours need a separate tintNpc call.
    dressNpc(skeleton, npc);
    return skeleton;
}

std::string Wardrobe::nextIdleAnimation(const std::string& name, const std::string& current, int loopCount,
                                        const std::function<float()>& draw) {
    if (name == "brisa") return "gorvin";
    // A variant plays one loop, then gives way to the idle stance.
    if (current != "gorvin") return "gorvin";
    bool change = loopCount > 5;
    if (!change) {
        float r = draw();
        // The chance grows by 0.2 a loop: 0.2 after loop 1, 0.6 after loop 3. Past loop 5 the
        // change is certain and this draw is skipped.
        change = r < (loopCount - 1) * 0.2f + 0.2f;
    }
    if (!change) return "";
    // A fresh draw is needed: after loop 1 the first one is below 0.2, so reusing it would always
    // pick "ChongNach".
    float r = draw();
    if (name == "pet") return r > 0.5f ? "ball" : "nhay";
    if (name == "fennel") return r > 0.5f ? "Chup_anh" : "gorvin";
    if (r > 0.66f) return "PhuiQuan";
    if (r > 0.33f) return "sotoc";
    return "ChongNach";
}

void Wardrobe::attachIdleVariantListener(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    skeleton->setCompleteListener([skeleton](int track, int loopCount) {
        // The name is read at each loop end, so it may be set after registering. The lambda holds
        // a plain pointer and does not retain the skeleton.
        std::string next = nextIdleAnimation(skeleton->getName(), skeleton->getCurrentAnimationName(track), loopCount,
                                             &ItemProvider::random01);
        // An empty answer leaves the current loop running instead of restarting it.
        if (!next.empty()) skeleton->setAnimation(track, next, true);
    });
}
