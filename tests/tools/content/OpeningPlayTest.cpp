// Plays the opening of the shipped story through the real rule engine: the built databases are
// loaded as at a first launch, and the test acts only as the player would, by posting what the
// scenes, bubbles, calls, signals and project nodes post, with the ids taken from the content itself.
// It goes from character creation to the first TV commercial (quests nova_1 to nova_7).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "nodes/PhoneSignalNode.h"
#include "nodes/ProjectSignalNode.h"
#include "nodes/QuestSignalNode.h"
#include "support/StageFixture.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"

namespace {

namespace fs = std::filesystem;

// What the dialogue overlay exposes to the rule engine: the line now shown.
class ShownLine : public engine::Node, public DialogPayload {
public:
    static ShownLine* create(const NPCdialogData& line) {
        auto* p = new ShownLine();
        p->line = line;
        p->autorelease();
        return p;
    }
    NPCdialogData getCurrentDialog() const override { return line; }
    NPCdialogData line;
};

// What a project task node exposes: its progress and its task.
class TaskBar : public engine::Node, public ProjectTaskPayload {
public:
    static TaskBar* create(const ProjectTaskData& task, int progress) {
        auto* p = new TaskBar();
        p->task = task;
        p->progress = progress;
        p->autorelease();
        return p;
    }
    int getProgress() const override { return progress; }
    ProjectTaskData getProjectTaskData() const override { return task; }
    ProjectTaskData task;
    int progress = 0;
};

// What a thrown material exposes: the project it belongs to.
class StarMaterial : public engine::Node, public MaterialPayload {
public:
    static StarMaterial* create(int projectId) {
        auto* p = new StarMaterial();
        p->projectId = projectId;
        p->autorelease();
        return p;
    }
    int getProjectId() const override { return projectId; }
    int projectId = 0;
};

class OpeningPlay : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string templ =
            (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/nova-opening-XXXXXX");
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root = templ;
        fs::create_directories(root + "/assets");
        fs::create_directories(root + "/data");
        for (const char* db : {"DB_Nova.db", "user_db.db", "npc_friend.db"})
            fs::copy_file(std::string(NOVA_ASSETS_DIR) + "/" + db, root + "/assets/" + db);
        engine::FileUtils::getInstance()->setSearchPaths(
            {root + "/assets/", std::string(NOVA_ASSETS_DIR) + "/"});
        engine::FileUtils::getInstance()->setWritablePath(root + "/data/");
        ActivitySystem::getInstance()->run();
        SignalSystem::getInstance()->run();
        User::getInstance()->reset();
        DataSystem::getInstance()->clear();
        DataSystem::getInstance()->loadDB();
        post("close_dialog");
        notify("ntf_off_switching_scene");
        SignalSystem::getInstance()->clean();
        engine::Director::getInstance()->runScene(engine::Scene::create());
    }
    void TearDown() override {
        SignalSystem::getInstance()->clean();
        StageFixture::TearDown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static void post(const std::string& type, const std::string& value = "", engine::Ref* payload = nullptr) {
        engine::NotificationCenter::getInstance()->postNotification("activity",
                                                                    Activity::create(type, value, payload));
    }
    static void notify(const std::string& name) {
        engine::NotificationCenter::getInstance()->postNotification(name);
    }

    // Steps frames until every scene change asked for has happened.
    void settle() {
        auto* director = engine::Director::getInstance();
        for (int i = 0; i < 240; ++i) {
            step();
            if (!director->isTransitioning() && director->getPendingSceneCount() == 0 &&
                !ActivitySystem::getInstance()->isSwitchingSceneMode())
                return;
        }
        ADD_FAILURE() << "the scene change did not finish";
    }

    void move(int sceneId) {
        clock->advance(5);  // walking to the door takes a moment
        post("move", std::to_string(sceneId));
        settle();
        ASSERT_EQ(User::getInstance()->getCurrentScene(), sceneId);
    }

    // Plays a conversation as the overlay (or the phone) does: lines without answers move on to the
    // next id, the first answer with text is chosen unless `choose` says otherwise.
    void converse(int firstId, bool phone, const std::function<int(const NPCdialogData&)>& choose = {}) {
        post(phone ? "open_phone" : "open_dialog");
        int id = firstId;
        for (int guard = 0; guard < 50; ++guard) {
            NPCdialogData line = DataSystem::getInstance()->getDialogData(id);
            ASSERT_EQ(line.id, id) << "the conversation reaches a missing line";
            int pick = -1;
            for (int i = 0; i < 3 && pick < 0; ++i)
                if (!line.answers[i].text.empty()) pick = i;
            if (pick < 0) {
                ASSERT_FALSE(phone) << "a phone line without answers: dialogue " << id;
                ++id;
                continue;
            }
            if (choose) pick = choose(line);
            const PlayerDialogData& answer = line.answers[pick];
            post("talk", std::to_string(id) + static_cast<char>('a' + pick));
            ShownLine* shown = ShownLine::create(line);
            for (size_t k = 0; k < answer.activities.size(); ++k)
                post(answer.activities[k], k < answer.targets.size() ? answer.targets[k] : "", shown);
            if (answer.next == -1) break;
            id = answer.next;
        }
        post(phone ? "close_phone" : "close_dialog");
    }

    // The bubble of a character for a task in the current scene.
    void talkForTask(int npcId, int taskId) {
        NPCdialogData d = DataSystem::getInstance()->getDialogDataToDoQuestTask(
            npcId, taskId, User::getInstance()->getCurrentScene());
        ASSERT_NE(d.id, -1) << "no bubble of NPC " << npcId << " for task " << taskId;
        converse(d.id, false);
    }

    // The offer bubble (or call) of a quest.
    NPCdialogData offerOf(const std::string& key) {
        for (const NPCdialogData& d : DataSystem::getInstance()->getAllGetQuestDialogs())
            if (d.target_condition == key) return d;
        ADD_FAILURE() << "nothing offers " << key;
        return NPCdialogData::rowDefaults();
    }

    // Acts on every shown signal as the player does: collects quests and projects, picks up calls
    // (with `callChoice` for their lines), closes level-up and rank-up signals.
    void answerSignals() {
        auto* signals = SignalSystem::getInstance();
        for (int guard = 0; guard < 20 && signals->getFrontSignal(); ++guard) {
            SignalNode* front = signals->getFrontSignal();
            if (auto* q = dynamic_cast<QuestSignalNode*>(front)) {
                post("collect_quest", q->getQuestKey(), q);
            } else if (auto* p = dynamic_cast<ProjectSignalNode*>(front)) {
                post("do_project", std::to_string(p->getDoingProject().id), p);
            } else if (auto* c = dynamic_cast<PhoneSignalNode*>(front)) {
                const int id = c->getDialog().id;
                post("receive_call", std::to_string(id));
                converse(id, true);
            } else {
                notify("signal_done");
            }
        }
        EXPECT_EQ(signals->getQueueSize(), 0u);
    }

    // Works the project the player is in: every open task, tap by tap, then its star materials,
    // until the stars are reached; if the energy runs out first, the project's time runs out.
    void workProject(int projectId) {
        User* user = User::getInstance();
        ASSERT_TRUE(user->isDoingProject(projectId));
        for (int round = 0; round < 10 && user->isDoingProject(projectId); ++round) {
            DoingProjectData p = user->getDoingProject(projectId);
            if (p.current_star >= p.required_star || p.doing_task_id.empty()) break;
            for (int taskId : p.doing_task_id) {
                ProjectTaskData task = DataSystem::getInstance()->getProjectTaskData(taskId);
                ASSERT_EQ(task.id, taskId);
                TaskBar* bar = TaskBar::create(task, 0);
                while (bar->progress < task.r_energy && user->getEnergy() > 0) {
                    post("progress_task_project", "", bar);
                    ++bar->progress;
                }
                if (bar->progress < task.r_energy) break;
                post("do_project_task", std::to_string(taskId), bar);
                for (int s = 0; s < task.b_star && user->isDoingProject(projectId); ++s)
                    post("collect_material", "3", StarMaterial::create(projectId));
                if (!user->isDoingProject(projectId) || user->getDoingProject(projectId).current_star >=
                                                            user->getDoingProject(projectId).required_star)
                    break;
            }
            if (user->getEnergy() <= 0) break;
        }
        settle();
        DoingProjectData p = user->getDoingProject(projectId);
        if (p.current_star < p.required_star) {
            clock->advance(p.time + 1);
            post("end_time_project", std::to_string(projectId));
            settle();
        }
    }

    std::string root;
};

TEST_F(OpeningPlay, FromCharacterCreationToTheFirstCommercial) {
    User* user = User::getInstance();
    ASSERT_EQ(user->getCurrentScene(), 0) << "a new player starts in character creation";
    ASSERT_TRUE(user->isDoingQuest("nova_1"));

    // nova_1: the play button moves her home, where chị Hạnh waits.
    move(2);
    EXPECT_TRUE(user->isDoneTask(1));
    talkForTask(2, 2);
    EXPECT_TRUE(user->isDoneTask(2));
    answerSignals();
    ASSERT_TRUE(user->isDoneQuest("nova_1"));

    // nova_2: the manager's offer, then the livestream (project 1 with tasks 136 to 138).
    converse(offerOf("nova_2").id, false);
    ASSERT_TRUE(user->isDoingQuest("nova_2"));
    settle();
    ASSERT_TRUE(user->isDoingProject(1)) << "the offer's second line starts the livestream";
    std::vector<int> tasks = user->getDoingProject(1).doing_task_id;
    for (int t : {136, 137, 138}) EXPECT_NE(std::find(tasks.begin(), tasks.end(), t), tasks.end()) << t;
    workProject(1);
    answerSignals();
    EXPECT_TRUE(user->isDoneTask(3)) << "the finished livestream completes task 3";
    talkForTask(2, 4);
    answerSignals();
    ASSERT_TRUE(user->isDoneQuest("nova_2"));

    // nova_3: out to the street, meeting Brisa.
    ASSERT_TRUE(user->isDoingQuest("nova_3"));
    move(1);
    talkForTask(1, 6);
    answerSignals();
    ASSERT_TRUE(user->isDoneQuest("nova_3"));

    // nova_4: Brisa at home with the dress.
    move(2);
    talkForTask(1, 7);
    answerSignals();
    ASSERT_TRUE(user->isDoneQuest("nova_4"));

    // nova_5: through the street to the casting studio.
    move(1);
    move(4);
    answerSignals();
    ASSERT_TRUE(user->isDoneQuest("nova_5"));
    EXPECT_TRUE(user->isWaittingQuest("nova_6")) << "chị Hạnh's call with nova_6 is due";

    // nova_6: the call comes when she enters the street, then the taxi and the shop.
    move(1);
    answerSignals();
    ASSERT_TRUE(user->isDoingQuest("nova_6"));
    move(5);
    post("go_shoping", "19");
    settle();
    EXPECT_TRUE(user->isDoneTask(11));
    post("move", "5");  // leaving the shop
    settle();
    answerSignals();
    ASSERT_TRUE(user->isDoneQuest("nova_6"));

    // nova_7: chị Hạnh's call, the taxi to the TV station, the commercial (project 24).
    ASSERT_TRUE(user->isDoingQuest("nova_7"));
    move(1);
    answerSignals();
    EXPECT_TRUE(user->isDoneTask(13));
    move(8);
    talkForTask(3, 12);
    settle();
    ASSERT_TRUE(user->isDoingProject(24));
    workProject(24);
    answerSignals();
    EXPECT_TRUE(user->isDoneTask(12));
    ASSERT_TRUE(user->isDoneQuest("nova_7"));
    EXPECT_TRUE(user->isDoingQuest("nova_8"));
    EXPECT_GT(user->getNoFan(), 0);
    EXPECT_GT(user->getLv(), 1);
}

}  // namespace
