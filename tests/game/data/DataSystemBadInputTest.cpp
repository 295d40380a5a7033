// Bad content never crashes the launch load: missing tables, odd columns,
// text in integer columns, a file that is not a database, a missing asset.
// Each gives its logged message and the defaults; what was read stays.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "ContentFixture.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace {

// Builds the three assets but doesn't launch, so a test can damage a file before the first load
// reads it.
class DataSystemBadInput : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        buildAllAssets();
    }
    DataSystem* data() { return DataSystem::getInstance(); }
};

}  // namespace

// One table is dropped per case, then a full launch runs. The case passes when the failure comes
// from the expected loader and the lookups on the other tables still find their rows.
TEST_F(DataSystemBadInput, AMissingTableLogsItsMessageAndTheRestLoads) {
    struct Case {
        const char* db;
        const char* drop;
        const char* message;
        const char* function;
    } cases[] = {
        {"DB_Nova", "DROP TABLE quest_brisa", "Get quest database failed", "loadQuestTable"},
        {"DB_Nova", "DROP TABLE quest_task", "Get task database failed", "loadTaskTable"},
        {"DB_Nova", "DROP TABLE conversation", "Failed to get data from dialog table", "loadDialogTable"},
        {"DB_Nova", "DROP TABLE ui", "Failed to get data fro ui table", "loadUiTable"},
        {"DB_Nova", "DROP TABLE npc", "", "loadCharTable"},
        {"DB_Nova", "DROP TABLE item", "", "loadItemTable"},
        {"DB_Nova", "DROP TABLE item_male", "Failed to get data for item_male table", "loadMaleItemTable"},
        {"user_db", "DROP TABLE level", "Get level database failed", "loadLevelTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        // Restores the table that the case before dropped. The next line rebuilds just the
        // affected database, with the DROP running after the fixture rows.
        buildAllAssets();
        buildAsset(c.db, std::string(c.drop) + ";");
        std::filesystem::remove(dataPath("user_db.db"));  // so the changed player asset is copied
        logs->clear();
        launch();
        // The npc and item loaders log an empty message, so for them the function name is what
        // identifies the failure.
        EXPECT_TRUE(hasFailureLog(*logs, c.message, c.function));
        // Everything else is there.
        const std::string table = std::string(c.drop).substr(11);
        // The table name is what follows the 11 characters of "DROP TABLE ", for example
        // "quest_brisa". The checks below skip the table that was dropped.
        if (table != "quest_brisa") {
            EXPECT_EQ(data()->getQuestData("brisa_7").id, 7);
        }
        EXPECT_EQ(data()->getQuestData("corvel_1").id, 1);
        if (table != "quest_task") {
            EXPECT_EQ(data()->getQuestTaskData(3).quest_key, "brisa_7");
        }
        if (table != "conversation") {
            EXPECT_EQ(data()->getAllDialogs().size(), 9u);
        }
        if (table != "ui") {
            EXPECT_EQ(data()->getUIData(1).id, 1);
        }
        if (table != "npc") {
            EXPECT_EQ(data()->getCharData(1).id, 1);
        }
        if (table != "item") {
            EXPECT_EQ(data()->getItemData(5).id, 5);
        }
        if (table != "item_male") {
            EXPECT_EQ(data()->getListMaleItemData().size(), 1u);
        }
        // The fixture table supplies levels 1 to 15 and the load appends five more, which makes
        // 20. Without the table just the five appended ones remain.
        EXPECT_EQ(data()->getLevelList().size(), table == "level" ? 5u : 20u) << "levels 16-20 are always added";
        // Holds in the level case too, because level 16 comes from the appended part and not from
        // the table.
        EXPECT_EQ(data()->getRequiredExpFromLv(16), 30000);
        EXPECT_EQ(data()->getProjectData(1).id, 1);
    }
}

// Numbers stored as text go through the same rules as DataSystem::toInt and parseIntList, so an
// odd value turns into a number and the row is kept.
TEST_F(DataSystemBadInput, TextInIntegerColumnsAndListsOfCommas) {
    launch();
    UIData u = data()->getUIData(3);
    EXPECT_EQ(u.r_money, 12) << "12abc";
    EXPECT_EQ(u.enable_by_do, (std::vector<int>{0, 0, 0})) << "a list of only commas";
    EXPECT_EQ(u.enable_by_done, (std::vector<int>{7}));
    EXPECT_EQ(u.disable_by_do, (std::vector<int>{0}));
    EXPECT_EQ(u.disable_by_done, (std::vector<int>{-2}));

    buildAsset("DB_Nova",
               "INSERT INTO quest_task (id, title, quest_id, duration, time, target_activity) "
               "VALUES ('x1', 'lạ', 'nova_1', 'mười', '3 giờ', ',,');"
               "INSERT INTO item (id, name, value, type_value, fan) VALUES ('88abc', 'lạ', '1x3', '-', '  9');");
    launch();
    // The added row is the last one in table order. It is taken by position because its id 'x1'
    // reads as 0, which is also the id of the record returned for an unknown task.
    TaskData t = data()->getAllTasks().back();
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.duration, 0);
    EXPECT_EQ(t.time, 3);
    // ",," gives two empty elements, since the empty one after the last comma is dropped.
    EXPECT_EQ(t.target_activity, (std::vector<std::string>{"", ""}));
    // The id '88abc' reads as 88, so the row is found under that number. In the same way '1x3'
    // gives 1, '-' gives 0 and '  9' gives 9.
    ItemData i = data()->getItemData(88);
    EXPECT_EQ(i.name, "lạ");
    EXPECT_EQ(i.value, 1);
    EXPECT_EQ(i.type_value, 0);
    EXPECT_EQ(i.fan, 9);
}

TEST_F(DataSystemBadInput, ColumnsAreMatchedByNameInAnyOrder) {
    // A dialogue table with its columns in another order, an unknown column,
    // and no third answer: the absent next is 0, a NULL next is -1.
    buildAsset("DB_Nova",
               "DROP TABLE conversation;"
               "CREATE TABLE conversation (extra TEXT, nextAnswer2 INTEGER, textAnswer1 TEXT, id INTEGER,"
               " mobile TEXT, nextAnswer1 INTEGER);"
               "INSERT INTO conversation VALUES ('?', NULL, 'Ừ', 40, 'TrUe', 41);");
    launch();
    NPCdialogData d = data()->getDialogData(40);
    EXPECT_EQ(d.id, 40);
    EXPECT_TRUE(d.mobile);
    // The record has three answer slots even though the table has columns for just two answers.
    ASSERT_EQ(d.answers.size(), 3u);
    EXPECT_EQ(d.answers[0].text, "Ừ");
    EXPECT_EQ(d.answers[0].next, 41);
    // Answer 2 has a column that holds NULL, answer 3 has no column at all. The two cases end in
    // different values, -1 and 0, so code that reads next can't treat them as one.
    EXPECT_EQ(d.answers[1].next, -1);
    EXPECT_EQ(d.answers[2].next, 0);
    // An absent npc_id column gives -1, unlike the absent next above: the default belongs to the
    // field.
    EXPECT_EQ(d.npc_id, -1);
    // An unknown or absent column doesn't count as a failed table, so nothing is logged.
    EXPECT_FALSE(logs->contains("Failed to get data from dialog table"));
}

// SQLite doesn't read the file header when it opens a file, so opening this one succeeds and the
// queries fail instead. That is why the messages of the single tables are expected here and not
// the connection failure of loadDB.
TEST_F(DataSystemBadInput, AContentFileThatIsNotADatabase) {
    writeFile(assetPath("DB_Nova.db"), std::string(4096, 'x'));
    launch();
    for (const char* message : {"Get quest database failed", "Get task database failed",
                                "Failed to get data from dialog table", "Failed to get data fro ui table",
                                "Failed to get data for item_male table"})
        EXPECT_TRUE(logs->contains(std::string("Assert failed: ") + message)) << message;
    EXPECT_TRUE(data()->getQuestMap().empty());
    EXPECT_EQ(data()->getQuestData("nova_1").id, 0);
    // The rest of the launch went on: levels, player and roster are there.
    EXPECT_EQ(data()->getLevelList().size(), 20u);
    // The player and the levels come from user_db and the roster from npc_friend, so damage to
    // DB_Nova doesn't reach them.
    EXPECT_EQ(User::getInstance()->getLv(), 1);
    EXPECT_EQ(data()->getNPCFriendData(1).id, 1);
    // Projects are queried when asked for, so this call logs its own failure after the launch is
    // over.
    EXPECT_EQ(data()->getProjectData(1).id, -1);
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to querry one project", "getProjectData"));
}

// The reverse of the case above: just the roster is lost, while quests and levels load from their
// own files.
TEST_F(DataSystemBadInput, ANpcFileThatIsNotADatabase) {
    writeFile(assetPath("npc_friend.db"), std::string(4096, 'x'));
    launch();
    EXPECT_EQ(data()->getNPCFriendData(1).id, -1);
    EXPECT_EQ(data()->getQuestData("nova_1").id, 1);
    EXPECT_EQ(data()->getLevelList().size(), 20u);
}

TEST_F(DataSystemBadInput, AMissingContentAsset) {
    std::filesystem::remove(assetPath("DB_Nova.db"));
    launch();
    EXPECT_TRUE(logs->contains("asset DB_Nova.db not found"));
    // The failed connection doesn't end the load. The task loader still runs and logs its own
    // failure, and the levels from user_db are complete.
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to connect to database", "loadDB"));
    EXPECT_TRUE(hasFailureLog(*logs, "Get task database failed", "loadTaskTable"));
    EXPECT_TRUE(data()->getAllTasks().empty());
    EXPECT_EQ(data()->getLevelList().size(), 20u);
    EXPECT_FALSE(std::filesystem::exists(dataPath("DB_Nova.db"))) << "no empty database is left behind";

    // With a copy from an earlier launch, that copy is used.
    buildAsset("DB_Nova");
    // This launch installs a copy in the data folder. The asset is then removed, so the next
    // launch has nothing but that copy to read.
    launch();
    std::filesystem::remove(assetPath("DB_Nova.db"));
    logs->clear();
    launch();
    EXPECT_TRUE(logs->contains("asset DB_Nova.db not found"));
    EXPECT_EQ(data()->getQuestData("nova_1").id, 1);
}

TEST_F(DataSystemBadInput, AMissingPlayerAsset) {
    std::filesystem::remove(assetPath("user_db.db"));
    launch();
    EXPECT_TRUE(logs->contains("asset user_db.db not found"));
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to connect to database", "loadDB"));
    EXPECT_TRUE(hasFailureLog(*logs, "Get level database failed", "loadLevelTable"));
    // These are the appended levels 16 to 20; the table with the first 15 is in the missing file.
    EXPECT_EQ(data()->getLevelList().size(), 5u);
    // An existing player database is kept at launch, so an empty file left here would block the
    // copy once the asset is back.
    EXPECT_FALSE(std::filesystem::exists(dataPath("user_db.db")))
        << "no empty player database, so the asset is copied once it is there";
    EXPECT_EQ(data()->getQuestData("nova_1").id, 1);

    buildAsset("user_db");
    // The second launch finds no player file, copies the rebuilt asset and gets all 20 levels.
    launch();
    EXPECT_TRUE(std::filesystem::exists(dataPath("user_db.db")));
    EXPECT_EQ(data()->getLevelList().size(), 20u);
}

// The line key becomes part of a table name. The whole key has to be taken as one name, so a key
// containing SQL names a table that doesn't exist and the load of that line fails.
TEST_F(DataSystemBadInput, ALineKeyCannotChangeTheQuery) {
    launch();
    sqlite3* db = nullptr;
    // loadQuestTable works on a connection it is given, so the test opens the installed content
    // file itself.
    ASSERT_EQ(sqlite3_open(dataPath("DB_Nova.db").c_str(), &db), SQLITE_OK);
    logs->clear();
    // Unquoted, each of these would read the rows of another table too.
    data()->loadQuestTable(db, "nova UNION ALL SELECT * FROM quest_brisa");
    // The quote characters in this key would close a quoted name early unless they are escaped,
    // which plain quoting alone doesn't cover.
    data()->loadQuestTable(db, "nova\" UNION ALL SELECT * FROM \"quest_brisa");
    sqlite3_close(db);
    EXPECT_EQ(logs->count("Assert failed: Get quest database failed"), 2u);
    EXPECT_EQ(data()->getQuestMap().size(), 3u) << "no line was added";
    // Five is the number of rows the launch read for this line, so neither call appended rows to
    // it.
    EXPECT_EQ(data()->getQuestMap().at("nova").size(), 5u);
}
