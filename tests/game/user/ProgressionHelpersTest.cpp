// Fame rank levels, titles, rank-up rewards and the project bonus fractions.
#include <gtest/gtest.h>

#include "systems/FanHelper.h"
#include "systems/GlamHelper.h"

namespace {

TEST(FanHelperTest, RankLevelsFollowTheFanBoundaries) {
    struct Case {
        int fans, level;
    };
    // Pairs of neighbours pin each boundary: 1000 fans are still level 1 and 1001 are level 2, so
    // the upper limits are inclusive. A negative count gives level 1, and two billion, close to
    // the largest 32-bit int, stays at level 6.
    const Case cases[] = {{-5, 1},        {0, 1},        {1000, 1},      {1001, 2},       {10000, 2},
                          {10001, 3},     {100000, 3},   {100001, 4},    {1000000, 4},    {1000001, 5},
                          {10000000, 5},  {10000001, 6}, {2000000000, 6}};
    for (const Case& c : cases) EXPECT_EQ(FanHelper::getRank(c.fans), c.level) << c.fans << " fans";
}

TEST(FanHelperTest, TitlesAndRewardsPerRankLevel) {
    struct Case {
        int level;
        const char* title;
        int diamond;
    };
    // Levels outside 1 to 6 fall back to the title of level 1 and pay no diamonds, as the rows for
    // 0, 7 and -1 show.
    const Case cases[] = {{0, "Nghiệp dư", 0},     {1, "Nghiệp dư", 0}, {2, "Chuyên nghiệp", 5}, {3, "Hạng C", 10},
                          {4, "Hạng B", 15},        {5, "Hạng A", 20},   {6, "Siêu sao", 50},      {7, "Nghiệp dư", 0},
                          {-1, "Nghiệp dư", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FanHelper::getTitle(c.level), c.title) << "rank level " << c.level;
        EXPECT_EQ(FanHelper::getRankUpDiamond(c.level), c.diamond) << "rank level " << c.level;
    }
}

TEST(GlamHelperTest, BonusFractionByDurationAndStarShare) {
    struct Case {
        int time, stars, required;
        float expected;
    };
    // The duration picks the pair of steps, and the star share picks the result. 14 of 20 stars
    // over 600 s is a share of 0.7, which passes the 0.6 step and pays 0.6. Steps are inclusive,
    // so 3 of 10 over 3600 s still pays 0.3. A full share pays 1.0 in the two longer bands, and 12
    // of 10 is capped there. The pairs 28800/28799 and 10800/10799 mark the band edges.
    const Case cases[] = {
        // 8 hours and more: 0.8 / 0.5 steps.
        {28800, 10, 10, 1.0f}, {28800, 8, 10, 0.8f}, {28800, 7, 10, 0.5f}, {28800, 5, 10, 0.5f}, {28800, 4, 10, 0.f},
        {40000, 12, 10, 1.0f},
        // 3 to 8 hours: 0.7 / 0.4 (a 4-hour project: 7 of 10 pays 0.7, 6 of 10 pays 0.4, 3 of 10 nothing).
        {14400, 7, 10, 0.7f}, {14400, 6, 10, 0.4f}, {14400, 3, 10, 0.f}, {10800, 4, 10, 0.4f}, {28799, 10, 10, 1.0f},
        // Under 3 hours: 0.6 / 0.3.
        {10799, 6, 10, 0.6f}, {3600, 5, 10, 0.3f}, {3600, 3, 10, 0.3f}, {0, 2, 10, 0.f}, {600, 14, 20, 0.6f},
        // Zero requirement: nothing collected gives no share, any star counts as complete.
        {3600, 0, 0, 0.f}, {3600, 1, 0, 1.0f}, {28800, 0, 0, 0.f},
    };
    for (const Case& c : cases) {
        DoingProjectData project;
        project.time = c.time;
        project.current_star = c.stars;
        project.required_star = c.required;
        // The fractions are floats, so the comparison allows for a tiny rounding difference.
        EXPECT_FLOAT_EQ(GlamHelper::calPercentProjectBonus(project), c.expected)
            << c.stars << "/" << c.required << " stars over " << c.time << " s";
    }
}

}  // namespace
