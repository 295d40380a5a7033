// Lookups over the loaded content (first match, copies, not-found records)
// and the on-demand lookups of scenes, projects and project tasks.
#include <gtest/gtest.h>

#include <filesystem>

#include "ContentFixture.h"
#include "systems/DataSystem.h"

namespace {

// Launches in SetUp, after building the assets. A test that wants other content has to change the
// installed copy under dataPath, because a changed asset has no effect without another launch.
class DataSystemLookup : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        buildAllAssets();
        launch();
    }
    DataSystem* data() { return DataSystem::getInstance(); }
};

// Keeps just the ids in list order, so filtering and order are checked in one comparison.
std::vector<int> ids(const std::vector<ProjectTaskData>& tasks) {
    std::vector<int> out;
    for (const auto& t : tasks) out.push_back(t.id);
    return out;
}

}  // namespace

// Spaces are removed, the key is split at the underscores, the first part picks the line and the
// second goes through the atoi rule. So " nova _ 158 " becomes line nova with id 158, and "nova_"
// leaves no number and finds nothing.
TEST_F(DataSystemLookup, QuestKeys) {
    struct Case {
        const char* key;
        int id;            // 0: not found
        const char* title;
    } cases[] = {
        {"nova_158", 158, "Chặng cuối"},
        {" nova _ 158 ", 158, "Chặng cuối"},
        {"no va_1 58", 158, "Chặng cuối"},
        {"brisa_7", 7, "Brisa bảy"},
        {"brisa_07", 7, "Brisa bảy"},      // the number goes through atoi
        {"brisa_7_extra", 7, "Brisa bảy"},  // a third part is ignored
        {"nova_999", 0, ""},
        {"dovra_1", 0, ""},    // a line without rows
        {"unknown_1", 0, ""},  // not a line
        {"nova", 0, ""},       // no "_"
        {"nova_", 0, ""},
        {"_1", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        QuestData q = data()->getQuestData(c.key);
        EXPECT_EQ(q.id, c.id) << '"' << c.key << '"';
        EXPECT_EQ(q.title, c.title) << '"' << c.key << '"';
        if (c.id == 0) {
            EXPECT_EQ(q.key, "");
            EXPECT_TRUE(q.tasks.empty());
            // A quest that wasn't found has npc_id 0, while a loaded quest with a NULL npc_id has
            // -1.
            EXPECT_EQ(q.npc_id, 0);
        }
    }
}

// Where ids repeat, the lookup returns the earliest row of the table.
TEST_F(DataSystemLookup, FirstMatchWinsAndResultsAreCopies) {
    EXPECT_EQ(data()->getQuestTaskData(1).title, "Mặc váy");
    EXPECT_EQ(data()->getDialogData(1).content, "Chào XXX!");

    QuestData q = data()->getQuestData("nova_1");
    // Changing the result, including its task list, must not reach the loaded content. The lookups
    // after this read the stored quest again.
    q.tasks.clear();
    q.title = "changed";
    EXPECT_EQ(data()->getQuestData("nova_1").title, "Buổi sáng đầu tiên");
    EXPECT_EQ(data()->getQuestData("nova_1").tasks.size(), 2u);

    std::vector<TaskData> tasks = data()->getTasksBelongToQuest("nova_1");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].id, 1);
    EXPECT_EQ(tasks[1].id, 2);
    // getQuestData strips spaces from a key but this lookup doesn't, so pass it the key field of a
    // quest and not typed text.
    EXPECT_TRUE(data()->getTasksBelongToQuest(" nova_1").empty()) << "task keys match exactly";
    EXPECT_TRUE(data()->getTasksBelongToQuest("nova_9").empty());
}

// The mark for "not found" depends on the type: tasks and dialogues come back with id 0, the ui,
// character, item and roster records with id -1. A caller has to test for the right one.
TEST_F(DataSystemLookup, NotFoundRecords) {
    TaskData t = data()->getQuestTaskData(404);
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.title, "");
    EXPECT_EQ(t.duration, 0);

    NPCdialogData d = data()->getDialogData(404);
    EXPECT_EQ(d.id, 0);
    EXPECT_TRUE(d.answers.empty());

    EXPECT_EQ(data()->getUIData(404).id, -1);
    EXPECT_EQ(data()->getUIData(404).group, 0);
    EXPECT_EQ(data()->getCharData(404).id, -1);
    EXPECT_EQ(data()->getItemData(404).id, -1);
    EXPECT_EQ(data()->getItemData(500).id, -1) << "the male catalogue is not searched";
    EXPECT_EQ(data()->getNPCFriendData(404).id, -1);
}

TEST_F(DataSystemLookup, DialoguesForQuestTasksAndFollowers) {
    EXPECT_EQ(data()->getDialogDataToDoQuestTask(3, 12, 2).id, 6) << "12abc also reads as 12, the first row wins";
    // This call and the next two change one argument at a time, so all three are shown to take
    // part in the match.
    EXPECT_EQ(data()->getDialogDataToDoQuestTask(3, 12, 1).id, -1);
    EXPECT_EQ(data()->getDialogDataToDoQuestTask(4, 12, 2).id, -1);
    NPCdialogData none = data()->getDialogDataToDoQuestTask(3, 13, 2);
    // This search marks a miss with id -1, while getDialogData gives 0 for the same record type.
    EXPECT_EQ(none.id, -1);
    EXPECT_TRUE(none.answers.empty());

    // The same kind of arguments find dialogue 5 here and dialogue 6 above, so the two searches go
    // by different kinds of dialogue.
    EXPECT_EQ(data()->getDialogDataToFollowerDialog(3, 12, 2).id, 5);
    EXPECT_EQ(data()->getDialogDataToFollowerDialog(3, 12, 3).id, -1);
    EXPECT_EQ(data()->getDialogDataToFollowerDialog(3, 11, 2).id, -1);
}

// Projects are read from the installed file at the time of the call, not from lists filled at
// launch.
TEST_F(DataSystemLookup, ProjectsOnDemand) {
    ProjectData p = data()->getProjectData(1);
    EXPECT_EQ(p.id, 1);
    EXPECT_EQ(p.scene_id, 2);
    EXPECT_EQ(p.path, "scene_project_1.csb");
    EXPECT_EQ(p.title, "Livestream");
    EXPECT_EQ(p.b_energy, 5);
    EXPECT_EQ(p.b_exp, 100);
    EXPECT_EQ(p.b_money, 500);
    EXPECT_EQ(p.r_star, 10);
    EXPECT_EQ(p.time, 3600);
    EXPECT_TRUE(p.invite);

    // An id without a row, asked right after a found one, is not the earlier project.
    ProjectData missing = data()->getProjectData(999);
    EXPECT_EQ(missing.id, -1);
    EXPECT_EQ(missing.title, "");

    ProjectData nulls = data()->getProjectData(2);
    // NULL columns give the defaults -1, "" and false in a row that does exist, so scene_id -1
    // doesn't mean a missing project.
    EXPECT_EQ(nulls.scene_id, -1);
    EXPECT_EQ(nulls.path, "");
    EXPECT_FALSE(nulls.invite);
    // The opposite of the loaded tables, where the first row with an id wins.
    EXPECT_EQ(data()->getProjectData(3).title, "Bản sau") << "of several rows the last one is taken";
}

TEST_F(DataSystemLookup, ProjectTasksOnDemand) {
    // Task 13 is special, so this list leaves it out, while getAllTaskFromProject includes it.
    EXPECT_EQ(ids(data()->getListTaskFromProject(1)), (std::vector<int>{11, 12, 14}));
    EXPECT_EQ(ids(data()->getAllTaskFromProject(1)), (std::vector<int>{11, 12, 13, 14}));
    // An empty list doesn't prove that the project is unknown or has no tasks: this one has two,
    // both special.
    EXPECT_TRUE(data()->getListTaskFromProject(2).empty()) << "every task special";
    EXPECT_EQ(data()->getAllTaskFromProject(2).size(), 2u);
    EXPECT_TRUE(data()->getListTaskFromProject(999).empty());

    ProjectTaskData t = data()->getProjectTaskData(12);
    EXPECT_EQ(t.id, 12);
    EXPECT_EQ(t.id_project, 1);
    EXPECT_EQ(t.title, "Hát");
    EXPECT_EQ(t.r_energy, 3);
    EXPECT_EQ(t.b_exp, 15);
    EXPECT_EQ(t.b_star, 2);
    EXPECT_EQ(t.b_money, 30);
    EXPECT_EQ(t.b_energy, 1);
    EXPECT_FALSE(t.special);
    EXPECT_TRUE(data()->getProjectTaskData(13).special);
    EXPECT_EQ(data()->getProjectTaskData(404).id, -1);
}

TEST_F(DataSystemLookup, ScenesOnDemand) {
    SceneData s = data()->getSceneData(1);
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.uiFileName, "scene_map_1.csb");
    EXPECT_EQ(s.title, "Phố Hoa Sữa");
    EXPECT_EQ(s.music, "bg_street.mp3");
    EXPECT_FALSE(s.locked);
    EXPECT_EQ(s.unlock_level, 0);
    // The scene exists but has no music, so check for an empty name before using it as a file.
    EXPECT_EQ(data()->getSceneData(2).music, "");
    SceneData missing = data()->getSceneData(404);
    EXPECT_EQ(missing.id, -1);
    EXPECT_EQ(missing.uiFileName, "");
}

// The file goes away after the launch. Lookups that open it on demand then fail, each with its own
// logged message and a not-found result.
TEST_F(DataSystemLookup, OnDemandLookupsWithoutTheDatabaseFile) {
    std::filesystem::remove(dataPath("DB_Nova.db"));
    logs->clear();
    EXPECT_EQ(data()->getSceneData(1).id, -1);
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to connect to DB", "getSceneData"));
    EXPECT_EQ(data()->getProjectData(1).id, -1);
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to connect to DB", "getProjectData"));
    EXPECT_EQ(data()->getProjectTaskData(11).id, -1);
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to connect to DB", "getProjectTaskData"));
    // A list lookup reports the failure as an empty list, the same as for a project without tasks,
    // so only the log tells them apart.
    EXPECT_TRUE(data()->getListTaskFromProject(1).empty());
    EXPECT_TRUE(hasFailureLog(*logs, "Can not connect to database", "getListTaskFromProject"));
    // sqlite3_open by default may create a missing file, so the lookups have to avoid that.
    EXPECT_FALSE(std::filesystem::exists(dataPath("DB_Nova.db"))) << "a lookup never creates the file";
}

TEST_F(DataSystemLookup, OnDemandLookupsWithoutTheTable) {
    // The tables are dropped in the installed copy. Another launch would copy the asset over it
    // and bring them back.
    exec(dataPath("DB_Nova.db"), "DROP TABLE project; DROP TABLE project_task; DROP TABLE scene;");
    logs->clear();
    // The file still opens here and it is the query that fails, so the log has a different message
    // from the one for a missing file.
    EXPECT_EQ(data()->getProjectData(1).id, -1);
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to querry one project", "getProjectData"));
    EXPECT_TRUE(data()->getListTaskFromProject(1).empty());
    EXPECT_TRUE(hasFailureLog(*logs, "Failed to get task list from project", "getListTaskFromProject"));
    EXPECT_EQ(data()->getSceneData(1).id, -1);
    // The scene and project task lookups log an empty message for a failed query, so the function
    // name has to identify them.
    EXPECT_TRUE(hasFailureLog(*logs, "", "getSceneData"));
    EXPECT_EQ(data()->getProjectTaskData(11).id, -1);
    EXPECT_TRUE(hasFailureLog(*logs, "", "getProjectTaskData"));
}
