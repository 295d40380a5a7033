// The signal tracker: one signal shown at a time, the queue behind it, the
// raises with their fan reward, and the three checks of a scene being entered.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "nodes/LevelUpSignalNode.h"
#include "nodes/PhoneSignalNode.h"
#include "nodes/ProjectSignalNode.h"
#include "nodes/QuestSignalNode.h"
#include "nodes/RankUpSignalNode.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"

namespace rules_test {
namespace {

class SignalSystemTest : public RulesTest {
protected:
    SignalSystem* signals() { return SignalSystem::getInstance(); }
    User* user() { return User::getInstance(); }
    // Kinds from front to back. The signal being shown stays in the queue at index 0 until it is
    // completed, so a list of one means that one is shown and nothing waits.
    std::vector<SignalNode::Kind> queuedKinds() {
        std::vector<SignalNode::Kind> kinds;
        for (const auto& node : signals()->getQueue()) kinds.push_back(node->getKind());
        return kinds;
    }
    // Whole seconds of the fixture's clock, so a start time of now() - 600 lies exactly on a 600
    // second limit.
    int now() { return static_cast<int>(clock->seconds()); }
};

using Kind = SignalNode::Kind;

TEST_F(SignalSystemTest, OneSignalIsShownAtATime) {
    signals()->signLevelUp();
    ASSERT_EQ(recorder->names(), (std::vector<std::string>{"signal", "ntf_on_signal"}));
    // The payload of "signal" is the queue's front node itself, not a copy, which is how a
    // listener gets the node to show.
    EXPECT_EQ(recorder->entries()[0].object, signals()->getFrontSignal());
    EXPECT_TRUE(signals()->isTracking());
    EXPECT_TRUE(ActivitySystem::getInstance()->isSignalMode());

    signals()->signRankUp();
    EXPECT_EQ(recorder->count("signal"), 1) << "the second waits";
    EXPECT_EQ(queuedKinds(), (std::vector<Kind>{Kind::LevelUp, Kind::RankUp}));

    // The tracker observes "signal_done" ahead of the recorder, so its posts come first.
    recorder->clear();
    notify("signal_done");
    EXPECT_EQ(recorder->names(), (std::vector<std::string>{"signal", "ntf_on_signal", "signal_done"}));
    EXPECT_EQ(queuedKinds(), std::vector<Kind>{Kind::RankUp});
    EXPECT_TRUE(ActivitySystem::getInstance()->isSignalMode()) << "signal mode stays on between signals";

    recorder->clear();
    notify("signal_done");
    EXPECT_EQ(recorder->names(), (std::vector<std::string>{"ntf_off_signal", "signal_done"}));
    EXPECT_FALSE(signals()->isTracking());
    EXPECT_FALSE(ActivitySystem::getInstance()->isSignalMode());

    recorder->clear();
    notify("signal_done");
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"signal_done"}) << "an empty queue changes nothing";

    signals()->signLevelUp();
    // The list was cleared before the completion on the empty queue, so the one "signal" counted
    // belongs to this raise.
    EXPECT_EQ(recorder->count("signal"), 1) << "a signal raised after the queue emptied is shown at once";
}

// An observer of "signal" that raises another one (a scene reacting to the
// card) must not get the front node shown twice.
class RaiseOnShow : public engine::Ref {
public:
    int shown = 0;
    void onSignal(engine::Ref*) {
        // Raises on the first call alone. Were the front node shown a second time, shown would
        // become 2 and the test would fail, without a further raise confusing the queue.
        if (++shown == 1) SignalSystem::getInstance()->signRankUp();
    }
};

TEST_F(SignalSystemTest, ARaiseWhileShowingWaitsInTheQueue) {
    RaiseOnShow observer;
    engine::NotificationCenter::getInstance()->addObserver(&observer, &RaiseOnShow::onSignal, "signal");
    signals()->signLevelUp();
    // The observer lives on the stack, so its subscription has to end before the test returns.
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
    EXPECT_EQ(observer.shown, 1);
    EXPECT_EQ(recorder->count("signal"), 1);
    EXPECT_EQ(queuedKinds(), (std::vector<Kind>{Kind::LevelUp, Kind::RankUp}));
}

TEST_F(SignalSystemTest, TheQueueHoldsTheOnlyReference) {
    signals()->signLevelUp();
    step();  // the factory's autorelease is drained
    engine::RefPtr<SignalNode> watched = signals()->getFrontSignal();
    ASSERT_TRUE(watched);
    // One reference is the queue's and one is held by watched. Without the step() above, the
    // autorelease pool's pending reference would be counted too.
    EXPECT_EQ(watched->getReferenceCount(), 2u);
    notify("signal_done");
    EXPECT_EQ(watched->getReferenceCount(), 1u) << "completing releases the queue's reference";
}

TEST_F(SignalSystemTest, CleanDropsEverything) {
    signals()->signLevelUp();
    signals()->signRankUp();
    recorder->clear();
    signals()->clean();
    EXPECT_EQ(signals()->getQueueSize(), 0u);
    EXPECT_FALSE(signals()->isTracking());
    // Two signals were queued, yet cleaning posts a single "ntf_off_signal" and does not show the
    // second on the way out.
    EXPECT_EQ(recorder->names(), std::vector<std::string>{"ntf_off_signal"});
    signals()->signRankUp();
    // Shown at once, so clean() also ended the shown state and did not merely empty the queue.
    EXPECT_EQ(recorder->count("signal"), 1);
}

// Calls the factories directly, so nothing is queued or shown. Each cast checks that the base
// class factory returned the right kind of node, and the getters check that its data arrived
// unchanged.
TEST_F(SignalSystemTest, FactoriesCarryTheirData) {
    auto* quest = dynamic_cast<QuestSignalNode*>(SignalNode::createQuestSignal("nova_1", 2, 3, "Chào"));
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->getQuestKey(), "nova_1");
    EXPECT_EQ(quest->getDone(), 2);
    EXPECT_EQ(quest->getTotal(), 3);
    EXPECT_EQ(quest->getQuestTitle(), "Chào");
    DoingProjectData doing;
    doing.id = 7;
    doing.current_star = 4;
    auto* project = dynamic_cast<ProjectSignalNode*>(SignalNode::createProjectSignal(doing));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->getDoingProject().id, 7);
    EXPECT_EQ(project->getDoingProject().current_star, 4);
    auto* phone = dynamic_cast<PhoneSignalNode*>(
        SignalNode::createPhoneSignal(DataSystem::getInstance()->getDialogData(40)));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->getDialog().id, 40);
    EXPECT_EQ(phone->getDialog().target_condition, "nova_7");
    EXPECT_NE(dynamic_cast<LevelUpSignalNode*>(SignalNode::createLevelSignal()), nullptr);
    EXPECT_NE(dynamic_cast<RankUpSignalNode*>(SignalNode::createRankSignal()), nullptr);
}

// A quest short of its total raises nothing and pays nothing. A finished one raises a signal and
// pays fans, scaled by the project's result when the quest has a do_project task: nova_3 pays 50
// fans at 5 stars, 100 at 10 and none at 0, and the signal is raised in each of the three.
TEST_F(SignalSystemTest, QuestProgressPaysFansWhenDone) {
    struct Case {
        const char* key;
        int done, total;
        int stars;  // of project 7, when the quest has a do_project task
        int fans;
        bool raised;
    };
    const Case cases[] = {
        {"nova_1", 1, 2, 0, 0, false},   // not done yet
        {"nova_1", 2, 2, 0, 100, true},  // no do_project task: b_fan itself
        {"nova_1", 3, 2, 0, 100, true},  // done beyond total counts as done
        {"nova_3", 2, 2, 5, 50, true},   // do_project task, bonus 0.5 (5 of 10 over 8 hours)
        {"nova_3", 2, 2, 10, 100, true}, {"nova_3", 2, 2, 0, 0, true},  // the project earned nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.done) + "/" + std::to_string(c.total) +
                     ", " + std::to_string(c.stars) + " stars");
        // Fans add up in the player, so each case needs a fresh one for the expected totals to
        // hold.
        reload("");
        // Project 7 is set up in each case. The nova_1 rows leave it at 0 stars and still expect
        // 100 fans, which shows that the project matters just for the quest that has such a task.
        user()->addProject(7, 301);
        user()->setStar(7, c.stars);
        // Emptied after the set-up, so the queue size below measures signQuestProgress() alone.
        signals()->clean();
        recorder->clear();
        signals()->signQuestProgress(c.key, c.done, c.total, "T");
        EXPECT_EQ(user()->getNoFan(), c.fans);
        ASSERT_EQ(signals()->getQueueSize(), c.raised ? 1u : 0u);
        if (c.raised) {
            auto* node = dynamic_cast<QuestSignalNode*>(signals()->getFrontSignal());
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->getQuestKey(), c.key);
            EXPECT_EQ(node->getDone(), c.done);
            EXPECT_EQ(node->getTotal(), c.total);
        }
    }
}

// Same call as in the table above, but without adding project 7 first. The missing project counts
// like one with 0 stars: no fans, and the signal is still raised.
TEST_F(SignalSystemTest, ProjectTheQuestDoesNotRunReadsAsNoBonus) {
    signals()->signQuestProgress("nova_3", 2, 2, "T");
    EXPECT_EQ(user()->getNoFan(), 0);
    EXPECT_EQ(signals()->getQueueSize(), 1u);
}

// Quests whose tasks are all done get a signal. Both tasks of nova_1 are done, so it reads 2 of 2;
// task 201 is still open, so nova_2 is left out; the one task of nova_4 is done.
TEST_F(SignalSystemTest, VerifyCollectingQuest) {
    user()->addDoingQuest("nova_1");  // 101, 102
    user()->addDoingQuest("nova_2");  // 201
    user()->addDoingQuest("nova_4");  // 401
    user()->addDoneTask(101);
    user()->addDoneTask(102);
    user()->addDoneTask(401);
    recorder->clear();
    signals()->verifyCollectingQuest();
    ASSERT_EQ(signals()->getQueueSize(), 2u);
    // The nodes stand in the order in which the quests were added, nova_1 before nova_4.
    auto* first = dynamic_cast<QuestSignalNode*>(signals()->getQueue()[0].get());
    auto* second = dynamic_cast<QuestSignalNode*>(signals()->getQueue()[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getQuestKey(), "nova_1");
    EXPECT_EQ(first->getDone(), 2);
    EXPECT_EQ(first->getTotal(), 2);
    EXPECT_EQ(first->getQuestTitle(), "Chào buổi sáng");
    EXPECT_EQ(second->getQuestKey(), "nova_4");
    EXPECT_EQ(user()->getNoFan(), 0) << "no fans are paid here";
}

TEST_F(SignalSystemTest, VerifyPhone) {
    // Dialogue 40 calls about nova_7 (waiting time 600); 41 about task 1001 (1500 s).
    struct Case {
        const char* name;
        // Takes the current time as an argument, so a case can place its start a chosen number of
        // seconds back.
        std::function<void(User*, int now)> setUp;
        std::vector<int> calls;
    };
    // A call is due when start plus waiting time is strictly less than now. Started at now - 600
    // with 600 to wait, the sum equals now and nothing is raised; at now - 601 it is one second
    // behind and dialogue 40 calls. A quest already being done or finished gets no call even when
    // overdue. For a task, call now skips the waiting, but a task that is done stays silent.
    const Case cases[] = {
        {"nothing waiting", [](User*, int) {}, {}},
        {"waiting, due exactly now", [](User* u, int now) { u->addWaittingQuest("nova_7", now - 600); }, {}},
        {"waiting, overdue", [](User* u, int now) { u->addWaittingQuest("nova_7", now - 601); }, {40}},
        {"overdue but already doing",
         [](User* u, int now) {
             u->addWaittingQuest("nova_7", now - 601);
             u->addDoingQuest("nova_7");
         },
         {}},
        {"overdue but done",
         [](User* u, int now) {
             u->addWaittingQuest("nova_7", now - 601);
             u->addDoneQuest("nova_7");
         },
         {}},
        {"task open, not yet due", [](User* u, int) { u->addDoingQuest("nova_10"); }, {}},
        {"task open, waiting skipped by call now",
         [](User* u, int) {
             u->addDoingQuest("nova_10");
             u->addCallNowQuest("nova_10");
         },
         {41}},
        {"task done",
         [](User* u, int) {
             u->addDoingQuest("nova_10");
             u->addCallNowQuest("nova_10");
             u->addDoneTask(1001);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload("");
        // The time is read after the reload and handed straight to the case, so the limits are
        // measured from this moment.
        c.setUp(user(), now());
        // Removes signals the set-up may have raised, so the list below comes from verifyPhone()
        // alone.
        signals()->clean();
        signals()->verifyPhone();
        std::vector<int> calls;
        for (const auto& node : signals()->getQueue())
            if (auto* phone = dynamic_cast<PhoneSignalNode*>(node.get()))
                calls.push_back(phone->getDialog().id);
        EXPECT_EQ(calls, c.calls);
    }
}

// The wait of 1500 s for task 1001 runs from the moment its quest is added. After 1500 s the sum
// equals now and no call comes; at 1501 s it lies in the past and one is raised. This is the
// strict comparison of VerifyPhone, reached by moving the clock instead of the start.
TEST_F(SignalSystemTest, TaskCallsComeDueWithTime) {
    user()->addDoingQuest("nova_10");
    clock->advance(1500);
    signals()->verifyPhone();
    EXPECT_EQ(signals()->getQueueSize(), 0u) << "start + time equals now: not yet";
    clock->advance(1);
    signals()->verifyPhone();
    EXPECT_EQ(signals()->getQueueSize(), 1u);
}

TEST_F(SignalSystemTest, VerifyProject) {
    // A project is finished by either of two routes, its time running out or its full number of
    // stars being reached. Neither holds yet, so the first check raises nothing.
    user()->addProject(8, -1);  // 600 s, 2 stars
    user()->addProject(7, -1);  // 8 hours, 10 stars
    signals()->verifyProject();
    EXPECT_EQ(signals()->getQueueSize(), 0u);

    user()->setStar(7, 10);  // stars reached early
    signals()->verifyProject();
    ASSERT_EQ(signals()->getQueueSize(), 1u);
    EXPECT_EQ(dynamic_cast<ProjectSignalNode*>(signals()->getFrontSignal())->getDoingProject().id, 7);

    // A check raises a finished project again each time it runs, so the queue is emptied between
    // checks to keep the counts separate.
    signals()->clean();
    clock->advance(600);
    signals()->verifyProject();
    // The one signal is for project 7, which has its 10 stars. Project 8 is at exactly 600 of 600
    // s and does not count until 601.
    EXPECT_EQ(signals()->getQueueSize(), 1u) << "time exactly up is not over yet";
    clock->advance(1);
    signals()->clean();
    signals()->verifyProject();
    ASSERT_EQ(signals()->getQueueSize(), 2u);
    EXPECT_EQ(dynamic_cast<ProjectSignalNode*>(signals()->getQueue()[0].get())->getDoingProject().id, 8)
        << "in list order";
}

TEST_F(SignalSystemTest, LevelUpWaitsBehindTheQuestSignal) {
    user()->addDoingQuest("nova_1");
    // Ten short of the next level, so the 50 exp from collecting, 140 in total, crosses the limit
    // of 100.
    user()->setExp(90, false);  // level 1 needs 100
    // These two posts finish the tasks of nova_1, which raises the quest signal that the level-up
    // must wait behind.
    post("interact", "bed");
    post("talk", "12b");
    ASSERT_EQ(queuedKinds(), std::vector<Kind>{Kind::Quest});
    recorder->clear();

    post("collect_quest", "nova_1");  // 50 exp: level 2
    EXPECT_EQ(user()->getLv(), 2);
    // The level-up was raised while the quest signal was shown, then the
    // collect completed the quest signal and the level-up came up.
    EXPECT_EQ(queuedKinds(), std::vector<Kind>{Kind::LevelUp});
    // The one "signal" is the level-up's. It stands before "signal_done" because the tracker
    // handles the completion, and shows the next signal, before the recorder hears of it.
    EXPECT_EQ(recorder->names({"signal", "ntf_on_signal", "ntf_off_signal", "signal_done"}),
              (std::vector<std::string>{"signal", "ntf_on_signal", "signal_done"}));
    EXPECT_EQ(recorder->count("ntf_off_signal"), 0) << "signal mode stays on in between";
    EXPECT_TRUE(ActivitySystem::getInstance()->isSignalMode());
}

TEST_F(SignalSystemTest, SignalModeBlocksMovesUntilTheLastSignal) {
    // A move acts on the running scene, so there has to be one for the last post to start a
    // switch.
    runBaseScene();
    user()->setCurrentScene(1);
    signals()->signLevelUp();
    signals()->signRankUp();
    recorder->clear();
    post("move", "2");
    EXPECT_EQ(recorder->count("ntf_on_switching_scene"), 0);
    // Completes the level-up, but the rank-up is shown next and signal mode stays on, so the
    // second move is refused as well. The completion after it empties the queue and the third move
    // goes through.
    notify("signal_done");
    post("move", "2");
    EXPECT_EQ(recorder->count("ntf_on_switching_scene"), 0);
    notify("signal_done");
    post("move", "2");
    EXPECT_EQ(recorder->count("ntf_on_switching_scene"), 1);
}

}  // namespace
}  // namespace rules_test
