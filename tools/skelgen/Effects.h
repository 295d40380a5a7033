// The effect skeletons: "car", "mui ten" (tutorial arrow), "ngon tay" (pointing finger),
// "hidden_reward" (one skin per reward picture), "explosive" (collect burst) and "call" (ringing phone).
#pragma once

#include "SkeletonBuilder.h"

#include <string>
#include <vector>

namespace skel {

struct RewardSkin {
    std::string name, icon;
    art::Rgba color;
};

bool readRewardSkins(const std::string& path, std::vector<RewardSkin>& out);

void buildCar(SkeletonBuilder& b);
void buildArrow(SkeletonBuilder& b);
void buildFinger(SkeletonBuilder& b);
void buildHiddenReward(SkeletonBuilder& b, const std::vector<RewardSkin>& skins);
void buildExplosive(SkeletonBuilder& b);
void buildCall(SkeletonBuilder& b);
// The scene pictures of the hidden rewards, "hidden_reward/<skin>.png", drawn like the skeleton.
bool writeRewardPictures(const std::string& outDir, const std::vector<RewardSkin>& skins);

}  // namespace skel
