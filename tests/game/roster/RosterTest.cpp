/*
 * Runs the NPC roster loader against real SQLite files. One environment, set up before the first
 * test, writes the shared assets and item lists; each test then opens a fresh database holding
 * just the two name tables. load() drives the loader and hands back the rows it added, which are
 * checked for counts, fan brackets and outfits. The roster is drawn at random when npc_all is
 * absent and read back when it exists, so the random generator is seeded before load() wherever
 * the drawn values matter.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "support/WardrobeFixture.h"
#include "engine/platform/FileUtils.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"
#include "support/LogCapture.h"

namespace {

class RosterEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The process id keeps two runs on one machine out of each other's directory; remove_all
        // clears leftovers should an id be reused.
        dir = std::filesystem::temp_directory_path() / ("nova_roster_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        wardrobe_test::writeFixtureSkeletons(dir / "assets");
        engine::FileUtils::getInstance()->setSearchPaths({(dir / "assets").string()});
        engine::FileUtils::getInstance()->setWritablePath((dir / "data").string());
        using wardrobe_test::item;
        // Ids are separate in the two lists: 1 is a face for women and hair for men. Either of the
        // women's two coats must fill 7 slots for the count of 18 below to hold.
        ItemProvider::getInstance()->setListItemData(
            {item(1, "HEAD", "face1"), item(2, "HAIR", "bob"), item(3, "SHOES", "boots"), item(4, "COAT", "coat_full"),
             item(5, "PANT", "jeans"), item(6, "DRESS", "dress"), item(7, "COAT", "coat_one")});
        ItemProvider::getInstance()->setMaleListItemData(
            {item(1, "HAIR", "spiky"), item(2, "COAT", "shirt"), item(3, "PANT", "chinos")});
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};
// Googletest owns and deletes the object. Registration happens during static initialisation, but
// dir stays empty until SetUp() runs, so read it from tests and fixtures only.
RosterEnvironment* const g_env =
    static_cast<RosterEnvironment*>(::testing::AddGlobalTestEnvironment(new RosterEnvironment));

class RosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (g_env->dir / ("npc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                              ".db"))
                   .string();
        // sqlite3_open would reopen an old file as it is, and its existing tables would make the
        // CREATE statements fail.
        std::filesystem::remove(path);
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        exec("CREATE TABLE female_name (first TEXT, last TEXT); CREATE TABLE male_name (first TEXT, last TEXT);");
        // The prefixes reveal the source table: women must be called "Lan..." and men "Minh...".
        for (int i = 0; i < 70; ++i) exec("INSERT INTO female_name VALUES ('Lan" + std::to_string(i) + "', 'Nguyễn')");
        for (int i = 0; i < 30; ++i) exec("INSERT INTO male_name VALUES ('Minh" + std::to_string(i) + "', 'Trần')");
        User::getInstance()->reset();
    }
    void TearDown() override { sqlite3_close(db); }
    void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
    // Gives -1, not 0, when the statement can't be prepared or yields no row: s stays null,
    // stepping it reports misuse and finalizing it does nothing. A missing table therefore can't
    // pass for an empty one.
    int count(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }
    // Loads the roster into the singletons and returns the NPCs read this time.
    std::vector<NPCFriendData> load() {
        // DataSystem's list grows with each load in the process, so the old size marks where this
        // one begins: after a first load of 800, the second returns elements 800 to 1599. User is
        // reset so that its own list holds a single roster.
        size_t before = DataSystem::getInstance()->getNPCFriendList().size();
        User::getInstance()->reset();
        DataSystem::getInstance()->loadAllNPCTable(db);
        const auto& all = DataSystem::getInstance()->getNPCFriendList();
        return std::vector<NPCFriendData>(all.begin() + static_cast<long>(before), all.end());
    }
    std::string path;
    sqlite3* db = nullptr;
};

TEST_F(RosterTest, GeneratesEightHundredNpcsInTheFanBracketsAndSexes) {
    srand48(2024);
    std::vector<NPCFriendData> npcs = load();
    ASSERT_EQ(npcs.size(), 800u);
    std::set<int> ids;
    int women = 0;
    int brackets[6] = {};
    for (size_t i = 0; i < npcs.size(); ++i) {
        const auto& n = npcs[i];
        ids.insert(n.id);
        EXPECT_EQ(n.id, static_cast<int>(i) + 1) << "table order";
        EXPECT_EQ(n.job, "nojob");
        EXPECT_EQ(n.slot.size(), n.attachment.size()) << "slot and attachment lists line up";
        if (n.sex == 0) {
            ++women;
            EXPECT_EQ(n.name.substr(0, 3), "Lan");
            // Head 1 + hair 3 + shoes 2, then coat 7 + trousers 5 or a dress of 12 (one group fewer).
            EXPECT_EQ(n.slot.size(), 18u) << n.id;
        } else {
            // Men get no head or shoes from their list: hair 1, coat 6 and trousers 5 make 12
            // slots, with hair in front.
            EXPECT_EQ(n.name.substr(0, 4), "Minh");
            EXPECT_EQ(n.slot.size(), 1u + 6u + 5u);
            EXPECT_EQ(n.slot[0], "Hair");
        }
        int f = n.fan;
        // A fan count of 250000 falls through to index 2. The lower bounds are inclusive, and the
        // six expected counts add up to 800.
        int b = f >= 10000000 ? 0 : f >= 1000000 ? 1 : f >= 100000 ? 2 : f >= 10000 ? 3 : f >= 1000 ? 4 : 5;
        ++brackets[b];
        EXPECT_GE(f, 1);
        EXPECT_LE(f, 20000000);
    }
    EXPECT_EQ(ids.size(), 800u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 800);
    EXPECT_EQ(women, 500);
    EXPECT_EQ(std::vector<int>(brackets, brackets + 6), (std::vector<int>{3, 30, 160, 180, 320, 107}));
    for (int i = 0; i < 3; ++i) EXPECT_GT(npcs[i].fan, 10000000);
    // The stored texts: groups separated by ", " and colours as "r, g, b".
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT slot, skin_color FROM npc_all WHERE sex = 0 LIMIT 1", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    std::string slotText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string colour = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    sqlite3_finalize(s);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // Inside a group the commas have no space after them.
    EXPECT_EQ(slotText.rfind("Main_Head, Hair_Back,Hair_Right,Hair_Top, Giay_L,Giay, ", 0), 0u) << slotText;
    EXPECT_EQ(std::count(colour.begin(), colour.end(), ','), 2);
    EXPECT_NE(colour.find(", "), std::string::npos);
}

TEST_F(RosterTest, WomenWearADressOrACoatWithTrousers) {
    srand48(99);
    std::vector<NPCFriendData> npcs = load();
    int dresses = 0, coats = 0;
    for (const auto& n : npcs) {
        if (n.sex != 0) continue;
        bool dress = std::find(n.attachment.begin(), n.attachment.end(), "cloth/dress/C_body_as") != n.attachment.end();
        bool jeans = std::find(n.attachment.begin(), n.attachment.end(), "leg/jeans/C_body_as") != n.attachment.end();
        EXPECT_NE(dress, jeans) << n.id;
        (dress ? dresses : coats)++;
    }
    // The counts add up to the 500 women, so each must lie between 151 and 349; the wide margin
    // allows for an uneven draw.
    EXPECT_GT(dresses, 150);
    EXPECT_GT(coats, 150);
}

TEST_F(RosterTest, LoadsTheSameRosterAgainAndTheRankCountsEveryNpc) {
    srand48(5);
    std::vector<NPCFriendData> first = load();
    // There is no new seed here: a second draw would carry on the random sequence and differ, so
    // equal fields mean the rows came from npc_all.
    std::vector<NPCFriendData> second = load();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].fan, second[i].fan);
        EXPECT_EQ(first[i].attachment, second[i].attachment);
        EXPECT_EQ(first[i].skin_color, second[i].skin_color);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM npc_all"), 800);
    const auto& sorted = User::getInstance()->npcList();
    ASSERT_EQ(sorted.size(), 800u);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [](const NPCFriendData& a, const NPCFriendData& b) { return a.fan < b.fan; }));
    EXPECT_EQ(User::getInstance()->getRank(), 801) << "a player with no fans is behind every NPC";
}

TEST_F(RosterTest, ADeletedTableIsRegeneratedAndAShortOneIsKept) {
    srand48(1);
    std::vector<NPCFriendData> first = load();
    exec("DROP TABLE npc_all");
    srand48(2);
    std::vector<NPCFriendData> second = load();
    ASSERT_EQ(second.size(), 800u);
    bool differs = false;
    for (size_t i = 0; i < 800 && !differs; ++i) differs = first[i].name != second[i].name || first[i].fan != second[i].fan;
    EXPECT_TRUE(differs);
    exec("DELETE FROM npc_all WHERE id > 10");
    EXPECT_EQ(load().size(), 10u) << "an existing short table is loaded as it is";
}

TEST_F(RosterTest, MissingNameTablesAreLoggedAndDoNotCrash) {
    exec("DROP TABLE female_name; DROP TABLE male_name;");
    // The capture has to exist before load(), which is when the two messages are logged.
    testing_support::LogCapture logs;
    std::vector<NPCFriendData> npcs = load();
    EXPECT_TRUE(logs.contains("get female name failed"));
    EXPECT_TRUE(logs.contains("get male name failed"));
    EXPECT_EQ(npcs.size(), 800u);
    EXPECT_EQ(npcs[0].name, "");
}

}  // namespace
