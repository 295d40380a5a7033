// Fame rank rules: the rank level (1 to 6) a fan count earns, its title and the
// premium currency paid on first reaching it. Stateless; any instance serves.
#pragma once

#include <string>

class FanHelper {
public:
    static constexpr int MAX_RANK_LV = 6;

    // 1 up to 1000 fans, 2 up to 10000, ... 6 above 10000000; negatives give 1.
    static int getRank(int fans);
    // "Nghiệp dư" for level 1 and for anything outside 2..6.
    static std::string getTitle(int rankLevel);
    // Premium currency paid the first time a rank level is reached; 0 for none.
    static int getRankUpDiamond(int rankLevel);
};
