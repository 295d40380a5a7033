/*
 * Maps a fan count to a level by walking ascending ceilings, then maps a level to a title or a
 * payment through switches whose defaults cover level 1.
 */
#include "systems/FanHelper.h"

namespace {
// Upper fan bound (inclusive) of rank levels 1 to 5; above the last is level 6.
constexpr int kRankCeilings[] = {1000, 10000, 100000, 1000000, 10000000};
}  // namespace

int FanHelper::getRank(int fans) {
    int level = 1;
    // The ceilings must stay ascending, since the first one not exceeded decides: 1001 exceeds
    // 1000, fits 10000 and gives 2.
    for (int ceiling : kRankCeilings) {
        if (fans <= ceiling) return level;
        ++level;
    }
    return MAX_RANK_LV;
}

std::string FanHelper::getTitle(int rankLevel) {
    switch (rankLevel) {
        case 2: return "Chuyên nghiệp";
        case 3: return "Hạng C";
        case 4: return "Hạng B";
        case 5: return "Hạng A";
        case 6: return "Siêu sao";
        default: return "Nghiệp dư";
    }
}

int FanHelper::getRankUpDiamond(int rankLevel) {
    switch (rankLevel) {
        case 2: return 5;
        case 3: return 10;
        case 4: return 15;
        case 5: return 20;
        case 6: return 50;
        default: return 0;
    }
}
