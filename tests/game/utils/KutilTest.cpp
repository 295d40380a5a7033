/*
 * Runs the text, number and day helpers through small tables of input and expected output. Most
 * cases need nothing but their arguments. The day test is different: it replaces the process-wide
 * game clock and has to put the system clock back before it ends.
 */
#include "utils/kutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/Clock.h"

using Pieces = std::vector<std::string>;

// Empty pieces at the start and between delimiters are kept, but the one after a final delimiter
// is dropped, so ",,," gives three pieces and not four.
TEST(Kutil, Split) {
    struct Case { std::string text, delimiter; Pieces expected; } cases[] = {
        {"1,2,3", ",", {"1", "2", "3"}},
        {"1,,2", ",", {"1", "", "2"}},
        {"1,2,", ",", {"1", "2"}},
        {",1", ",", {"", "1"}},
        {"", ",", {}},
        {",", ",", {""}},
        {",,,", ",", {"", "", ""}},
        {"abc", ",", {"abc"}},
        {"a::b::", "::", {"a", "b"}},
        {"Hà Nội, Sài Gòn", ", ", {"Hà Nội", "Sài Gòn"}},
    };
    for (const auto& c : cases) EXPECT_EQ(kutil::split(c.text, c.delimiter), c.expected) << "'" << c.text << "'";
}

// Removing "ab" from "aabb" leaves another "ab", which is removed in turn. An empty search text
// returns the input; a search for it would succeed forever.
TEST(Kutil, RemoveChars) {
    EXPECT_EQ(kutil::removeChars("1, 2 ,3", " "), "1,2,3");
    EXPECT_EQ(kutil::removeChars("aabb", "ab"), "") << "occurrences formed by a removal go too";
    EXPECT_EQ(kutil::removeChars("", "x"), "");
    EXPECT_EQ(kutil::removeChars("   ", " "), "");
    EXPECT_EQ(kutil::removeChars("abc", ""), "abc");
}

TEST(Kutil, CaseMappingTouchesOnlyAscii) {
    EXPECT_EQ(kutil::to_upper("Xin chào Hà Nội"), "XIN CHàO Hà NộI");
    EXPECT_EQ(kutil::to_lower("ĐẸP Quá ABC"), "ĐẸp quá abc");
    EXPECT_EQ(kutil::to_upper(""), "");
}

// The short form cuts off and does not round, so 1999 is 1K. M is the largest unit, and negative
// numbers stay unshortened.
TEST(Kutil, NumberForms) {
    struct Case { long long n; const char* shortcut; const char* dotted; } cases[] = {
        {0, "0", "0"},
        {100, "100", "100"},
        {999, "999", "999"},
        {1000, "1K", "1.000"},
        {1234, "1K", "1.234"},
        {1999, "1K", "1.999"},
        {12345, "12K", "12.345"},
        {999999, "999K", "999.999"},
        {1000000, "1M", "1.000.000"},
        {INT_MAX, "2147M", "2.147.483.647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kutil::getShortcutNumber(c.n), c.shortcut) << c.n;
        EXPECT_EQ(kutil::getDotNumber(c.n), c.dotted) << c.n;
    }
    EXPECT_EQ(kutil::to_string(-42), "-42");
    EXPECT_EQ(kutil::getShortcutNumber(-5000), "-5000");
}

TEST(Kutil, CurrentDayFollowsTheGameClock) {
    // The last second of day 20000, so advancing by one crosses midnight.
    auto clock = std::make_shared<engine::ManualClock>(86400LL * 20000 + 86399);
    engine::Clock::install(clock);
    EXPECT_EQ(kutil::getCurrenDay(), 20000);
    clock->advance(1);
    EXPECT_EQ(kutil::getCurrenDay(), 20001);
    engine::Clock::useSystemClock();
}
