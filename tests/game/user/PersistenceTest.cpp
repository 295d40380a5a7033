// The player database: every saved column and list through a save and a fresh
// load, the migration of old files, bad stored data, the one-transaction save
// and the recovery of a damaged file at launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlayerFixture.h"
#include "support/LogCapture.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

class PersistenceTest : public user_test::PlayerFixture {
protected:
    // Both singletons keep their address when launch() resets them, so these pointers stay usable
    // across the launches within a test.
    User* user = User::getInstance();
    DataSystem* ds = DataSystem::getInstance();

    // The name is pasted into the SELECT, so an expression such as count(*) works too. Only the
    // first row is returned, which matters once the migration has left two rows in the table.
    std::string column(const std::string& name) { return query(userDbPath(), "SELECT " + name + " FROM player"); }

    // A state in which every saved field differs from the fresh player's.
    void fillEverything() {
        user->setLv(7, false);
        user->setHighestRankLv(3);
        user->setExp(321, false);
        user->setNoFan(45678, false);
        user->saveLastDayLogin(20001);
        user->saveLastDayGetDailyGift(20002);
        user->saveLastTimeGetEnergy(1766000123);
        // The quotes, the semicolon and the SQL text would break a statement built by plain
        // concatenation, and the accented letters check that UTF-8 text survives.
        user->setName("Hằng \"Bống\" O'Neil; DROP TABLE player;--", false);
        user->setHairColor({12, 0, 255});
        user->setSkinColor({250, 200, 180});
        user->setCash(98765, false);
        user->setEnergy(33, false);
        user->setDiamond(444, false);
        user->setCurrentScene(5);
        user->setUsingItemList({5, 71, 3});
        user->setWaittingQuests({"brisa_7", "nova_200"});
        user->setWaittingQuestTimes({1766000001, 1766000002});
        // This list and the start times below are parallel: index 1 pairs corvel_10 with -1. The
        // unsorted order shows that saving keeps positions.
        user->setDoingQuestList({"nova_2", "corvel_10", "nova_1"});
        user->setTimeStartDoingQuests({1766000010, -1, 1766000030});
        user->setDoingTaskList({201, 101, 102});
        user->setDoneTaskList({9, 8, 7});
        user->setDoneDialogs({12, 40});
        user->setItems({5, 71, 3, 99});
        user->setNPCfriends({17, 4});
        DoingProjectData a;
        a.id = 5;
        a.quest_task = 102;
        a.scene_id = 3;
        a.time = 14400;
        a.time_start = 1766000500;
        a.invite = true;
        a.friend_ = 17;
        a.b_exp = 65;
        a.b_money = 130;
        a.current_star = 4;
        a.required_star = 25;
        // Ids and progress are parallel as well: task 503 has progress 2, task 501 has 0 and task
        // 509 has 1.
        a.doing_task_id = {503, 501, 509};
        a.doing_task_progress = {2, 0, 1};
        DoingProjectData b;  // no tasks on offer
        b.id = 23;
        b.scene_id = 5;
        // -1 is also what a NULL friend or quest task reads as, so this project covers the "none"
        // case of both fields.
        b.friend_ = -1;
        b.quest_task = -1;
        user->setDoingProjects({a, b});
        // The fixture gives reward 2 a time_get of 0, so a save that skipped this table would be
        // noticed.
        user->saveTimeGetHiddenReward(2, 1766000900);
    }
};

// Compares one field at a time, so a failure names the field that was lost.
void expectSameProject(const DoingProjectData& x, const DoingProjectData& y) {
    EXPECT_EQ(x.id, y.id);
    EXPECT_EQ(x.quest_task, y.quest_task);
    EXPECT_EQ(x.scene_id, y.scene_id);
    EXPECT_EQ(x.time, y.time);
    EXPECT_EQ(x.time_start, y.time_start);
    EXPECT_EQ(x.invite, y.invite);
    EXPECT_EQ(x.friend_, y.friend_);
    EXPECT_EQ(x.b_exp, y.b_exp);
    EXPECT_EQ(x.b_money, y.b_money);
    EXPECT_EQ(x.current_star, y.current_star);
    EXPECT_EQ(x.required_star, y.required_star);
    EXPECT_EQ(x.doing_task_id, y.doing_task_id);
    EXPECT_EQ(x.doing_task_progress, y.doing_task_progress);
}

// Checks the stored text first and the reloaded values second, so a writer and a reader that share
// the same mistake in the checked columns cannot hide it from each other.
TEST_F(PersistenceTest, EveryColumnAndListSurvivesASaveAndAFreshLaunch) {
    // The fresh install reads the shipped row.
    EXPECT_EQ(user->getLv(), 1);
    EXPECT_EQ(user->getCash(), 100);
    EXPECT_EQ(user->getSex(), "female");
    fillEverything();
    // These are copies, taken before the launch below wipes the lists in memory. They are the
    // expected values for what comes back from disk.
    const std::vector<DoingProjectData> projects = user->getDoingProjectList();
    const std::vector<HiddenRewardData> rewards = user->getHiddenRewardList();
    ds->saveStateUserData();
    EXPECT_EQ(column("count(*)"), "1");
    // Colours are stored with a space after each comma, while the integer list on the next line is
    // joined by bare commas.
    EXPECT_EQ(column("hair_color"), "12, 0, 255");
    EXPECT_EQ(column("time_start_doing_quest"), "1766000010,-1,1766000030");

    launch();  // the second launch keeps the player database
    EXPECT_EQ(user->getLv(), 7);
    EXPECT_EQ(user->getHighestRankLv(), 3);
    EXPECT_EQ(user->getExp(), 321);
    EXPECT_EQ(user->getNoFan(), 45678);
    // 45678 fans lie between 10001 and 100000, the band that FanHelper maps to rank level 3, so
    // this agrees with the highest rank level set above.
    EXPECT_EQ(user->getRankLv(), 3);
    EXPECT_EQ(user->getLastDayLogin(), 20001);
    EXPECT_EQ(user->getLastDayGetDailyGift(), 20002);
    EXPECT_EQ(user->getLastTimeGetEnergy(), 1766000123);
    EXPECT_EQ(user->getName(), "Hằng \"Bống\" O'Neil; DROP TABLE player;--");
    EXPECT_EQ(user->getHairColor(), engine::Color3B(12, 0, 255));
    EXPECT_EQ(user->getSkinColor(), engine::Color3B(250, 200, 180));
    EXPECT_EQ(user->getCash(), 98765);
    EXPECT_EQ(user->getEnergy(), 33);
    EXPECT_EQ(user->getDiamond(), 444);
    EXPECT_EQ(user->getCurrentScene(), 5);
    EXPECT_EQ(user->getSex(), "female");
    EXPECT_EQ(user->getUsingItemList(), (Ints{5, 71, 3}));
    EXPECT_EQ(user->getCandoQuestList(), (Strings{"brisa_7", "nova_200"}));
    EXPECT_EQ(user->getTimeWaittingQuestList(), (Ints{1766000001, 1766000002}));
    EXPECT_EQ(user->getDoingQuestList(), (Strings{"nova_2", "corvel_10", "nova_1"}));
    EXPECT_EQ(user->getTimeStartingDoingQuestList(), (Ints{1766000010, -1, 1766000030}));
    // The lookup goes by quest key: corvel_10 is at index 1 of the doing quests, and index 1 of
    // the start times holds -1.
    EXPECT_EQ(user->getTimeStartDoingQuest("corvel_10"), -1);
    EXPECT_EQ(user->getDoingTaskList(), (Ints{201, 101, 102}));
    EXPECT_EQ(user->getDoneTaskList(), (Ints{9, 8, 7}));
    EXPECT_EQ(user->getDoneDialogList(), (Ints{12, 40}));
    EXPECT_EQ(user->getItemList(), (Ints{5, 71, 3, 99}));
    EXPECT_EQ(user->getNPCfriends(), (Ints{17, 4}));
    ASSERT_EQ(user->getDoingProjectList().size(), 2u);
    expectSameProject(user->getDoingProjectList()[0], projects[0]);
    expectSameProject(user->getDoingProjectList()[1], projects[1]);
    // An empty column must come back as no tasks, not as one task with id 0.
    EXPECT_TRUE(user->getDoingProject(23).doing_task_id.empty());
    const std::vector<HiddenRewardData> loaded = user->getHiddenRewardList();
    ASSERT_EQ(loaded.size(), rewards.size());
    for (size_t i = 0; i < rewards.size(); ++i) {
        const HiddenRewardData& r = loaded[i];
        EXPECT_EQ(r.id, rewards[i].id);
        EXPECT_EQ(r.scene_id, rewards[i].scene_id);
        EXPECT_EQ(r.time_get, rewards[i].time_get);
        EXPECT_EQ(r.time, rewards[i].time);
        EXPECT_EQ(r.skin, rewards[i].skin);
        EXPECT_EQ(r.b_money, rewards[i].b_money);
        EXPECT_EQ(r.b_exp, rewards[i].b_exp);
        EXPECT_EQ(r.b_energy, rewards[i].b_energy);
    }
    EXPECT_EQ(user->getHiddenRewardData(2).time_get, 1766000900);
}

TEST_F(PersistenceTest, EmptyListsAndTheFreshEnergyTime) {
    // The shipped row holds 0 as the last energy time: it reads as the launch moment.
    EXPECT_EQ(user->getLastTimeGetEnergy(), clock->seconds());
    user->setDoingQuestList({});
    user->setTimeStartDoingQuests({});
    user->setItems({});
    // A default project has no tasks, so both of its list columns are saved empty.
    user->setDoingProjects({DoingProjectData()});
    ds->saveStateUserData();
    EXPECT_EQ(column("doing_quest"), "");
    EXPECT_EQ(column("item"), "");
    // In SQL, joining with NULL gives NULL, so the bare "|" proves that both columns hold empty
    // text. A NULL in either would have made the query return "<null>".
    EXPECT_EQ(query(userDbPath(), "SELECT doing_task_id || '|' || doing_task_progress FROM doing_project"), "|");
    // Moving the clock by 500 seconds separates the reload moment from the launch moment, so a
    // value left over from the first load would fail the check below.
    clock->advance(500);
    // Must follow the save, which would otherwise write the time over the NULL.
    exec(userDbPath(), "UPDATE player SET last_time_get_energy = NULL");
    reloadPlayer();
    EXPECT_EQ(user->getLastTimeGetEnergy(), clock->seconds());
    EXPECT_TRUE(user->getDoingQuestList().empty());
    EXPECT_TRUE(user->getItemList().empty());
    ASSERT_EQ(user->getDoingProjectList().size(), 1u);
    EXPECT_TRUE(user->getDoingProjectList()[0].doing_task_id.empty());
    EXPECT_TRUE(user->getDoingProjectList()[0].doing_task_progress.empty());
}

// Builds an old file by saving a full player and then dropping the column. The rest of the state
// must survive the migration, while the highest rank level starts again at 1 because its stored 3
// went with the column.
TEST_F(PersistenceTest, AnOldFileWithoutTheHighestRankColumnIsMigrated) {
    fillEverything();
    ds->saveStateUserData();
    exec(userDbPath(), "ALTER TABLE player DROP COLUMN highest_rank_lv");

    launch();
    EXPECT_EQ(column("count(*)"), "2");  // the migration's row carrying the first value
    // Addressed by rowid because column() would show only the first row.
    EXPECT_EQ(query(userDbPath(), "SELECT highest_rank_lv FROM player WHERE rowid = 2"), "1");
    EXPECT_EQ(user->getLv(), 7);
    EXPECT_EQ(user->getCash(), 98765);
    EXPECT_EQ(user->getName(), "Hằng \"Bống\" O'Neil; DROP TABLE player;--");
    EXPECT_EQ(user->getDoingQuestList(), (Strings{"nova_2", "corvel_10", "nova_1"}));
    EXPECT_EQ(user->getHighestRankLv(), 1);

    // The save updates both rows; a later launch reads the same state from either.
    user->setHighestRankLv(4);
    ds->saveStateUserData();
    // Cash and rank level are joined into one text, here 987654 for 98765 and 4. One distinct
    // value means that the two rows agree.
    EXPECT_EQ(query(userDbPath(), "SELECT count(DISTINCT cash || highest_rank_lv) FROM player"), "1");
    launch();
    EXPECT_EQ(user->getHighestRankLv(), 4);
    EXPECT_EQ(user->getCash(), 98765);

    // A lower stored value (the second row here) never lowers the highest rank level.
    exec(userDbPath(), "UPDATE player SET highest_rank_lv = '2' WHERE rowid = 2");
    launch();
    EXPECT_EQ(user->getHighestRankLv(), 4);
}

// Loads a row full of malformed values and pins down what each one turns into. Bad input costs at
// most the field it sits in, and the remaining fields still load.
TEST_F(PersistenceTest, BadStoredDataKeepsDefaultsAndTheGameGoesOn) {
    exec(userDbPath(),
         "ALTER TABLE player ADD COLUMN future_flag TEXT;"
         "UPDATE player SET future_flag = 'x', hair_color = '12, 34', skin_color = '300, 256, -1',"
         " item = '5,abc,7', done_dialog = ' 1, 2 ,3', npc_friends = '1,,3', doing_quest = 'nova_1,,nova_2',"
         " time_start_doing_quest = '10', cash = '12abc';"
         "INSERT INTO doing_project (id, scene_id, invite) VALUES (NULL, 9, 'TRUE'), (8, 2, 'True');");
    // Starts after the SQL above and before the reload, so the counts below cover only what
    // loading logs.
    testing_support::LogCapture logs;
    reloadPlayer();
    // "12, 34" has two components instead of three, so the whole colour is refused, stays white
    // and is logged once.
    EXPECT_EQ(user->getHairColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(logs.count("hair_color"), 1u);
    // Components wrap modulo 256: 300 becomes 44, 256 becomes 0 and -1 becomes 255.
    EXPECT_EQ(user->getSkinColor(), engine::Color3B(44, 0, 255));
    // Text that is not a number reads as 0 and keeps its place, so the entries after it do not
    // shift.
    EXPECT_EQ(user->getItemList(), (Ints{5, 0, 7}));
    EXPECT_EQ(user->getDoneDialogList(), (Ints{1, 2, 3}));
    EXPECT_EQ(user->getNPCfriends(), (Ints{1, 0, 3}));
    // Leading digits count and the rest is dropped, so "12abc" reads as 12.
    EXPECT_EQ(user->getCash(), 12);
    // The gap between two commas is kept as an empty key, which gives three quests. Their number
    // sets the length that the start times are padded to.
    EXPECT_EQ(user->getDoingQuestList(), (Strings{"nova_1", "", "nova_2"}));
    // A short parallel list is padded so every doing quest has a start time.
    EXPECT_EQ(user->getTimeStartingDoingQuestList(), (Ints{10, 0, 0}));
    // Finishing nova_2, at index 2, must also remove the start time at index 2. This holds only
    // because the list was padded to three entries.
    user->addDoneQuest("nova_2");
    EXPECT_EQ(user->getTimeStartingDoingQuestList(), (Ints{10, 0}));
    // The row without an id is skipped; NULL friend and quest task read as -1.
    ASSERT_EQ(user->getDoingProjectList().size(), 1u);
    const DoingProjectData p = user->getDoingProjectList()[0];
    EXPECT_EQ(p.id, 8);
    // The stored text was "True", so the flag is read without regard to case.
    EXPECT_TRUE(p.invite);
    EXPECT_EQ(p.friend_, -1);
    EXPECT_EQ(p.quest_task, -1);
    // The insert left this column out, and it reads as 0.
    EXPECT_EQ(p.b_exp, 0);
}

// A save writes the player row, the projects and the hidden rewards as one unit. Making the last
// of them fail shows that the earlier writes are undone too.
TEST_F(PersistenceTest, AFailedStatementRollsTheWholeSaveBack) {
    fillEverything();
    // Puts a known good state on disk, with cash 98765 and two projects, for the rollback to
    // return to.
    ds->saveStateUserData();
    // Any insert into hidden_reward now fails, after the player row and the projects were written.
    exec(userDbPath(),
         "CREATE TRIGGER refuse BEFORE INSERT ON hidden_reward BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Cash and the emptied project list are the changes that must not reach the disk while the
    // reward insert is refused.
    user->setCash(1, false);
    user->setDoingProjects({});
    testing_support::LogCapture logs;
    ds->saveStateUserData();
    EXPECT_TRUE(logs.contains("Failed to insert one hidden_reward"));
    EXPECT_TRUE(logs.contains("rolled back"));
    EXPECT_EQ(column("cash"), "98765");
    EXPECT_EQ(query(userDbPath(), "SELECT count(*) FROM doing_project"), "2");
    // The stored rewards must survive as well: both rows are still there after the refused insert.
    EXPECT_EQ(query(userDbPath(), "SELECT count(*) FROM hidden_reward"), "2");
    EXPECT_EQ(user->getCash(), 1) << "memory is untouched; the next save writes it";

    // With the trigger gone, the same state in memory is saved again without setting anything
    // anew, so the failed save lost nothing.
    exec(userDbPath(), "DROP TRIGGER refuse");
    ds->saveStateUserData();
    EXPECT_EQ(column("cash"), "1");
    EXPECT_EQ(query(userDbPath(), "SELECT count(*) FROM doing_project"), "0");
}

TEST_F(PersistenceTest, ASaveWithoutAPlayerDatabaseCreatesNothing) {
    // SQLite's default open mode creates a missing file, so the final check on the path matters: a
    // save must not leave behind a new, empty database that a later launch would take for the
    // player's.
    fs::remove(userDbPath());
    testing_support::LogCapture logs;
    ds->saveStateUserData();
    EXPECT_TRUE(logs.contains("Assert failed: Failed to connect to DB"));
    EXPECT_TRUE(logs.contains("jni/../../Classes/systems/DataSystem function:saveStateUserData"));
    EXPECT_FALSE(fs::exists(userDbPath()));
}

// Runs each kind of damage through the same steps: save a rich state, spoil the file, launch, then
// check the file set aside, the log and the fresh player.
TEST_F(PersistenceTest, ADamagedPlayerDatabaseIsSetAsideAndReplaced) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which lets them convert to this plain function
        // pointer.
        void (*damage)(const std::string& path);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc) << "garbage, not SQLite"; }},
        {"a torn page",
         [](const std::string& path) {
             // Scribble over the middle of the player table's page (page 2).
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             // With 4096-byte pages, page 2 starts at byte 4096, and 8 more bytes skip the header
             // of a leaf page. Bytes 4104 to 4303 are overwritten. Opening for both reading and
             // writing keeps the rest, so page 1 with the SQLite file header stays valid.
             f.seekp(4096 + 8);
             for (int i = 0; i < 200; ++i) f.put(static_cast<char>(0xA5));
         }},
        {"cut to nothing", [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::trunc); }},
    };
    for (const Case& c : cases) {
        // Clears the file set aside by the previous case, since the check below expects exactly
        // one.
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) fs::remove(entry.path());
        // The previous case ended with a fresh player, so the rich state is needed again.
        // Otherwise level 1 and cash 100 would prove nothing about the replacement.
        fillEverything();
        ds->saveStateUserData();
        c.damage(userDbPath());
        // Measured before the launch moves the file away. In the last case it is 0.
        const auto damagedSize = fs::file_size(userDbPath());
        // 1766448000 is a multiple of 86400, so it is midnight UTC, and 3723 seconds more make
        // 01:02:03. The single digits check the zero padding of the name wherever the zone keeps
        // them.
        clock->set(1766448000 + 3723);  // the move is named after this moment
        testing_support::LogCapture logs;
        launch();

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().rfind("user_db.db.damaged-", 0) == 0) aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(fs::file_size(aside[0]), damagedSize) << c.what << ": kept as it was";
        // The expected stamp goes through the same local time conversion, so the test does not
        // depend on the machine's time zone.
        const engine::LocalDate d = engine::Clock::localDateAt(1766448000 + 3723);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute,
                      d.second);
        EXPECT_EQ(aside[0].filename().string(), std::string("user_db.db.damaged-") + stamp) << c.what;
        EXPECT_TRUE(logs.contains("failed its integrity check")) << c.what;
        EXPECT_TRUE(logs.contains(aside[0].string())) << c.what;
        // The game starts from a fresh copy of the shipped database.
        EXPECT_EQ(user->getLv(), 1) << c.what;
        EXPECT_EQ(user->getCash(), 100) << c.what;
        // Two is the number of reward rows that the fixture puts into the shipped database.
        EXPECT_EQ(user->getHiddenRewardList().size(), 2u) << c.what;
        EXPECT_EQ(query(userDbPath(), "PRAGMA integrity_check"), "ok") << c.what;
        // Saving once more shows that the replacement can be written, not just read.
        ds->saveStateUserData();
        EXPECT_EQ(column("cash"), "100") << c.what;
    }
}

TEST_F(PersistenceTest, AHealthyDatabaseIsLeftInPlace) {
    fillEverything();
    ds->saveStateUserData();
    testing_support::LogCapture logs;
    // False means that nothing was set aside. A healthy file and a missing one both give it, and
    // neither logs about integrity.
    EXPECT_FALSE(ds->recoverUserDBIfDamaged(userDbPath()));
    EXPECT_FALSE(ds->recoverUserDBIfDamaged((data / "missing.db").string()));
    EXPECT_FALSE(logs.contains("integrity"));
    EXPECT_EQ(column("cash"), "98765");
}

}  // namespace
