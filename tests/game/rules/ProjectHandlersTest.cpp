// The project handlers: take, work, finish tasks, invite, end and collect.
#include <gtest/gtest.h>

#include "Payloads.h"
#include "RulesFixture.h"
#include "engine/core/Director.h"
#include "scenes/GameScene.h"
#include "scenes/ShopScene.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"

namespace rules_test {
namespace {

// Each test sets up the user, posts one rule and then reads the user, the Director and the
// recorder. A scene change has two stages: the post leaves a pending scene, and settleScenes()
// makes it the running one. Checks on the new scene therefore come after settleScenes().
class ProjectHandlersTest : public RulesTest {
protected:
    // The base SetUp comes first because runBaseScene() builds on the fixture it prepares. The
    // base scene gives the handlers a running scene to replace.
    void SetUp() override {
        RulesTest::SetUp();
        runBaseScene();
    }
    User* user() { return User::getInstance(); }
    // Gives null when the running scene is of another type, so callers assert on the result before
    // they use it.
    GameScene* runningPlayScene() {
        return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    }
    // The one doing project's stored progress of a task, -1 when not on offer.
    int progressOf(int projectId, int taskId) {
        // Fetched again on each call, so the result reflects the latest post. Ids and progress are
        // parallel lists: the index found in doing_task_id is the one to read in
        // doing_task_progress.
        DoingProjectData p = user()->getDoingProject(projectId);
        for (size_t i = 0; i < p.doing_task_id.size(); ++i)
            if (p.doing_task_id[i] == taskId) return p.doing_task_progress[i];
        return -1;
    }
};

// The task served by the project comes from the dialogue in the payload: its target_condition
// "301" ends up as quest_task 301.
TEST_F(ProjectHandlersTest, TakingAProjectSwitchesToItsScene) {
    NPCdialogData offer = DataSystem::getInstance()->getDialogData(50);  // target_condition "301"
    post("get_project", "7", DialogOverlay::create(offer));

    ASSERT_TRUE(user()->isDoingProject(7));
    DoingProjectData doing = user()->getDoingProject(7);
    EXPECT_EQ(doing.quest_task, 301);
    EXPECT_EQ(doing.scene_id, 3);
    EXPECT_EQ(doing.required_star, 10);
    EXPECT_EQ(user()->getCurrentSceneMode(), "scene_mode_play");
    // The project and the scene mode are already changed here, while the new scene is still
    // waiting to run.
    EXPECT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 1u);

    settleScenes();
    GameScene* scene = runningPlayScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isProject());
    EXPECT_EQ(scene->getProjectData().id, 7);
    EXPECT_EQ(user()->getCurrentScene(), 3);
}

// Without a payload there is no dialogue to read a task from, so quest_task becomes -1, the value
// other tests pass to addProject() for a project that serves no task.
TEST_F(ProjectHandlersTest, TakingAProjectWithoutItsDialogueServesNoTask) {
    post("get_project", "8");
    EXPECT_EQ(user()->getDoingProject(8).quest_task, -1);
}

// The dialogue is a valid one, which leaves the unknown project id as the reason for the refusal.
TEST_F(ProjectHandlersTest, AProjectMissingFromTheContentIsRefused) {
    post("get_project", "77", DialogOverlay::create(DataSystem::getInstance()->getDialogData(50)));
    EXPECT_FALSE(user()->isDoingProject(77));
    EXPECT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 0u);
}

// One unit costs 1 energy, and r_energy 2 is the number of units that fill the bar. The node's own
// progress decides whether the task is complete, and that check comes before the energy check:
// with energy 0 and progress 3 no shortage popup opens.
TEST_F(ProjectHandlersTest, OneUnitOfWork) {
    user()->addProject(7, 301);
    ProjectTaskData task = DataSystem::getInstance()->getProjectTaskData(71);  // r_energy 2
    ASSERT_EQ(progressOf(7, 71), 0) << "task 71 is on offer";
    struct Case {
        int energy, progress;
        bool paid, shortage;
    };
    const Case cases[] = {
        {5, 0, true, false},  {1, 1, true, false},   // the last unit may be paid with the last energy
        {0, 0, false, true},                         // no energy: shortage, bar unchanged
        {5, 2, false, false}, {0, 3, false, false},  // complete task: ignored, even without energy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("energy " + std::to_string(c.energy) + ", progress " + std::to_string(c.progress));
        user()->setEnergy(c.energy, false);
        // Stored progress carries over between cases, going 0, 1, 2 through the two paid ones, so
        // each case compares with the value just before its own post.
        int stored = progressOf(7, 71);
        // Cleared after the setup, so the counts below cover this case's post alone.
        recorder->clear();
        TaskNode* node = TaskNode::create(task, c.progress);
        post("progress_task_project", "", node);
        EXPECT_EQ(user()->getEnergy(), c.paid ? c.energy - 1 : c.energy);
        EXPECT_EQ(progressOf(7, 71), c.paid ? stored + 1 : stored);
        auto progressed = recorder->of("progress_project_task");
        ASSERT_EQ(progressed.size(), c.paid ? 1u : 0u);
        if (c.paid) {
            // The notice carries the Activity, and the node sits inside it as payload. The node is
            // cast to Ref so that both sides compare as the same base pointer.
            auto* activity = dynamic_cast<Activity*>(progressed[0].object);
            ASSERT_NE(activity, nullptr);
            EXPECT_EQ(activity->payload, static_cast<engine::Ref*>(node))
                << "every task node sees which one moved";
        }
        auto popups = recorder->of("ntf_open_popup");
        ASSERT_EQ(popups.size(), c.shortage ? 1u : 0u);
        if (c.shortage) {
            EXPECT_EQ(popups[0].value, "popup_lack_material");
        }
    }
}

// Project 8 has a single task, so finishing it empties the offer and the refill brings 81 back.
// The list reads the same before and after; the ntf_update_new_project_task notice shows the
// refill, and it comes before the done notice.
TEST_F(ProjectHandlersTest, FinishingTasksRefillsTheOffer) {
    user()->addProject(8, -1);  // one task (81)
    ASSERT_EQ(user()->getDoingProject(8).doing_task_id, std::vector<int>{81});
    post("do_project_task", "81");
    EXPECT_EQ(user()->getDoingProject(8).doing_task_id, std::vector<int>{81})
        << "the last task brings new ones";
    EXPECT_EQ(recorder->names({"ntf_update_new_project_task", "ntf_done_project_task"}),
              (std::vector<std::string>{"ntf_update_new_project_task", "ntf_done_project_task"}));
    EXPECT_EQ(recorder->of("ntf_done_project_task")[0].value, "81");
}

TEST_F(ProjectHandlersTest, InvitingAFriendRebuildsTheSceneThroughAMove) {
    user()->addProject(7, 301);
    // Scene 3 is the scene of project 7, so the rebuilt scene finds a project in progress there.
    user()->setCurrentScene(3);
    recorder->clear();
    // The post names the friend alone; the project to join is taken from the user's state.
    post("invite_join_project", "42");
    DoingProjectData doing = user()->getDoingProject(7);
    EXPECT_EQ(doing.friend_, 42);
    EXPECT_EQ(doing.doing_task_id.back(), 73) << "the special task joins the offer";
    EXPECT_EQ(recorder->count("ntf_on_switching_scene"), 1);
    // The flag stays up from the post until the new scene has settled, and is checked again as
    // down at the end.
    EXPECT_TRUE(ActivitySystem::getInstance()->isSwitchingSceneMode());
    settleScenes();
    GameScene* scene = runningPlayScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isProject()) << "the scene of a doing project is its project scene";
    EXPECT_EQ(scene->getProjectData().id, 7);
    EXPECT_FALSE(ActivitySystem::getInstance()->isSwitchingSceneMode());
}

// The same post is sent twice and the scene mode is what differs: shop mode leaves the scenes
// alone, play mode rebuilds the user's current scene 4 without the project.
TEST_F(ProjectHandlersTest, EndOfProjectRebuildsTheOrdinaryScene) {
    user()->addProject(8, -1);
    user()->setCurrentScene(4);
    user()->setCurrentSceneMode("scene_mode_shoping");
    post("end_time_project", "8");
    EXPECT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 0u) << "nothing happens in the shop";

    user()->setCurrentSceneMode("scene_mode_play");
    post("end_time_project", "8");
    ASSERT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 1u);
    settleScenes();
    GameScene* scene = runningPlayScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->isProject());
    EXPECT_EQ(scene->getSceneData().id, 4);
}

// Play mode is set so that the mode cannot be what stops the switch; scene 99 has no record to
// build from.
TEST_F(ProjectHandlersTest, EndOfProjectKeepsTheSceneWhenItsRecordIsMissing) {
    user()->setCurrentScene(99);
    user()->setCurrentSceneMode("scene_mode_play");
    post("end_time_project", "8");
    EXPECT_EQ(engine::Director::getInstance()->getPendingSceneCount(), 0u);
}

TEST_F(ProjectHandlersTest, CollectPaysScaledByLevelAndBonus) {
    struct Case {
        int level;
        int stars;  // of required_star, over an 8-hour project
        int exp, cash;
    };
    // b_exp 20, b_money 100; at level 3 the project needs 20 stars.
    const Case cases[] = {
        {1, 5, 10, 50},    // bonus 0.5 at level 1
        {3, 10, 15, 60},   // bonus 0.5 at level 3: (20 + 10) x 0.5, (100 + 20) x 0.5
        {3, 20, 30, 120},  // bonus 1 at level 3
        {1, 4, 0, 0},      // bonus 0: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", stars " + std::to_string(c.stars));
        // Starts each case from fresh state, so pay from the case before does not carry over. The
        // level is set before the project is added, so the project is taken at that level.
        reload("");
        user()->setLv(c.level, false);
        user()->addProject(7, -1);
        user()->setStar(7, c.stars);
        // Read after the setup, so the differences below are the payout alone.
        int cash = user()->getCash(), exp = user()->getExp();
        recorder->clear();
        post("do_project", "7");
        EXPECT_FALSE(user()->isDoingProject(7));
        EXPECT_EQ(user()->getCash(), cash + c.cash);
        EXPECT_EQ(user()->getExp(), exp + c.exp);
        // A payout of 0 posts no cash notice, yet the project is still removed and signal_done
        // still comes last.
        EXPECT_EQ(recorder->count("ntf_update_cash"), c.cash > 0 ? 1 : 0);
        EXPECT_EQ(recorder->names().back(), "signal_done");
    }
}

}  // namespace
}  // namespace rules_test
