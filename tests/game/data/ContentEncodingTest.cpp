// The text encodings of the content and player databases: the atoi rule,
// comma lists, colours and booleans.
#include <gtest/gtest.h>

#include <climits>

#include "systems/DataSystem.h"

// Leading white space and one sign are accepted, then digits are read up to the first other
// character: "3.9" gives 3 and " 7 8" gives 7. Text with no digits there gives 0, so 0 can't be
// told from a bad number. Values outside the int range stop at its ends instead of wrapping.
TEST(ContentEncoding, IntegersFollowTheAtoiRule) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},        {"  -17", -17},   {"+8", 8},        {"12abc", 12}, {"abc", 0},
        {"", 0},           {"-", 0},         {"3.9", 3},       {" 7 8", 7},   {"\t5", 5},
        {"0042", 42},      {"2147483647", INT_MAX},            {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},           {"nova_158", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DataSystem::toInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(DataSystem::toInt(nullptr), 0);
}

// Spaces go from inside an element too, so "Áo dài" becomes "Áodài". An empty last element is
// dropped while earlier ones stay: ",,," gives three elements, not four. The int list has the same
// length as the text list, with the atoi rule applied to the elements, so "7y" is 7 and "" is 0.
TEST(ContentEncoding, CommaListsDropSpacesAndKeepEmptyElements) {
    struct Case {
        const char* text;
        std::vector<std::string> texts;
        std::vector<int> ints;
    } cases[] = {
        {"1, 2 ,3", {"1", "2", "3"}, {1, 2, 3}},
        {"1,,3", {"1", "", "3"}, {1, 0, 3}},
        {"1,2,", {"1", "2"}, {1, 2}},
        {"", {}, {}},
        {" ", {}, {}},
        {",,,", {"", "", ""}, {0, 0, 0}},
        {"nova_1, brisa_7", {"nova_1", "brisa_7"}, {0, 0}},
        {"-4,x9,7y", {"-4", "x9", "7y"}, {-4, 0, 7}},
        {"Áo dài, váy", {"Áodài", "váy"}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataSystem::parseTextList(c.text), c.texts) << '"' << c.text << '"';
        EXPECT_EQ(DataSystem::parseIntList(c.text), c.ints) << '"' << c.text << '"';
    }
    EXPECT_TRUE(DataSystem::parseTextList(nullptr).empty());
    EXPECT_TRUE(DataSystem::parseIntList(nullptr).empty());
}

TEST(ContentEncoding, ListsAreWrittenWithoutSpacesAndReadBackEqual) {
    EXPECT_EQ(DataSystem::joinList(std::vector<int>{}), "");
    EXPECT_EQ(DataSystem::joinList(std::vector<int>{1, -2, 30}), "1,-2,30");
    EXPECT_EQ(DataSystem::joinList(std::vector<std::string>{"nova_1", "brisa_7"}), "nova_1,brisa_7");
    std::vector<int> ints{5, 0, 12};
    // The round trip includes a 0, the value that an empty or unreadable element would also give.
    EXPECT_EQ(DataSystem::parseIntList(DataSystem::joinList(ints).c_str()), ints);
}

TEST(ContentEncoding, ColoursNeedThreeNumbersAndKeepTheLowByte) {
    engine::Color3B colour(1, 1, 1);
    ASSERT_TRUE(DataSystem::parseColor("12, 34, 56", colour));
    EXPECT_EQ(colour, engine::Color3B(12, 34, 56));
    // A component is cut to its low byte, not clamped: 300 - 256 = 44. The fourth number is
    // ignored.
    ASSERT_TRUE(DataSystem::parseColor("300,2,3,9", colour));
    EXPECT_EQ(colour, engine::Color3B(44, 2, 3));
    // Both failing calls get the colour set above, so the comparison after them shows that a
    // failed parse writes nothing, not even the leading components it could read.
    EXPECT_FALSE(DataSystem::parseColor("1, 2", colour));
    EXPECT_FALSE(DataSystem::parseColor(nullptr, colour));
    EXPECT_EQ(colour, engine::Color3B(44, 2, 3)) << "an invalid text leaves the colour alone";
    // The written form has a space after the comma, unlike joinList. parseColor accepts it, as the
    // first case shows.
    EXPECT_EQ(DataSystem::colorToText(engine::Color3B(250, 0, 7)), "250, 0, 7");
}

// The whole text has to match, and nothing is trimmed: " true" is false, although toInt skips
// leading space. "1" is false as well, so a column holding 1 needs another test than this one.
TEST(ContentEncoding, BooleansAreTheTextTrueInAnyCase) {
    EXPECT_TRUE(DataSystem::toBool("true"));
    EXPECT_TRUE(DataSystem::toBool("TRUE"));
    EXPECT_TRUE(DataSystem::toBool("True"));
    EXPECT_FALSE(DataSystem::toBool("1"));
    EXPECT_FALSE(DataSystem::toBool(" true"));
    EXPECT_FALSE(DataSystem::toBool("false"));
    EXPECT_FALSE(DataSystem::toBool(nullptr));
}
