// Whole life cycles played through activities only: a quest from waiting to
// collected, and a project from taken to collected at levels 1 and 3.
#include <gtest/gtest.h>

#include "Payloads.h"
#include "RulesFixture.h"
#include "engine/core/Director.h"
#include "nodes/PhoneSignalNode.h"
#include "nodes/ProjectSignalNode.h"
#include "nodes/QuestSignalNode.h"
#include "scenes/GameScene.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"

namespace rules_test {
namespace {

using Kind = SignalNode::Kind;

class LifeCycleTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        runBaseScene();
        user()->setCurrentScene(1);
    }
    User* user() { return User::getInstance(); }
    SignalSystem* signals() { return SignalSystem::getInstance(); }
    GameScene* playScene() {
        return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    }
    void moveTo(int scene) {
        post("move", std::to_string(scene));
        settleScenes();
        ASSERT_NE(playScene(), nullptr);
        ASSERT_TRUE(playScene()->isSceneReady());
    }
    std::vector<Kind> queued() {
        std::vector<Kind> kinds;
        for (const auto& n : signals()->getQueue()) kinds.push_back(n->getKind());
        return kinds;
    }
    // Runs one project task to its end: units of work paid with energy, then
    // the node reports it finished.
    void workTask(int taskId) {
        ProjectTaskData task = DataSystem::getInstance()->getProjectTaskData(taskId);
        TaskNode* node = TaskNode::create(task, 0);
        for (int i = 0; i < task.r_energy; ++i) {
            post("progress_task_project", "", node);
            node->progress += 1;
        }
        post("do_project_task", std::to_string(taskId));
    }
    // Collects the front signal the way its node would.
    void collectFront() {
        SignalNode* front = signals()->getFrontSignal();
        ASSERT_NE(front, nullptr);
        switch (front->getKind()) {
            case Kind::Quest:
                post("collect_quest", static_cast<QuestSignalNode*>(front)->getQuestKey(), front);
                break;
            case Kind::Project:
                post("do_project",
                     std::to_string(static_cast<ProjectSignalNode*>(front)->getDoingProject().id), front);
                break;
            case Kind::LevelUp:
            case Kind::RankUp:
                notify("signal_done");
                break;
            case Kind::Phone:
                FAIL() << "a phone signal is answered, not collected";
                break;
        }
    }
};

TEST_F(LifeCycleTest, QuestFromWaitingToCollected) {
    user()->setNoFan(500, false);
    moveTo(1);

    // Waiting: the dialogue brisa_1 needs is done.
    post("talk", "60a");
    ASSERT_TRUE(user()->isWaittingQuest("brisa_1"));

    // Its phone offer comes once the 300 s wait has passed, on entering a scene.
    clock->advance(300);
    moveTo(2);
    EXPECT_TRUE(queued().empty()) << "waiting start + time equals now: not yet";
    clock->advance(1);
    moveTo(1);
    ASSERT_EQ(queued(), std::vector<Kind>{Kind::Phone});
    auto* phone = static_cast<PhoneSignalNode*>(signals()->getFrontSignal());
    EXPECT_EQ(phone->getDialog().id, 61);

    // Answering: the call opens, the answer takes the quest, the call ends the signal.
    recorder->clear();
    post("receive_call", "61");
    ASSERT_EQ(recorder->count("ntf_receive_phone"), 1);
    post("open_phone", "", phone);
    EXPECT_TRUE(ActivitySystem::getInstance()->isDialogMode());
    post("talk", "61a");
    post("get_quest", "brisa_1");
    post("close_phone");
    EXPECT_FALSE(ActivitySystem::getInstance()->isDialogMode());
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(ActivitySystem::getInstance()->isSignalMode());
    ASSERT_TRUE(user()->isDoingQuest("brisa_1"));
    EXPECT_FALSE(user()->isWaittingQuest("brisa_1"));
    EXPECT_EQ(user()->getDoingTaskList(), (std::vector<int>{5101, 5102}));

    // First task.
    post("interact", "camera");
    EXPECT_TRUE(user()->isDoneTask(5101));
    EXPECT_TRUE(queued().empty());

    // The project for the second task, first run: nothing earned.
    moveTo(2);
    post("get_project", "9", DialogOverlay::create(DataSystem::getInstance()->getDialogData(64)));
    settleScenes();
    ASSERT_TRUE(playScene()->isProject());
    clock->advance(3601);  // the project's time runs out with no stars
    post("end_time_project", "9");
    settleScenes();
    ASSERT_FALSE(playScene()->isProject());
    ASSERT_EQ(queued(), std::vector<Kind>{Kind::Project});
    collectFront();
    EXPECT_FALSE(user()->isDoneTask(5102)) << "a project that earned nothing leaves its task open";
    EXPECT_EQ(user()->getNoFan(), 300) << "and costs a fifth of the quest's fans";
    EXPECT_FALSE(user()->isDoingProject(9));
    EXPECT_TRUE(queued().empty());

    // Second run: every star, collected early.
    post("get_project", "9", DialogOverlay::create(DataSystem::getInstance()->getDialogData(64)));
    settleScenes();
    workTask(91);
    workTask(92);
    EXPECT_EQ(user()->getEnergy(), 97);
    for (int i = 0; i < 3; ++i) post("collect_material", "3", MaterialNode::create(9));
    settleScenes();  // the third star ended the project and the scene was rebuilt
    ASSERT_FALSE(playScene()->isProject());
    ASSERT_EQ(queued(), std::vector<Kind>{Kind::Project});

    int cash = user()->getCash(), diamond = user()->getDiamond();
    recorder->clear();
    collectFront();
    EXPECT_TRUE(user()->isDoneTask(5102));
    EXPECT_EQ(user()->getNoFan(), 1300) << "the quest's fans, scaled by a full bonus";
    EXPECT_EQ(user()->getRankLv(), 2);
    EXPECT_EQ(user()->getDiamond(), diamond + 5) << "rank-up reward";
    EXPECT_EQ(user()->getCash(), cash + 100) << "project payout";
    EXPECT_EQ(user()->getExp(), 30);
    // The rank-up and the quest signal were raised while the project signal
    // was shown; its collect ended it and the rank-up came up.
    EXPECT_EQ(queued(), (std::vector<Kind>{Kind::RankUp, Kind::Quest}));
    EXPECT_TRUE(ActivitySystem::getInstance()->isSignalMode());
    collectFront();
    ASSERT_EQ(queued(), std::vector<Kind>{Kind::Quest});
    auto* quest = static_cast<QuestSignalNode*>(signals()->getFrontSignal());
    EXPECT_EQ(quest->getQuestKey(), "brisa_1");
    EXPECT_EQ(quest->getDone(), 2);
    EXPECT_EQ(quest->getTotal(), 2);

    // Collect: rewards, a level-up queued behind the quest signal, follow-ups.
    cash = user()->getCash();
    diamond = user()->getDiamond();
    clock->advance(5);
    collectFront();
    EXPECT_TRUE(user()->isDoneQuest("brisa_1"));
    EXPECT_EQ(user()->getLv(), 2);
    EXPECT_EQ(user()->getExp(), 80);
    EXPECT_EQ(user()->getCash(), cash + 40 + 200) << "quest cash and the level's cash";
    EXPECT_EQ(user()->getDiamond(), diamond + 3 + 5);
    EXPECT_EQ(queued(), std::vector<Kind>{Kind::LevelUp});
    collectFront();
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(ActivitySystem::getInstance()->isSignalMode());

    EXPECT_TRUE(user()->isDoingQuest("brisa_2"));
    EXPECT_TRUE(user()->isWaittingQuest("brisa_3")) << "offered, no requirement";
    EXPECT_TRUE(user()->isWaittingQuest("brisa_4")) << "offered, its requirement just met";
    EXPECT_FALSE(user()->isWaittingQuest("brisa_5"));
    EXPECT_EQ(user()->getTimeWaittingQuest("brisa_4"), static_cast<int>(clock->seconds()));

    // Everything reached the save.
    EXPECT_EQ(savedPlayer("done_quest"), "brisa_1");
    EXPECT_EQ(savedPlayer("doing_quest"), "brisa_2");
    EXPECT_EQ(savedPlayer("doing_task"), "5201");
    EXPECT_EQ(savedPlayer("fan"), "1300");
    EXPECT_EQ(savedPlayer("level"), "2");
    EXPECT_EQ(savedPlayer("cash"), std::to_string(user()->getCash()));
    EXPECT_EQ(savedCount("doing_project"), 0);
    std::string waiting = savedPlayer("waitting_quest");
    EXPECT_NE(waiting.find("brisa_3"), std::string::npos);
    EXPECT_NE(waiting.find("brisa_4"), std::string::npos);
}

TEST_F(LifeCycleTest, ProjectAtLevelsOneAndThree) {
    struct Case {
        int level;
        bool early;  // stars reached, or time up with some stars
        int stars;
        int exp, cash;
    };
    // Project 7: 8 hours, 10 stars + 5 per level above 1, b_exp 20, b_money 100.
    const Case cases[] = {
        {1, true, 10, 20, 100},  // all stars at level 1: bonus 1
        {3, false, 10, 15, 60},  // 10 of 20 stars when time is up at level 3: bonus 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        reload("");
        runBaseScene();
        user()->setCurrentScene(3);
        user()->setLv(c.level, false);
        user()->setEnergy(50, false);
        moveTo(3);

        post("get_project", "7", DialogOverlay::create(DataSystem::getInstance()->getDialogData(50)));
        settleScenes();
        ASSERT_TRUE(playScene()->isProject());
        DoingProjectData doing = user()->getDoingProject(7);
        EXPECT_EQ(doing.required_star, 10 + (c.level - 1) * 5);
        EXPECT_EQ(doing.b_exp, 20 + (c.level - 1) * 5);
        EXPECT_EQ(doing.b_money, 100 + (c.level - 1) * 10);

        for (int task : doing.doing_task_id) workTask(task);
        EXPECT_EQ(user()->getEnergy(), 50 - 3) << "tasks 71 and 72 need 2 and 1 units";
        for (int i = 0; i < c.stars; ++i) post("collect_material", "3", MaterialNode::create(7));
        EXPECT_EQ(user()->getDoingProject(7).current_star, c.stars);
        if (!c.early) {
            settleScenes();
            EXPECT_TRUE(playScene()->isProject()) << "stars short: the project runs on";
            clock->advance(28801);
            post("end_time_project", "7");  // as the project scene's timer does
        }
        settleScenes();
        ASSERT_FALSE(playScene()->isProject());
        EXPECT_EQ(playScene()->getSceneData().id, 3);
        ASSERT_EQ(queued(), std::vector<Kind>{Kind::Project});

        int cash = user()->getCash(), exp = user()->getExp();
        collectFront();
        EXPECT_EQ(user()->getExp(), exp + c.exp);
        EXPECT_EQ(user()->getCash(), cash + c.cash);
        EXPECT_FALSE(user()->isDoingProject(7));
        EXPECT_TRUE(queued().empty());
        // The removal reaches the file at the next save: entering a scene.
        moveTo(1);
        EXPECT_EQ(savedCount("doing_project"), 0);
        EXPECT_EQ(savedPlayer("cash"), std::to_string(user()->getCash()));
    }
}

}  // namespace
}  // namespace rules_test
