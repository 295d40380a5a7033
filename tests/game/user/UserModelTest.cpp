// The player model: quest, task, item and NPC lists with their notifications,
// the projects and the hidden rewards, over the fixture's content.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PlayerFixture.h"
#include "support/LogCapture.h"
#include "systems/User.h"

namespace {

using user_test::NotificationRecorder;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

// All tests work on the one User instance, with the clock and the host inherited from the fixture
// standing in for time and device notifications.
class UserModelTest : public user_test::PlayerFixture {
protected:
    User* user = User::getInstance();
};

// The flag governs name, cash, energy and diamonds, whereas sex and level ignore it. Code that
// sets a level quietly must therefore still expect observers to run.
TEST_F(UserModelTest, SettersPostOnlyWhereTheFlagOrTheRuleSays) {
    NotificationRecorder rec({"ntf_update_name", "ntf_update_sex", "ntf_update_level", "ntf_update_cash",
                              "ntf_update_energy", "ntf_update_diamond"});
    user->setName("Lan", false);
    user->setCash(5, false);
    user->setEnergy(6, false);
    user->setDiamond(7, false);
    user->setSex("female", false);  // posts whatever the flag
    user->setLv(2, false);          // posts whatever the flag
    EXPECT_EQ(rec.names(), (Strings{"ntf_update_sex", "ntf_update_level"}));
    // Drops the two unconditional posts so that the next list shows the flagged setters alone.
    rec.posts.clear();
    user->setName("Mai", true);
    user->setCash(50, true);
    user->setEnergy(60, true);
    user->setDiamond(70, true);
    EXPECT_EQ(rec.names(), (Strings{"ntf_update_name", "ntf_update_cash", "ntf_update_energy", "ntf_update_diamond"}));
    EXPECT_EQ(user->getName(), "Mai");
    EXPECT_EQ(user->getCash(), 50);
    // 60 is far above the energy limit of a level 2 player; the setter stores it as given, and
    // limiting is left to the refill.
    EXPECT_EQ(user->getEnergy(), 60);
    EXPECT_EQ(user->getDiamond(), 70);
}

// Waiting quests and their times are two lists matched by index. Adding, changing and taking a
// quest must touch both at the same position, or the times would belong to other quests.
TEST_F(UserModelTest, TakingAWaitingQuestMovesItAndSchedulesOneReminder) {
    user->addWaittingQuest("nova_2", 111);
    user->addWaittingQuest("nova_1", 222);
    user->addWaittingQuest("nova_1", 333);  // already waiting: nothing
    EXPECT_EQ(user->getCandoQuestList(), (Strings{"nova_2", "nova_1"}));
    EXPECT_EQ(user->getTimeWaittingQuest("nova_1"), 222);
    user->saveTimeWaittingQuest("nova_1", 444);
    // A time for a quest that is not waiting is dropped rather than appended, and asking for it
    // later gives 0.
    user->saveTimeWaittingQuest("nova_9", 555);
    EXPECT_EQ(user->getTimeWaittingQuestList(), (Ints{111, 444}));
    EXPECT_EQ(user->getTimeWaittingQuest("nova_9"), 0);

    testing_support::LogCapture logs;
    NotificationRecorder rec({"ntf_add_quest"});
    // The start time of a quest is read from this clock when it is taken, so it is set just
    // before.
    clock->set(5000);
    // One call does the whole move: nova_1 leaves the waiting list with its time 444, joins the
    // doing list with start time 5000, and adds its three tasks to the doing tasks.
    user->addDoingQuest("nova_1");
    EXPECT_EQ(user->getDoingQuestList(), (Strings{"nova_1"}));
    EXPECT_EQ(user->getTimeStartDoingQuest("nova_1"), 5000);
    EXPECT_EQ(user->getDoingTaskList(), (Ints{101, 102, 103}));
    EXPECT_EQ(user->getCandoQuestList(), (Strings{"nova_2"}));
    EXPECT_EQ(user->getTimeWaittingQuestList(), (Ints{111}));
    EXPECT_EQ(rec.posts.size(), 1u);
    EXPECT_EQ(rec.posts[0].object, "nova_1");
    // Only the first task with a time (102, 30 s) schedules a reminder.
    EXPECT_TRUE(logs.contains("User::addDoingQuest: questID = 102, time = 30"));
    // The part after the slash is the delay in seconds, here task 102's 30. The number logged as
    // questID is that task's id.
    EXPECT_EQ(host.notifications(), (Strings{"1/30"}));

    // The repeated call has to stop before its first side effect, otherwise tasks 101 to 103 would
    // be listed twice and a second reminder scheduled.
    user->addDoingQuest("nova_1");  // already doing: nothing at all
    EXPECT_EQ(user->getDoingQuestList().size(), 1u);
    EXPECT_EQ(user->getDoingTaskList().size(), 3u);
    EXPECT_EQ(rec.posts.size(), 1u);
    EXPECT_EQ(host.notifications().size(), 1u);
}

// The doing quests and their start times are also matched by index. With 1000, 1001 and 1002
// stored, finishing nova_2 must remove 1001 from the middle, not just shorten the list.
TEST_F(UserModelTest, DoneAndCallNowQuestsKeepStartTimesAligned) {
    const Strings keys{"nova_1", "nova_2", "nova_158"};
    for (size_t i = 0; i < keys.size(); ++i) {
        clock->set(1000 + static_cast<int>(i));
        user->addDoingQuest(keys[i]);
    }
    NotificationRecorder rec({"ntf_task_done", "ntf_call_now"});
    // Calling a quest now keeps it in the doing list and overwrites its start time with -1, so -1
    // is a state and not a time to calculate with.
    user->addCallNowQuest("nova_158");
    user->addCallNowQuest("brisa_4");  // not doing: nothing
    user->addDoneQuest("nova_2");
    EXPECT_EQ(user->getDoingQuestList(), (Strings{"nova_1", "nova_158"}));
    EXPECT_EQ(user->getTimeStartingDoingQuestList(), (Ints{1000, -1}));
    EXPECT_EQ(user->getTimeStartDoingQuest("nova_158"), -1);

    // Never taken: still recorded and announced; a second time posts nothing.
    user->addDoneQuest("elsin_3");
    user->addDoneQuest("elsin_3");
    EXPECT_EQ(user->getDoneQuestList(), (Strings{"nova_2", "elsin_3"}));
    // Finished quests are announced as "ntf_task_done", while finished tasks use "ntf_done_quest",
    // as the next test shows; observers have to subscribe by these strings and not by their
    // meaning.
    ASSERT_EQ(rec.posts.size(), 3u);
    EXPECT_EQ(rec.posts[0].name, "ntf_call_now");
    EXPECT_EQ(rec.posts[0].object, "nova_158");
    EXPECT_EQ(rec.posts[1].object, "nova_2");
    EXPECT_EQ(rec.posts[2].object, "elsin_3");
    EXPECT_TRUE(user->isDoneQuest("elsin_3"));
    EXPECT_FALSE(user->isDoingQuest("nova_2"));
}

TEST_F(UserModelTest, DoneTasksDialogsAndItems) {
    user->addDoingQuest("nova_1");
    NotificationRecorder rec({"ntf_done_quest", "ntf_buy_item"});
    user->addDoneTask(102);
    // Puts 102 back twice to show how much one call removes: just the first match goes, leaving
    // 101, 103, 102.
    user->setDoingTaskList({101, 102, 103, 102});
    user->addDoneTask(102);  // already done: no post, still leaves the doing list once
    EXPECT_EQ(user->getDoingTaskList(), (Ints{101, 103, 102}));
    EXPECT_EQ(user->getDoneTaskList(), (Ints{102}));
    // Items and dialogs behave as sets: the second add changes nothing, and the second purchase is
    // not announced either.
    user->addItem(7);
    user->addItem(7);
    user->addDoneDialog(3);
    user->addDoneDialog(3);
    EXPECT_EQ(user->getItemList(), (Ints{7}));
    EXPECT_TRUE(user->isBoughtItem(7));
    EXPECT_EQ(user->getDoneDialogList(), (Ints{3}));
    ASSERT_EQ(rec.posts.size(), 2u);
    EXPECT_EQ(rec.posts[0].name, "ntf_done_quest");
    EXPECT_EQ(rec.posts[0].object, "102");
    EXPECT_EQ(rec.posts[1].object, "7");

    // Replacing the done quests marks their tasks done, without duplicates.
    user->setDoneTaskList({101});
    // Tasks are looked up per quest: nova_1 brings 101 to 103 and nova_158 brings 1581. corvel_99
    // contributes no task.
    user->setDoneQuestList({"nova_1", "nova_158", "corvel_99"});
    EXPECT_EQ(user->getDoneTaskList(), (Ints{101, 102, 103, 1581}));
}

// The list runs from fewest to most fans, and a newcomer goes behind those with an equal count.
// Ids 1, 3 and 6 with 500 fans keep that arrival order between the 100s and the 900.
TEST_F(UserModelTest, NpcListStaysSortedAndStableAndFriendsLeaveStrangers) {
    auto npc = [](int id, int fan) {
        NPCFriendData n;
        n.id = id;
        n.fan = fan;
        return n;
    };
    user->reset();  // without the generated roster
    // The friends are set before the NPCs arrive, because adding an NPC decides whether it also
    // goes to the strangers.
    user->setNPCfriends({3});
    for (auto [id, fan] : {std::pair{1, 500}, {2, 100}, {3, 500}, {4, 900}, {5, 100}, {6, 500}})
        user->addNPCData(npc(id, fan));
    Ints order;
    for (const auto& n : user->getNPCList()) order.push_back(n.id);
    EXPECT_EQ(order, (Ints{2, 5, 1, 3, 6, 4}));
    EXPECT_EQ(user->getStrangerNPCs(), (Ints{1, 2, 4, 5, 6}));

    NotificationRecorder rec({"ntf_add_friend"});
    // Making a friend moves the id from the strangers to the friends; the second call finds it
    // there and posts nothing.
    user->addNPCfriend(4);
    user->addNPCfriend(4);
    EXPECT_EQ(user->getNPCfriends(), (Ints{3, 4}));
    EXPECT_EQ(user->getStrangerNPCs(), (Ints{1, 2, 5, 6}));
    ASSERT_EQ(rec.posts.size(), 1u);
    EXPECT_EQ(rec.posts[0].object, "4");
    EXPECT_TRUE(user->isMadeFriends(4));
}

// addNPCDataList must be interchangeable with repeated addNPCData calls, including the order among
// equal fan counts. A sort that is not stable, or one that places new entries before equal older
// ones, would show up here.
TEST_F(UserModelTest, TheBulkRosterFormMatchesOneInsertionAfterAnother) {
    std::vector<NPCFriendData> seeds, roster;
    for (int id = 1; id < 60; ++id) {
        NPCFriendData n;
        n.id = id;
        // The remainder gives seven values, so the counts run from 0 to 600: id 1 gets 37 % 7 *
        // 100 = 200 and id 4 gets 148 % 7 * 100 = 100.
        n.fan = (id * 37) % 7 * 100;  // many equal counts, arriving out of order
        (id < 8 ? seeds : roster).push_back(n);
    }
    // Starts from a reset player each time and adds the seeds singly in both modes, so the bulk
    // form has to merge into a list that already has entries.
    auto build = [&](bool bulk) {
        user->reset();
        // Friend 3 is among the seeds and friend 20 in the roster, so both ways of adding have to
        // keep friends out of the strangers.
        user->setNPCfriends({3, 20});
        for (const auto& n : seeds) user->addNPCData(n);
        if (bulk) user->addNPCDataList(roster);
        else
            for (const auto& n : roster) user->addNPCData(n);
        Ints order;
        for (const auto& n : user->getNPCList()) order.push_back(n.id);
        return std::pair{order, user->getStrangerNPCs()};
    };
    const auto oneByOne = build(false);
    const auto bulk = build(true);
    EXPECT_EQ(bulk.first, oneByOne.first);
    EXPECT_EQ(bulk.second, oneByOne.second);
    // 59 NPCs less the two friends.
    EXPECT_EQ(bulk.second.size(), 57u);
}

// Each level above the first adds a tenth of the base experience and money, and 5 stars. At level
// 4 that is 50 + 3 * 5 = 65, 100 + 3 * 10 = 130 and 10 + 3 * 5 = 25.
TEST_F(UserModelTest, ProjectRewardsAndStarsGrowWithLevel) {
    struct Case {
        int level, exp, money, stars;
    };
    // Project 5: b_exp 50, b_money 100, r_star 10.
    for (const Case& c : {Case{1, 50, 100, 10}, Case{4, 65, 130, 25}, Case{10, 95, 190, 55}}) {
        user->setLv(c.level, false);
        clock->set(9000);
        user->addProject(5, 42);
        const DoingProjectData p = user->getDoingProject(5);
        EXPECT_EQ(p.b_exp, c.exp) << "level " << c.level;
        EXPECT_EQ(p.b_money, c.money) << "level " << c.level;
        EXPECT_EQ(p.required_star, c.stars) << "level " << c.level;
        EXPECT_EQ(p.current_star, 0);
        EXPECT_EQ(p.quest_task, 42);
        // -1 means that no friend has been invited yet, unlike the 0 in the record returned for an
        // unknown project.
        EXPECT_EQ(p.friend_, -1);
        EXPECT_EQ(p.scene_id, 3);
        EXPECT_EQ(p.time, 14400);
        EXPECT_EQ(p.time_start, 9000);
        EXPECT_TRUE(p.invite);
        // Needed before the next row: addProject ignores a project that is already being done, so
        // the old level's rewards would stay.
        user->removeProject(5);
    }
    EXPECT_EQ(host.notifications(), (Strings{"1/14400", "1/14400", "1/14400"}));
    // Each removal also withdraws the pending reminder, which would otherwise announce a project
    // that is gone.
    EXPECT_EQ(host.count("removeNotification"), 3u);
}

TEST_F(UserModelTest, ProjectsOfferAtMostFiveDistinctOrdinaryTasks) {
    for (int round = 0; round < 20; ++round) {
        // Seeding per round makes the random draw repeatable while still trying twenty different
        // selections.
        srand48(round);
        // Empties the list so that the projects of the previous round do not make addProject
        // return early.
        user->setDoingProjects({});
        user->addProject(5, -1);  // eight ordinary tasks, one special
        user->addProject(6, -1);  // three ordinary tasks
        user->addProject(6, -1);  // already doing: nothing
        ASSERT_EQ(user->getDoingProjectList().size(), 2u);
        const DoingProjectData five = user->getDoingProject(5);
        const std::set<int> picked(five.doing_task_id.begin(), five.doing_task_id.end());
        EXPECT_EQ(five.doing_task_id.size(), 5u);
        // The set drops duplicates, so its size matching the vector's proves that no task was
        // drawn twice.
        EXPECT_EQ(picked.size(), 5u);
        EXPECT_EQ(picked.count(509), 0u) << "the special task is never drawn";
        EXPECT_TRUE(std::all_of(picked.begin(), picked.end(), [](int id) { return id >= 501 && id <= 508; }));
        // Progress is matched to the task ids by index, so it needs one zero for each of the five.
        EXPECT_EQ(five.doing_task_progress, Ints(5, 0));
        Ints six = user->getDoingProject(6).doing_task_id;
        // With only three ordinary tasks all are taken, but in random order; sorting leaves just
        // the selection to compare.
        std::sort(six.begin(), six.end());
        EXPECT_EQ(six, (Ints{601, 602, 603}));
    }
    // Project 6 has no time: no reminder for it.
    EXPECT_EQ(host.notifications(), Strings(20, "1/14400"));
}

// Finishing a project's last task normally draws a new set and announces it. Project 23 is the
// exception: it ends with an empty task list and no post.
TEST_F(UserModelTest, FinishingTheLastTaskRefillsEveryProjectButTwentyThree) {
    user->addProject(23, -1);
    user->addProject(6, -1);
    NotificationRecorder rec({"ntf_update_new_project_task"});
    for (int id : user->getDoingProject(23).doing_task_id) user->finishProjectTask(id);
    EXPECT_TRUE(user->getDoingProject(23).doing_task_id.empty());
    EXPECT_EQ(rec.posts.size(), 0u);

    // A copy, because finishing tasks changes the stored list while the test still needs the
    // original ids.
    const Ints six = user->getDoingProject(6).doing_task_id;
    user->finishProjectTask(six[0]);
    user->finishProjectTask(six[1]);
    EXPECT_EQ(user->getDoingProject(6).doing_task_id, (Ints{six[2]}));
    // The refill happens inside this call, so the list goes from one task straight to three new
    // ones with progress 0, and observers hear of it once.
    user->finishProjectTask(six[2]);
    EXPECT_EQ(rec.posts.size(), 1u);
    EXPECT_EQ(user->getDoingProject(6).doing_task_id.size(), 3u);
    EXPECT_EQ(user->getDoingProject(6).doing_task_progress, Ints(3, 0));
    user->finishProjectTask(999);  // in no project: nothing
    EXPECT_EQ(user->getDoingProject(6).doing_task_id.size(), 3u);
}

TEST_F(UserModelTest, TaskProgressFriendsAndStars) {
    // Built by hand so that the ids, the duplicate 501 and the starting progress are fixed instead
    // of drawn.
    DoingProjectData p;
    p.id = 5;
    p.required_star = 4;
    p.doing_task_id = {501, 502, 501};
    p.doing_task_progress = {0, 1, 2};
    user->setDoingProjects({p});
    // The amount is added to every entry with this id: 0 + 3 = 3 in the first place and 2 + 3 = 5
    // in the third.
    user->saveDoingProjectTask(5, 501, 3);
    // The amount is not applied to a task that has just been appended; it starts at 0 like a newly
    // drawn one.
    user->saveDoingProjectTask(5, 777, 3);  // not listed: appended with 0
    user->saveDoingProjectTask(9, 501, 3);  // no such project: nothing
    EXPECT_EQ(user->getDoingProject(5).doing_task_id, (Ints{501, 502, 501, 777}));
    EXPECT_EQ(user->getDoingProject(5).doing_task_progress, (Ints{3, 1, 5, 0}));

    // Inviting a friend unlocks the project's special task, 509, which the ordinary draw leaves
    // out. It is appended with progress 0 to keep the two lists the same length.
    user->saveFriendInDoingProject(5, 12);
    EXPECT_EQ(user->getDoingProject(5).friend_, 12);
    EXPECT_EQ(user->getDoingProject(5).doing_task_id.back(), 509);
    EXPECT_EQ(user->getDoingProject(5).doing_task_progress.back(), 0);
    user->addProject(6, -1);
    const Ints sixTasks = user->getDoingProject(6).doing_task_id;
    user->saveFriendInDoingProject(6, 13);  // no special task: only the friend changes
    EXPECT_EQ(user->getDoingProject(6).friend_, 13);
    EXPECT_EQ(user->getDoingProject(6).doing_task_id, sixTasks);

    NotificationRecorder rec({"ntf_collect_star", "activity"});
    user->setCurrentMusic("project.mp3");
    // 3 of the 4 required stars: the collection is announced, but the project goes on and its
    // music is kept.
    user->setStar(5, 3);
    EXPECT_EQ(rec.names(), (Strings{"ntf_collect_star"}));
    EXPECT_EQ(user->getCurrentMusic(), "project.mp3");
    // A value over the requirement is rejected, not cut down to 4, so the stored 3 remains.
    user->setStar(5, 5);  // above the requirement: nothing
    EXPECT_EQ(user->getDoingProject(5).current_star, 3);
    // Reaching the requirement exactly ends the project: after the star post comes an "activity"
    // post with the project id behind the colon, and the current music is cleared.
    user->setStar(5, 4);
    EXPECT_EQ(user->getDoingProject(5).current_star, 4);
    ASSERT_EQ(rec.posts.size(), 3u);
    EXPECT_EQ(rec.posts[2].name, "activity");
    EXPECT_EQ(rec.posts[2].object, "end_time_project:5");
    EXPECT_EQ(user->getCurrentMusic(), "");
}

// Failed lookups return placeholder records, and the mark differs by type: a missing project has
// id 0, a missing hidden reward has id -1. Callers must test for the right one.
TEST_F(UserModelTest, LookupsThatFindNothingAndHiddenRewards) {
    user->addProject(6, -1);
    EXPECT_TRUE(user->isDoingProject(6));
    EXPECT_TRUE(user->isDoingProjectFromScene(4));
    EXPECT_EQ(user->getDoingProjectFromScene(4).id, 6);
    const DoingProjectData none = user->getDoingProject(77);
    EXPECT_EQ(none.id, 0);
    EXPECT_EQ(none.friend_, 0);
    EXPECT_EQ(none.quest_task, 0);
    EXPECT_TRUE(none.doing_task_id.empty());
    EXPECT_EQ(user->getDoingProjectFromScene(99).id, 0);
    // Removing an unknown project must leave the host alone, since a removeNotification here could
    // withdraw another project's reminder.
    user->removeProject(77);
    EXPECT_EQ(host.count("removeNotification"), 0u);

    // The fixture ships two hidden rewards (scenes 2 and 3).
    EXPECT_TRUE(user->hasHiddenRewardInScene(3));
    EXPECT_FALSE(user->hasHiddenRewardInScene(4));
    user->saveTimeGetHiddenReward(2, 777);
    // An unknown reward is not created by saving a time for it; the lookup below still reports it
    // as missing.
    user->saveTimeGetHiddenReward(9, 888);
    EXPECT_EQ(user->getHiddenRewardData(2).time_get, 777);
    EXPECT_EQ(user->getHiddenRewardData(2).skin, "star");
    const HiddenRewardData missing = user->getHiddenRewardData(9);
    EXPECT_EQ(missing.id, -1);
    EXPECT_EQ(missing.time_get, 0);
    EXPECT_EQ(missing.skin, "");
}

}  // namespace
