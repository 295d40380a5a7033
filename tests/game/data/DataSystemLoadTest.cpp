// The launch load: copy rules over launches, every content table into its
// records (NULL defaults, lists, booleans), quest lines and their tasks,
// dialogue categories and the extended level table.
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentFixture.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace {

// Builds the assets and leaves launching to the tests, because several of them change a database
// or the clock first.
class DataSystemLoad : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        buildAllAssets();
    }
    DataSystem* data() { return DataSystem::getInstance(); }
};

// Reduces records to their ids in list order, so one comparison checks membership, order and
// repeated rows.
std::vector<int> ids(const std::vector<NPCdialogData>& dialogs) {
    std::vector<int> out;
    for (const auto& d : dialogs) out.push_back(d.id);
    return out;
}

}  // namespace

// Content is replaced at every launch, while the player database and the roster are copied only
// when the data folder has none. Mixing up the two rules would either lose a save or leave old
// content installed.
TEST_F(DataSystemLoad, CopyRulesOverTwoLaunches) {
    launch();
    ASSERT_TRUE(std::filesystem::exists(dataPath("DB_Nova.db")));
    ASSERT_TRUE(std::filesystem::exists(dataPath("user_db.db")));
    ASSERT_TRUE(std::filesystem::exists(dataPath("npc_friend.db")));
    // dataPath with an empty name is the data folder itself, with its closing slash.
    EXPECT_TRUE(logs->contains("DB PATH: " + dataPath("")));

    // Between launches: the installed content is changed (and is newer than the
    // asset), the player's save and the roster change as the game would change them.
    exec(dataPath("DB_Nova.db"), "DELETE FROM quest_nova; INSERT INTO ui (id) VALUES (77);");
    // The doubled '' is SQL for a single quote, so the stored name has both kinds of quote in it
    // and must come back unchanged as O'Neil.
    exec(dataPath("user_db.db"), "UPDATE player SET name = 'Hà \"Mi\" O''Neil', cash = 4321;");
    exec(dataPath("npc_friend.db"), "INSERT INTO npc_all (id, name, fan, sex) VALUES (99, 'Mới', 7, 0);");
    // The installed file is dated a day ahead. A rule that copied only newer assets would keep it,
    // and the checks below would fail.
    std::filesystem::last_write_time(dataPath("DB_Nova.db"),
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(24));

    launch();
    EXPECT_EQ(data()->getQuestData("nova_1").title, "Buổi sáng đầu tiên") << "content copied again";
    // The row added to the installed file has to vanish as well: the file is replaced as a whole,
    // not merged with the asset.
    EXPECT_EQ(data()->getUIData(77).id, -1) << "the changed installed content is gone";
    EXPECT_EQ(User::getInstance()->getName(), "Hà \"Mi\" O'Neil") << "player database kept";
    EXPECT_EQ(User::getInstance()->getCash(), 4321);
    EXPECT_EQ(data()->getNPCFriendData(99).name, "Mới") << "roster kept";

    // A player database that is gone is copied from the assets again.
    std::filesystem::remove(dataPath("user_db.db"));
    // Deleting the save starts the player over: cash is 100 again and not the 4321 set above.
    launch();
    EXPECT_EQ(User::getInstance()->getName(), "");
    EXPECT_EQ(User::getInstance()->getCash(), 100);
}

// A quest key is the line name, an underscore and the id, and the line name is also the key in the
// map. Lines whose table gave no rows have no entry, so at() on such a line would throw.
TEST_F(DataSystemLoad, QuestLinesAreKeyedByLineAndIdText) {
    launch();
    const auto& map = data()->getQuestMap();
    std::vector<std::string> lines;
    for (const auto& entry : map) lines.push_back(entry.first);
    EXPECT_EQ(lines, (std::vector<std::string>{"brisa", "corvel", "nova"})) << "ordered by key, empty lines absent";
    // Both rows with id 1 are kept and count towards the five. A lookup returns the first of them.
    ASSERT_EQ(map.at("nova").size(), 5u);
    // The key is built from line and id for every row here, so the fourth row, with id 158,
    // carries "nova_158".
    EXPECT_EQ(map.at("nova")[3].key, "nova_158");

    QuestData q = data()->getQuestData("nova_1");
    EXPECT_EQ(q.key, "nova_1");
    EXPECT_EQ(q.title, "Buổi sáng đầu tiên") << "first of two rows with id 1";
    EXPECT_EQ(q.npc_id, 3);
    EXPECT_EQ(q.b_fan, 10);
    EXPECT_EQ(q.time, 60);
    EXPECT_EQ(q.b_exp, 100);
    EXPECT_EQ(q.b_money, 200);
    EXPECT_EQ(q.b_gem, 5);
    EXPECT_EQ(q.b_energy, 7);
    EXPECT_EQ(q.next, (std::vector<std::string>{"nova_2", "brisa_7"}));
    EXPECT_TRUE(q.require_quest.empty());
    EXPECT_EQ(q.type, "main");

    // brisa_7 gets the task whose quest_id is "brisa_7", not "brisa_07".
    QuestData brisa = data()->getQuestData("brisa_7");
    ASSERT_EQ(brisa.tasks.size(), 1u);
    EXPECT_EQ(brisa.tasks[0].id, 3);
    // Tasks are matched to quests by the exact key text. This one stays off brisa_7, although
    // getQuestData accepts "brisa_07" as a name for that quest.
    EXPECT_EQ(data()->getQuestTaskData(4).quest_key, "brisa_07");
    // The key text starts with letters, so by the atoi rule its number is 0. Use quest_key to find
    // the quest of a task.
    EXPECT_EQ(data()->getQuestTaskData(4).quest_id, 0);

    // Tasks attach in task-table order, including a later row repeating an id.
    QuestData nova1 = data()->getQuestData("nova_1");
    ASSERT_EQ(nova1.tasks.size(), 2u);
    EXPECT_EQ(nova1.tasks[0].id, 1);
    EXPECT_EQ(nova1.tasks[1].id, 2);
    // A lookup by task id stops at the first match, so a later row with the same id is reached
    // through its quest.
    ASSERT_EQ(data()->getQuestData("nova_3").tasks.size(), 1u);
    EXPECT_EQ(data()->getQuestData("nova_3").tasks[0].title, "Trùng id");
}

// A row with NULL columns is not the same as a missing row. The quest here has npc_id -1, while
// the record for an unknown quest has 0, so test the id to see whether something was found.
TEST_F(DataSystemLoad, NullColumnsKeepTheirDefaults) {
    launch();
    QuestData q = data()->getQuestData("nova_3");
    EXPECT_EQ(q.id, 3);
    EXPECT_EQ(q.title, "");
    EXPECT_EQ(q.npc_id, -1);
    // The rewards default to -1, but b_fan and time default to 0. Code that adds up rewards has to
    // treat -1 as unset.
    EXPECT_EQ(q.b_exp, -1);
    EXPECT_EQ(q.b_money, -1);
    EXPECT_EQ(q.b_gem, -1);
    EXPECT_EQ(q.b_energy, -1);
    EXPECT_EQ(q.b_fan, 0);
    EXPECT_EQ(q.time, 0);
    EXPECT_TRUE(q.next.empty());
    EXPECT_EQ(q.type, "");

    TaskData t = data()->getQuestTaskData(5);
    // A NULL title becomes "no title" and a NULL duration -1; the record for an unknown task has
    // an empty title and duration 0.
    EXPECT_EQ(t.title, "no title");
    EXPECT_EQ(t.duration, -1);
    EXPECT_EQ(t.time, 0);
    EXPECT_FALSE(t.can_callnow);
    EXPECT_TRUE(t.target_activity.empty());

    NPCdialogData d = data()->getDialogData(8);
    EXPECT_EQ(d.npc_id, -1);
    EXPECT_EQ(d.scene_id, -1);
    EXPECT_EQ(d.project_id, -1);
    EXPECT_EQ(d.content, "");
    EXPECT_FALSE(d.auto_);
    EXPECT_FALSE(d.mobile);
    // The three answers exist even when all their columns are NULL, so the size says nothing about
    // how many were filled in. An unused slot shows as empty text with next -1.
    ASSERT_EQ(d.answers.size(), 3u);
    for (const auto& a : d.answers) {
        EXPECT_EQ(a.text, "");
        EXPECT_EQ(a.next, -1);
        EXPECT_TRUE(a.activities.empty());
    }

    UIData u = data()->getUIData(2);
    // A NULL group is -1, whereas the record for an unknown ui id has id -1 and group 0.
    EXPECT_EQ(u.group, -1);
    EXPECT_EQ(u.activity, "");
    EXPECT_EQ(u.r_money, 0);
    EXPECT_TRUE(u.enable_by_do.empty());

    CharData c = data()->getCharData(2);
    EXPECT_EQ(c.id, 2);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.file, "");

    ItemData i = data()->getItemData(71);
    EXPECT_EQ(i.fan, 0);
    // One column with a value in a row that also falls back to a default, so the defaults are
    // applied per column and not per row.
    EXPECT_EQ(i.level_unlock, 3);
}

// Checks filled rows field by field, so a column read into the wrong field shows up as a wrong
// value.
TEST_F(DataSystemLoad, RecordsReadEveryColumn) {
    launch();
    TaskData t = data()->getQuestTaskData(1);
    EXPECT_EQ(t.title, "Mặc váy");
    EXPECT_EQ(t.quest_key, "nova_1");
    EXPECT_EQ(t.activity, "wear");
    // A single value is still stored as a list, and its element stays text even when it is a
    // number.
    EXPECT_EQ(t.target_activity, (std::vector<std::string>{"5"}));
    EXPECT_EQ(t.duration, 30);
    EXPECT_TRUE(t.can_callnow);
    EXPECT_EQ(t.time, 120);
    EXPECT_EQ(data()->getQuestTaskData(3).target_activity, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(data()->getQuestTaskData(3).can_callnow) << "\"True\" is true";
    // The empty middle element is kept, so the positions of the later ones don't shift.
    EXPECT_EQ(data()->getQuestTaskData(6).target_activity, (std::vector<std::string>{"1", "", "3"}));

    NPCdialogData d = data()->getDialogData(1);
    EXPECT_EQ(d.content, "Chào XXX!");
    EXPECT_EQ(d.npc_id, 3);
    EXPECT_EQ(d.scene_id, 2);
    EXPECT_EQ(d.project_id, 0);
    EXPECT_TRUE(d.auto_);
    EXPECT_FALSE(d.mobile);
    EXPECT_EQ(d.audio, "hello.mp3");
    ASSERT_EQ(d.answers.size(), 3u);
    EXPECT_EQ(d.answers[0].text, "Chào");
    EXPECT_EQ(d.answers[0].next, 2);
    // Activities and targets are two separate lists. Both keep their order, so "give_quest" and
    // "nova_1" have the same index.
    EXPECT_EQ(d.answers[0].activities, (std::vector<std::string>{"talk", "give_quest"}));
    EXPECT_EQ(d.answers[0].targets, (std::vector<std::string>{"npc_3", "nova_1"}));
    EXPECT_EQ(d.answers[1].text, "Tạm biệt");
    // Here next is 0 and in the unused third slot it is -1, so the two values must stay distinct.
    EXPECT_EQ(d.answers[1].next, 0);
    EXPECT_EQ(d.answers[2].next, -1);

    UIData u = data()->getUIData(1);
    EXPECT_EQ(u.group, 2);
    EXPECT_EQ(u.activity, "move");
    EXPECT_EQ(u.target_activity, "3");
    EXPECT_EQ(u.enable_by_do, (std::vector<int>{1, 2, 3}));
    // An element without a number becomes 0 instead of being left out, which keeps the list at
    // three entries.
    EXPECT_EQ(u.enable_by_done, (std::vector<int>{1, 0, 3}));
    EXPECT_TRUE(u.disable_by_do.empty());
    EXPECT_TRUE(u.disable_by_done.empty());
    // This flag is a number compared with 1, not a text read through toBool. The two rules
    // disagree on both "true" and "1", as the next checks show.
    EXPECT_TRUE(u.always_enable);
    EXPECT_EQ(u.r_money, 50);
    EXPECT_FALSE(data()->getUIData(2).always_enable) << "the text \"true\" is not the value 1";
    EXPECT_TRUE(data()->getUIData(3).always_enable) << "the text '1' has the value 1";

    CharData c = data()->getCharData(1);
    EXPECT_EQ(c.name, "Bà chủ quán");
    EXPECT_EQ(c.note, "quán cà phê");
    EXPECT_EQ(c.file, "npc/owner");
    EXPECT_EQ(c.skin, "default");
    EXPECT_EQ(c.atlas, "npc/owner");

    ItemData i = data()->getItemData(5);
    EXPECT_EQ(i.name, "Váy hoa hồng");
    EXPECT_EQ(i.type, "DRESS");
    EXPECT_EQ(i.path, "dress_floral_pink");
    EXPECT_EQ(i.type_value, 2);
    EXPECT_EQ(i.value, 300);
    EXPECT_EQ(i.icon, "thumb/dress_floral_pink.png");
    EXPECT_EQ(i.fan, 20);
    EXPECT_EQ(i.level_unlock, 1);
    EXPECT_EQ(i.color, engine::Color3B()) << "the color column is not read";
    EXPECT_TRUE(i.slots.empty());
    // The two catalogues are kept as separate lists, so the male item doesn't count in the first
    // one.
    ASSERT_EQ(data()->getListItemData().size(), 2u);
    ASSERT_EQ(data()->getListMaleItemData().size(), 1u);
    EXPECT_EQ(data()->getListMaleItemData()[0].path, "m_coat_shirt");
}

// A dialogue can be in several category lists at once: number 2 is in both the phone and the
// get-quest list. The full list keeps table order and the repeated id 1 at its end.
TEST_F(DataSystemLoad, DialoguesJoinTheirCategoryLists) {
    launch();
    EXPECT_EQ(ids(data()->getAllDialogs()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
    // "mobile" TRUE in capitals with condition get_quest: phone and get-quest lists.
    EXPECT_EQ(ids(data()->getAllPhoneDialogs()), (std::vector<int>{2}));
    EXPECT_EQ(ids(data()->getAllGetQuestDialogs()), (std::vector<int>{2}));
    EXPECT_EQ(ids(data()->getAllStoryDialogs()), (std::vector<int>{3}));
    EXPECT_EQ(ids(data()->getAllMakeFriendDialogs()), (std::vector<int>{4}));
    EXPECT_EQ(ids(data()->getAllFollowerDialogs()), (std::vector<int>{5}));
}

// The order is nova, brisa, corvel, which differs from the key order of getQuestMap (brisa,
// corvel, nova). Walking the map instead would change the result.
TEST_F(DataSystemLoad, QuestsRequiringADialogueInLineOrder) {
    launch();
    std::vector<std::string> keys;
    for (const auto& q : data()->getAllQuestsRequireDialog()) keys.push_back(q.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"nova_2", "brisa_7", "corvel_1"}));
    // Index 1 is brisa_7. The required dialogue ids stay text, so convert them before comparing
    // with the int ids of dialogues.
    EXPECT_EQ(data()->getAllQuestsRequireDialog()[1].require_conversation, (std::vector<std::string>{"6", "8"}));
    ASSERT_EQ(data()->getAllQuestsRequireDialog()[1].tasks.size(), 1u) << "carries its tasks like getQuestData";
}

// The table supplies levels 1 to 15, the load adds 16 to 20 and fills in the bonuses. The cases
// sit at the edges where the diamond bonus steps up: 0 at level 1, 5 from 2, 10 from 9 and 15 from
// 16.
TEST_F(DataSystemLoad, LevelTableIsExtendedToLevelTwenty) {
    launch();
    ASSERT_EQ(data()->getLevelList().size(), 20u);
    struct Case {
        int level, reqExp, diamond, money;
    } cases[] = {
        {1, 100, 0, 0},      {2, 200, 5, 200},    {8, 2900, 5, 2000},     {9, 3700, 10, 2500},
        {15, 16000, 10, 7000}, {16, 30000, 15, 8000}, {17, 45000, 15, 9000}, {18, 60000, 15, 10000},
        {19, 80000, 15, 11000}, {20, 100000, 15, 20000},
    };
    for (const Case& c : cases) {
        LevelData l = data()->getLevelData(c.level);
        EXPECT_EQ(l.level, c.level);
        EXPECT_EQ(l.reqExp, c.reqExp) << "level " << c.level;
        EXPECT_EQ(l.b_diamond, c.diamond) << "level " << c.level;
        EXPECT_EQ(l.b_money, c.money) << "level " << c.level;
        EXPECT_EQ(data()->getRequiredExpFromLv(c.level), c.reqExp);
    }
    // An appended level uses its level number as its id, while table rows bring an id of their
    // own.
    EXPECT_EQ(data()->getLevelData(16).id, 16);
    // Both sides just outside the range give -1. getLevelData instead returns a record of zeros
    // there, so a required experience of 0 can mean that the level doesn't exist.
    EXPECT_EQ(data()->getRequiredExpFromLv(0), -1);
    EXPECT_EQ(data()->getRequiredExpFromLv(21), -1);
    EXPECT_EQ(data()->getLevelData(0).level, 0);
    EXPECT_EQ(data()->getLevelData(0).reqExp, 0);
}

// The appended levels are added even when the table already has one of them: 15 + 2 + 5 = 22
// entries, two of them for level 16. The lookup takes the table row, recognisable by its id 40.
TEST_F(DataSystemLoad, ATableRowForAnAppendedLevelWins) {
    buildAsset("user_db", "INSERT INTO level VALUES (40, 16, 25000), (41, 25, 1);");
    launch();
    ASSERT_EQ(data()->getLevelList().size(), 22u);
    EXPECT_EQ(data()->getRequiredExpFromLv(16), 25000);
    EXPECT_EQ(data()->getLevelData(16).id, 40);
    // The bonuses depend on the level and not on where the row came from, so this table row gets
    // the same 8000 as an appended level 16.
    EXPECT_EQ(data()->getLevelData(16).b_money, 8000);
    // Beyond level 20 the diamond bonus stays at 15, but there is no money bonus for such a level.
    EXPECT_EQ(data()->getLevelData(25).b_diamond, 15);
    EXPECT_EQ(data()->getLevelData(25).b_money, 0);
}

TEST_F(DataSystemLoad, WaitingQuestRuleAfterNova158) {
    buildAsset("user_db", "UPDATE player SET done_quest = 'nova_158';");
    // Set before the launch and different from the fixture's start time, so the stored waiting
    // time is shown to come from the clock during the load.
    clock->set(1800000000);
    launch();
    auto waiting = User::getInstance()->getCandoQuestList();
    ASSERT_EQ(waiting, (std::vector<std::string>{"nova_200"}));
    EXPECT_EQ(User::getInstance()->getTimeWaittingQuest("nova_200"), 1800000000);
    EXPECT_TRUE(logs->contains("Call update version here"));

    // Already waiting: nothing is added twice.
    User::getInstance()->saveTimeWaittingQuest("nova_200", 5);
    // launch resets the player model and reads it from the database again, so the changed time has
    // to be saved first.
    DataSystem::getInstance()->saveStateUserData();
    logs->clear();
    launch();
    EXPECT_EQ(User::getInstance()->getCandoQuestList(), (std::vector<std::string>{"nova_200"}));
    // The clock still stands at 1800000000, so adding the quest again would show that time instead
    // of 5.
    EXPECT_EQ(User::getInstance()->getTimeWaittingQuest("nova_200"), 5);
    EXPECT_FALSE(logs->contains("Call update version here"));
}

TEST_F(DataSystemLoad, RosterIsReadForTheLookups) {
    launch();
    NPCFriendData npc = data()->getNPCFriendData(1);
    EXPECT_EQ(npc.name, "Lan Anh");
    EXPECT_EQ(npc.fan, 12000000);
    EXPECT_EQ(npc.slot, (std::vector<std::string>{"hair", "shoe_l", "dress"}));
    EXPECT_EQ(npc.attachment, (std::vector<std::string>{"hair_1", "shoe_1", "dress_1"}));
    // The colour is three numbers in one Color3B, in the order red, green, blue.
    EXPECT_EQ(npc.hair_color, engine::Color3B(20, 10, 5));
    EXPECT_EQ(data()->getNPCFriendData(2).sex, 1);
    EXPECT_EQ(data()->getNPCFriendData(3).id, -1);
}
