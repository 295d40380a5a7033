// Plays the opening quests of the shipped content through activities alone,
// as a player would: the door out of character creation, the NPC bubbles and
// the answers the content names, the project's tasks and its stars, and the
// signals, until the first quests are collected and saved.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "Payloads.h"
#include "Recorder.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "nodes/PhoneSignalNode.h"
#include "nodes/ProjectSignalNode.h"
#include "nodes/QuestSignalNode.h"
#include "scenes/GameScene.h"
#include "support/StageFixture.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"

namespace rules_test {
namespace {

using Kind = SignalNode::Kind;

class OpeningQuestsTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        const std::string assets = NOVA_ASSETS_DIR;
        if (!std::filesystem::exists(assets + "/DB_Nova.db") ||
            !std::filesystem::exists(assets + "/user_db.db"))
            GTEST_SKIP() << "the content databases are not built in " << assets;
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string templ = base + "/nova-opening-XXXXXX";
        std::vector<char> pattern(templ.begin(), templ.end());
        pattern.push_back(0);
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern.data();
        engine::FileUtils::getInstance()->setSearchPaths({assets + "/"});
        engine::FileUtils::getInstance()->setWritablePath(root + "/");
        launch();
    }
    void TearDown() override {
        recorder.reset();
        SignalSystem::getInstance()->clean();
        StageFixture::TearDown();
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }

    // The launch load and subscriptions, with the modes off.
    void launch() {
        User::getInstance()->reset();
        DataSystem::getInstance()->clear();
        DataSystem::getInstance()->loadDB();
        ActivitySystem::getInstance()->run();
        SignalSystem::getInstance()->run();
        notify("ntf_close_dialog");
        notify("ntf_off_switching_scene");
        SignalSystem::getInstance()->clean();
        recorder = Recorder::create({"ntf_done_quest", "ntf_collect_quest", "ntf_task_done", "signal"});
    }

    static void post(const std::string& type, const std::string& value, engine::Ref* payload = nullptr) {
        engine::NotificationCenter::getInstance()->postNotification("activity",
                                                                    Activity::create(type, value, payload));
    }
    static void notify(const std::string& name) {
        engine::NotificationCenter::getInstance()->postNotification(name);
    }

    User* user() { return User::getInstance(); }
    DataSystem* data() { return DataSystem::getInstance(); }
    SignalSystem* signals() { return SignalSystem::getInstance(); }
    GameScene* scene() {
        return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    }
    int now() { return static_cast<int>(clock->seconds()); }

    void settle() {
        auto* director = engine::Director::getInstance();
        for (int i = 0; i < 240; ++i) {
            step();
            if (!director->isTransitioning() && director->getPendingSceneCount() == 0 &&
                !ActivitySystem::getInstance()->isSwitchingSceneMode() && director->getRunningScene() &&
                director->getRunningScene()->getNumberOfRunningActions() == 0)
                return;
        }
    }

    // What the dialogue overlay posts for one conversation: the open, for
    // each answered line the talk and the answer's activities (lines without
    // answers move on to the next id), and the close. `letters` picks the
    // answers in order; "a" once they run out.
    void playDialogue(int firstId, const std::string& letters = "") {
        NPCdialogData line = data()->getDialogData(firstId);
        ASSERT_NE(line.id, 0) << "dialogue " << firstId << " is in the content";
        DialogOverlay* overlay = DialogOverlay::create(line);
        engine::RefPtr<DialogOverlay> keep(overlay);
        post("open_dialog", "", overlay);
        size_t picked = 0;
        for (int guard = 0; guard < 50; ++guard) {
            overlay->dialog = line;
            bool answered = false;
            for (const auto& a : line.answers) answered = answered || !a.text.empty();
            if (!answered) {
                line = data()->getDialogData(line.id + 1);
                if (line.id == 0) break;
                continue;
            }
            char letter = picked < letters.size() ? letters[picked] : 'a';
            ++picked;
            int index = letter - 'a';
            ASSERT_TRUE(index >= 0 && index < 3 && !line.answers[index].text.empty())
                << "dialogue " << line.id << " has answer " << letter;
            const PlayerDialogData& answer = line.answers[index];
            post("talk", std::to_string(line.id) + letter);
            for (size_t k = 0; k < answer.activities.size(); ++k)
                post(answer.activities[k], k < answer.targets.size() ? answer.targets[k] : "", overlay);
            if (answer.next == -1) break;
            line = data()->getDialogData(answer.next);
        }
        post("close_dialog", "", overlay);
    }

    // The bubble the play scene shows over an NPC for an open task (the task
    // bubble rule), or -1.
    int taskBubble(int npc) {
        clock->advance(5);  // she walks up to the NPC
        int sceneId = scene() && !scene()->isProject() ? scene()->getSceneData().id : 0;
        for (int t : user()->getDoingTaskList()) {
            TaskData task = data()->getQuestTaskData(t);
            NPCdialogData d = data()->getDialogDataToDoQuestTask(npc, t, sceneId);
            if (d.id != -1 && now() > user()->getTimeStartDoingQuest(task.quest_key) + task.time) return d.id;
        }
        return -1;
    }
    // The quest-offer bubble over an NPC, or -1.
    int offerBubble(int npc) {
        clock->advance(5);
        for (const NPCdialogData& g : data()->getAllGetQuestDialogs()) {
            if (g.npc_id != npc || g.target_condition.empty() || g.mobile) continue;
            const std::string& key = g.target_condition;
            QuestData q = data()->getQuestData(key);
            if (user()->isDoneQuest(key) || user()->isDoingQuest(key)) continue;
            if (now() < user()->getTimeWaittingQuest(key) + q.time) continue;
            bool ready = true;
            for (const auto& d : q.require_conversation)
                ready = ready && user()->isDoneDialog(atoi(d.c_str()));
            for (const auto& k : q.require_quest) ready = ready && user()->isDoneQuest(k);
            if (ready) return g.id;
        }
        return -1;
    }

    // Acts on every shown signal until the queue is empty: collects quests,
    // projects and cards, answers phone calls.
    void handleSignals() {
        for (int guard = 0; guard < 20 && signals()->getFrontSignal(); ++guard) {
            SignalNode* front = signals()->getFrontSignal();
            switch (front->getKind()) {
                case Kind::Quest:
                    post("collect_quest", static_cast<QuestSignalNode*>(front)->getQuestKey(), front);
                    break;
                case Kind::Project:
                    post("do_project",
                         std::to_string(static_cast<ProjectSignalNode*>(front)->getDoingProject().id), front);
                    break;
                case Kind::Phone: {
                    int id = static_cast<PhoneSignalNode*>(front)->getDialog().id;
                    post("receive_call", std::to_string(id));
                    post("open_phone", "");
                    playDialogue(id);
                    post("close_phone", "");
                    break;
                }
                case Kind::LevelUp:
                case Kind::RankUp:
                    notify("signal_done");
                    break;
            }
        }
    }

    // Works the running project until its stars are reached: every unit of
    // work on a task, then its reward materials collected.
    void workProject(int projectId) {
        for (int guard = 0; guard < 20 && user()->isDoingProject(projectId); ++guard) {
            DoingProjectData doing = user()->getDoingProject(projectId);
            if (doing.current_star >= doing.required_star || doing.doing_task_id.empty()) return;
            ProjectTaskData task = data()->getProjectTaskData(doing.doing_task_id.front());
            TaskNode* node = TaskNode::create(task, doing.doing_task_progress.front());
            for (int i = node->progress; i < task.r_energy; ++i) {
                ASSERT_GE(user()->getEnergy(), 1) << "enough energy for the opening project";
                post("progress_task_project", "", node);
                node->progress += 1;
            }
            post("do_project_task", std::to_string(task.id), node);
            auto drop = [&](int count, int type) {
                for (int i = 0; i < count; ++i)
                    post("collect_material", std::to_string(type), MaterialNode::create(projectId));
            };
            drop(task.b_energy, 1);
            drop(task.b_exp, 4);
            drop(task.b_money, 2);
            drop(task.b_star, 3);
        }
    }

    std::string root;
    engine::RefPtr<Recorder> recorder;
};

TEST_F(OpeningQuestsTest, FirstQuestsCollectedAndSaved) {
    ASSERT_TRUE(user()->isDoingQuest("nova_1")) << "the shipped player starts on the first quest";
    int cash = user()->getCash();

    // Character creation's play button takes her home (scene 2).
    engine::Director::getInstance()->runScene(engine::Scene::create());
    post("move", "2");
    settle();
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(scene()->getSceneData().id, 2);
    const TaskData first = data()->getQuestData("nova_1").tasks.front();

    EXPECT_TRUE(user()->isDoneTask(first.id)) << "the move itself was the first task";

    // The manager's bubble in the apartment: the welcome conversation.
    int bubble = taskBubble(2);
    ASSERT_NE(bubble, -1) << "a task bubble over the manager";
    playDialogue(bubble);
    ASSERT_NE(signals()->getFrontSignal(), nullptr);
    ASSERT_EQ(signals()->getFrontSignal()->getKind(), Kind::Quest);
    handleSignals();
    EXPECT_TRUE(user()->isDoneQuest("nova_1"));
    EXPECT_GT(user()->getCash(), cash);

    // The next job is offered by the manager; its answer takes the project.
    bubble = offerBubble(2);
    ASSERT_NE(bubble, -1) << "a quest-offer bubble over the manager";
    playDialogue(bubble);
    ASSERT_TRUE(user()->isDoingQuest("nova_2"));
    settle();
    ASSERT_NE(scene(), nullptr);
    ASSERT_TRUE(scene()->isProject()) << "the project scene of the livestream";
    int projectId = scene()->getProjectData().id;

    workProject(projectId);
    settle();  // its stars ended it: the home scene is rebuilt and raises the project signal
    ASSERT_NE(scene(), nullptr);
    ASSERT_FALSE(scene()->isProject());
    ASSERT_NE(signals()->getFrontSignal(), nullptr);
    EXPECT_EQ(signals()->getFrontSignal()->getKind(), Kind::Project);
    handleSignals();
    EXPECT_FALSE(user()->isDoingProject(projectId));

    // The manager's verdict closes the quest.
    bubble = taskBubble(2);
    ASSERT_NE(bubble, -1) << "a task bubble for the verdict";
    playDialogue(bubble);
    handleSignals();
    EXPECT_TRUE(user()->isDoneQuest("nova_2"));
    for (const std::string& next : data()->getQuestData("nova_2").next)
        EXPECT_TRUE(user()->isDoingQuest(next)) << next;
    EXPECT_EQ(recorder->count("ntf_collect_quest"), 2);
    EXPECT_FALSE(ActivitySystem::getInstance()->isSignalMode());
    EXPECT_FALSE(ActivitySystem::getInstance()->isDialogMode());

    // Saved: a new launch reads the same progress back.
    const int level = user()->getLv(), exp = user()->getExp(), fans = user()->getNoFan();
    cash = user()->getCash();
    launch();
    EXPECT_TRUE(user()->isDoneQuest("nova_1"));
    EXPECT_TRUE(user()->isDoneQuest("nova_2"));
    for (const std::string& next : data()->getQuestData("nova_2").next)
        EXPECT_TRUE(user()->isDoingQuest(next)) << next;
    EXPECT_EQ(user()->getCash(), cash);
    EXPECT_EQ(user()->getLv(), level);
    EXPECT_EQ(user()->getExp(), exp);
    EXPECT_EQ(user()->getNoFan(), fans);
    EXPECT_EQ(user()->getCurrentScene(), 2);
}

}  // namespace
}  // namespace rules_test
