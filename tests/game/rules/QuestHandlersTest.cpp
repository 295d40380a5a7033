// The quest check and the quest, talk, call-now and notice handlers.
#include <gtest/gtest.h>

#include "Payloads.h"
#include "RulesFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Boxed.h"
#include "engine/core/Director.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "nodes/Wardrobe.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"
#include "utils/GV.h"

namespace rules_test {
namespace {

// Quests move from waiting to doing to done, and the tests enter that path at any point by writing
// to the user directly, then post the rule under test. Start times are compared exactly, which
// works because now() reads the fixture's clock and time moves when a test advances it.
class QuestHandlersTest : public RulesTest {
protected:
    User* user() { return User::getInstance(); }
    int now() { return static_cast<int>(clock->seconds()); }
};

// Quest check ------------------------------------------------------------------

TEST_F(QuestHandlersTest, OnlyTheEarliestOpenedMatchingTaskIsCompleted) {
    user()->addDoingQuest("nova_6");  // task 601: interact "bed"
    user()->addDoingQuest("nova_1");  // task 101: interact "bed"
    recorder->clear();
    post("interact", "bed");
    EXPECT_TRUE(user()->isDoneTask(601));
    EXPECT_FALSE(user()->isDoneTask(101));
    ASSERT_EQ(recorder->of("ntf_done_quest").size(), 1u);
    EXPECT_EQ(recorder->of("ntf_done_quest")[0].value, "601");
    // With 601 done, the same event now reaches the next match, 101.
    post("interact", "bed");
    EXPECT_TRUE(user()->isDoneTask(101));
}

// Type and value must both match, with case, length and leading spaces counted. The cases share
// one user, so the completing row has to stay last: a done task would spoil the rows after it.
TEST_F(QuestHandlersTest, TargetsCompareTheWholeValueExactly) {
    user()->addDoingQuest("nova_1");   // 102: talk "12b"
    user()->addDoingQuest("nova_10");  // 1001: talk "12a"
    struct Case {
        const char* type;
        const char* value;
        bool completes102;
    };
    const Case cases[] = {{"interact", "12b", false},
                          {"talk", "12B", false},
                          {"talk", "12", false},
                          {"talk", " 12b", false},
                          {"talk", "12b", true}};
    for (const Case& c : cases) {
        post(c.type, c.value);
        EXPECT_EQ(user()->isDoneTask(102), c.completes102) << c.type << " " << c.value;
    }
    EXPECT_TRUE(user()->isDoneDialog(12)) << "talk marks the leading number done";
    EXPECT_FALSE(user()->isDoneTask(1001)) << "12b does not satisfy a task that wants 12a";
}

// A do_project task completes when the project earned a bonus above 0. Otherwise it stays open and
// the user loses floor(b_fan x 0.2) fans: 100 costs 20, 7 gives 1.4 and costs 1, and 0 costs
// nothing.
TEST_F(QuestHandlersTest, DoProjectTaskNeedsAPositiveBonus) {
    struct Case {
        int bFan;
        int stars;  // of 10 required, over an 8-hour project
        bool completed;
        int fansAfter;
    };
    const Case cases[] = {
        {100, 0, false, 1000 - 20},  // nothing earned: the task stays open, 20% of the quest's fans lost
        {0, 0, false, 1000},         // a quest without fans costs nothing
        {7, 0, false, 1000 - 1},     // floor(7 x 0.2)
        {100, 5, true, 1000},        // bonus 0.5: completed; the fans come with the quest's last task
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("b_fan " + std::to_string(c.bFan) + ", stars " + std::to_string(c.stars));
        // The reload changes the quest content and resets the user, so the fans, quest and project
        // are set up again after it.
        reload("UPDATE quest_nova SET b_fan = " + std::to_string(c.bFan) + " WHERE id = 3;");
        user()->setNoFan(1000, false);
        user()->addDoingQuest("nova_3");  // 301: do_project "7"
        // The second argument ties the project to task 301; the quest check compares it with the
        // task being completed.
        user()->addProject(7, 301);
        user()->setStar(7, c.stars);
        recorder->clear();
        post("do_project", "7");
        EXPECT_EQ(user()->isDoneTask(301), c.completed);
        EXPECT_EQ(user()->getNoFan(), c.fansAfter);
        EXPECT_FALSE(user()->isDoingProject(7)) << "the project is collected either way";
    }
}

// Full stars give a positive bonus, so the differing task id 999 is what keeps 301 open.
TEST_F(QuestHandlersTest, DoProjectOfAnotherTaskIsSkipped) {
    user()->addDoingQuest("nova_3");
    user()->addProject(7, 999);  // serves another task
    user()->setStar(7, 10);
    post("do_project", "7");
    EXPECT_FALSE(user()->isDoneTask(301));
}

// Fans are paid when the quest's last task completes, not when the quest is collected: nova_1 has
// tasks 101 and 102, and the 100 fans arrive with the second. The signal is queued at the same
// moment.
TEST_F(QuestHandlersTest, CompletingTheLastTaskRaisesTheQuestSignal) {
    user()->addDoingQuest("nova_1");
    post("interact", "bed");
    EXPECT_EQ(SignalSystem::getInstance()->getQueueSize(), 0u) << "one task of two";
    EXPECT_EQ(user()->getNoFan(), 0);
    post("talk", "12b");
    ASSERT_EQ(SignalSystem::getInstance()->getQueueSize(), 1u);
    EXPECT_EQ(user()->getNoFan(), 100);
    EXPECT_EQ(recorder->count("signal"), 1);
}

// Talk and waiting quests ------------------------------------------------------------

TEST_F(QuestHandlersTest, TalkOpensQuestsWhoseRequirementsAreMet) {
    // nova_5 needs dialogue 20 and quest nova_1; nova_12 needs dialogues 12 and 20.
    post("talk", "20a");
    // Dialogue 20 is one of two requirements for both quests, so neither may start waiting yet.
    EXPECT_TRUE(user()->isDoneDialog(20));
    EXPECT_FALSE(user()->isWaittingQuest("nova_5")) << "nova_1 not done yet";
    EXPECT_FALSE(user()->isWaittingQuest("nova_12")) << "dialogue 12 not done yet";

    // Moving the clock gives nova_12 a start time that differs from the beginning of the test,
    // which the last check relies on.
    clock->advance(50);
    post("talk", "12c");
    EXPECT_TRUE(user()->isWaittingQuest("nova_12"));
    EXPECT_EQ(user()->getTimeWaittingQuest("nova_12"), now());

    user()->addDoneQuest("nova_1");
    clock->advance(50);
    // Talking again to a dialogue already done still checks the requirements, which lets nova_5 in
    // once nova_1 is done. nova_12 qualifies again too, but its start must stay at 50 while the
    // clock stands at 100 after the test began.
    post("talk", "20b");
    EXPECT_TRUE(user()->isWaittingQuest("nova_5"));
    EXPECT_EQ(user()->getTimeWaittingQuest("nova_12"), now() - 50) << "a waiting quest keeps its start";
}

// Both dialogues nova_12 needs stay done throughout, so each later talk would offer it again if
// being taken or collected did not hold it back.
TEST_F(QuestHandlersTest, TalkDoesNotOfferAQuestAlreadyTakenOrCollected) {
    post("talk", "12a");
    post("talk", "20a");
    ASSERT_TRUE(user()->isWaittingQuest("nova_12"));
    post("get_quest", "nova_12");
    ASSERT_FALSE(user()->isWaittingQuest("nova_12"));
    post("talk", "20a");
    EXPECT_FALSE(user()->isWaittingQuest("nova_12")) << "a doing quest went back to waiting";
    user()->addDoneQuest("nova_12");
    post("talk", "12b");
    EXPECT_FALSE(user()->isWaittingQuest("nova_12")) << "a collected quest went back to waiting";
}

TEST_F(QuestHandlersTest, GetAndRejectQuest) {
    user()->addWaittingQuest("nova_7", now());
    clock->advance(100);
    // Rejecting keeps the quest waiting but restarts its time: the start moves from the beginning
    // of the test to 100 seconds later.
    post("reject_quest", "nova_7");
    EXPECT_EQ(user()->getTimeWaittingQuest("nova_7"), now());
    post("reject_quest", "nova_2");
    EXPECT_FALSE(user()->isWaittingQuest("nova_2")) << "a key not waiting changes nothing";

    recorder->clear();
    post("get_quest", "nova_7");
    // The second get finds the quest no longer waiting, so one ntf_add_quest is expected for two
    // posts.
    post("get_quest", "nova_7");
    EXPECT_TRUE(user()->isDoingQuest("nova_7"));
    EXPECT_FALSE(user()->isWaittingQuest("nova_7"));
    ASSERT_EQ(recorder->count("ntf_add_quest"), 1);
    EXPECT_EQ(recorder->of("ntf_add_quest")[0].value, "nova_7");
}

// Collect quest ----------------------------------------------------------------------

TEST_F(QuestHandlersTest, CollectPaysOpensFollowUpsAndSaves) {
    user()->addDoingQuest("nova_1");
    // The tasks are marked done directly, without going through the quest check. That is why no
    // fans are paid in this test: they come with task completion.
    user()->setDoneTaskList({101, 102});
    user()->setDoingTaskList({});
    recorder->clear();
    // Sets the collection time apart from the setup time, so nova_7's start shows that its wait
    // begins at the collection.
    clock->advance(10);

    post("collect_quest", "nova_1");

    EXPECT_TRUE(user()->isDoneQuest("nova_1"));
    EXPECT_FALSE(user()->isDoingQuest("nova_1"));
    EXPECT_TRUE(user()->isDoingQuest("nova_2"));
    EXPECT_TRUE(user()->isDoingQuest("nova_3"));
    // Offering dialogues: nova_7 has no requirement; nova_8 waits on nova_9.
    EXPECT_TRUE(user()->isWaittingQuest("nova_7"));
    EXPECT_EQ(user()->getTimeWaittingQuest("nova_7"), now());
    EXPECT_FALSE(user()->isWaittingQuest("nova_8"));
    // Rewards (energy 3, cash 30, premium 2, exp 50) and no fans here.
    EXPECT_EQ(user()->getEnergy(), 103);
    EXPECT_EQ(user()->getCash(), 130);
    EXPECT_EQ(user()->getDiamond(), 102);
    EXPECT_EQ(user()->getExp(), 50);
    EXPECT_EQ(user()->getNoFan(), 0);
    // Saved at once.
    EXPECT_EQ(savedPlayer("cash"), "130");
    EXPECT_EQ(savedPlayer("done_quest"), "nova_1");
    EXPECT_EQ(savedPlayer("doing_quest"), "nova_2,nova_3");
    // brisa_3 starts waiting as well, so collecting a nova quest can offer quests of another
    // series.
    EXPECT_EQ(savedPlayer("waitting_quest"), "nova_7,brisa_3");

    // The filter keeps posting order and repeats: ntf_add_quest appears twice, for nova_2 and
    // nova_3. The reward notices follow, and signal_done closes the sequence.
    EXPECT_EQ(recorder->names({"ntf_task_done", "ntf_add_quest", "ntf_update_energy", "ntf_update_cash",
                               "ntf_update_diamond", "ntf_update_exp", "ntf_collect_quest", "signal_done"}),
              (std::vector<std::string>{"ntf_task_done", "ntf_add_quest", "ntf_add_quest",
                                        "ntf_update_energy", "ntf_update_cash", "ntf_update_diamond",
                                        "ntf_update_exp", "ntf_collect_quest", "signal_done"}));
    EXPECT_EQ(recorder->of("ntf_collect_quest")[0].value, "nova_1");
    EXPECT_EQ(effects(), std::vector<std::string>{"receive.mp3"});
}

// A reward of -1 means no payment and is not subtracted: balances keep their starting values and
// no cash notice is posted, while the signal still ends once.
TEST_F(QuestHandlersTest, RewardsOfZeroOrLessPayNothing) {
    user()->addDoingQuest("nova_11");  // every reward -1
    recorder->clear();
    post("collect_quest", "nova_11");
    EXPECT_EQ(user()->getEnergy(), 100);
    EXPECT_EQ(user()->getCash(), 100);
    EXPECT_EQ(user()->getDiamond(), 100);
    EXPECT_EQ(user()->getExp(), 0);
    EXPECT_EQ(recorder->count("ntf_update_cash"), 0);
    EXPECT_EQ(recorder->count("signal_done"), 1);
}

// Collecting takes the quest out of the doing list, so a second post finds nothing to pay. The
// recorder is cleared in between, and names() without a filter then shows that signal_done was the
// sole notice.
TEST_F(QuestHandlersTest, ACollectedQuestIsNotPaidTwice) {
    user()->addDoingQuest("nova_1");
    post("collect_quest", "nova_1");
    ASSERT_EQ(user()->getCash(), 130);
    recorder->clear();
    post("collect_quest", "nova_1");
    EXPECT_EQ(user()->getCash(), 130);
    EXPECT_EQ(user()->getExp(), 50);
    EXPECT_EQ(recorder->names(), (std::vector<std::string>{"signal_done"})) << "the signal still ends";
}

TEST_F(QuestHandlersTest, CollectingNova4DressesThePlayerInItem5) {
    engine::SkeletonAnimation* player = GV::getInstance()->getPlayerSkeleton();
    ASSERT_NE(player, nullptr) << "the fixture's Player.json";
    // Slots and attachments pair up by position. Starting from a known old outfit makes the later
    // change attributable to the quest.
    Wardrobe::dress(player, {"Cloth_top", "Pant"}, {"cloth/old/C_body_top", "cloth/old/C_body_as"});
    // Gives an empty string when the slot is missing or bare, so a comparison fails with a
    // readable message and no null pointer is followed.
    auto shown = [player](const char* slot) {
        engine::Slot* s = player->findSlot(slot);
        return s && s->getAttachment() ? s->getAttachment()->getName() : std::string();
    };
    ASSERT_EQ(shown("Cloth_top"), "cloth/old/C_body_top");

    user()->addDoingQuest("nova_4");
    post("collect_quest", "nova_4");
    EXPECT_EQ(shown("Cloth_top"), "cloth/dress_a/C_body_top");
    EXPECT_EQ(shown("Pant"), "cloth/dress_a/C_body_as");
    EXPECT_EQ(user()->getCash(), 105) << "and the normal rewards";
    EXPECT_EQ(savedPlayer("done_quest"), "nova_4");

    // Another quest leaves the outfit alone.
    Wardrobe::dress(player, {"Cloth_top"}, {"cloth/old/C_body_top"});
    // The top was just set back to the old one, so any dressing done by this quest would show.
    user()->addDoingQuest("nova_2");
    post("collect_quest", "nova_2");
    EXPECT_EQ(shown("Cloth_top"), "cloth/old/C_body_top");
}

// Call now ---------------------------------------------------------------------------

TEST_F(QuestHandlersTest, CallNowCostTable) {
    struct Case {
        long long remaining;
        int cost;
    };
    const Case cases[] = {{1500, 15}, {600, 10}, {599, 5},  {1, 5},      {0, 5},
                          {-30, 5},   {-599, 5}, {-600, 0}, {-5000, -35}};
    for (const Case& c : cases)
        EXPECT_EQ(ActivitySystem::callNowCost(c.remaining), c.cost) << c.remaining << " s";
}

// Remaining time is 1500 minus elapsed, and the price follows from it: 901 leaves 599 and costs 5,
// 1530 leaves -30 and still costs 5, 2100 leaves -600 and costs 0. Nothing is charged when the
// cost is 0 or the balance is below it.
TEST_F(QuestHandlersTest, CallNowSkipsTheWait) {
    // Task 1001 waits 1500 s from the quest's start.
    struct Case {
        int elapsed;
        int diamond;
        int cost;  // 0: nothing but the close
        bool shortage;
    };
    const Case cases[] = {
        {0, 100, 15, false},    // 25 minutes left
        {901, 100, 5, false},   // 9:59 left
        {1530, 100, 5, false},  // 30 s after the wait ran out
        {2100, 100, 0, false},  // 10 minutes after: free, nothing happens
        {0, 15, 15, false},     // equal balance is enough
        {0, 14, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("after " + std::to_string(c.elapsed) + " s with " + std::to_string(c.diamond) + " Glam");
        reload("");
        user()->setDiamond(c.diamond, false);
        user()->addDoingQuest("nova_10");
        // Read before the clock moves, as the value that must survive when nothing is paid.
        int start = user()->getTimeStartDoingQuest("nova_10");
        audio->clear();
        clock->advance(c.elapsed);
        recorder->clear();

        post("call_now", "1001");

        ASSERT_GE(recorder->entries().size(), 1u);
        EXPECT_EQ(recorder->entries()[0].name, "ntf_close_popup") << "the confirmation closes first";
        // The shortage rows have a cost too, so payment needs both conditions. The checks below
        // all hang on this one flag: balance, start time, notice and sound change together or not
        // at all.
        bool paid = c.cost > 0 && !c.shortage;
        EXPECT_EQ(user()->getDiamond(), paid ? c.diamond - c.cost : c.diamond);
        // Payment replaces the start time with -1, which takes the place of the 1500-second wait.
        EXPECT_EQ(user()->getTimeStartDoingQuest("nova_10"), paid ? -1 : start);
        EXPECT_EQ(recorder->count("ntf_call_now"), paid ? 1 : 0);
        EXPECT_EQ(effects(), paid ? std::vector<std::string>{"GLAM.mp3"} : std::vector<std::string>{});
        auto popups = recorder->of("ntf_open_popup");
        EXPECT_EQ(popups.size(), c.shortage ? 1u : 0u);
        if (c.shortage && !popups.empty()) {
            EXPECT_EQ(popups[0].value, "popup_lack_glam");
        }
    }
}

// Notices ----------------------------------------------------------------------------

TEST_F(QuestHandlersTest, NoticeHandlersRepostTheActivity) {
    struct Case {
        const char* type;
        std::vector<std::string> posted;
    };
    const Case cases[] = {
        {"receive_call", {"ntf_receive_phone"}},
        {"open_dialog", {"ntf_open_dialog"}},
        {"close_dialog", {"ntf_close_dialog"}},
        {"open_phone", {"ntf_open_phone"}},
        {"close_phone", {"ntf_close_phone", "signal_done"}},
        {"open_popup", {"ntf_open_popup"}},
        {"close_popup", {"ntf_close_popup"}},
    };
    for (const Case& c : cases) {
        recorder->clear();
        post(c.type, "41");
        EXPECT_EQ(recorder->names(), c.posted) << c.type;
        const auto& first = recorder->entries().front();
        EXPECT_EQ(first.type, c.type) << "the activity itself rides on the notice";
        EXPECT_EQ(first.value, "41");
        // Applies to close_phone, which also ends the signal. That second notice carries no
        // object, unlike the first, which carries the activity.
        if (c.posted.size() > 1) {
            EXPECT_EQ(recorder->entries()[1].object, nullptr);
        }
    }
}

}  // namespace
}  // namespace rules_test
