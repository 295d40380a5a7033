/*
 * Builds a looping female skeleton at half scale, for any kind but 9999.
 */
#include "nodes/Character.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "nodes/Wardrobe.h"

engine::SkeletonAnimation* Character::create(int kind) {
    if (kind == 9999) return nullptr;
    auto* skeleton = engine::SkeletonAnimation::create(Wardrobe::kFemaleJson, Wardrobe::kFemaleAtlas, 0.5f);
    if (!skeleton) return nullptr;
    // Lets a fade of the skeleton carry over to its child nodes.
    skeleton->setCascadeOpacityEnabled(true);
    skeleton->setAnimation(0, "gorvin", true);
    skeleton->setSkin("cloth2");
    return skeleton;
}
