// Progression: level-ups with their rewards, the level cap, the energy refill
// and the fan count's rank and rank rewards.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "support/LogCapture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/events/NotificationCenter.h"
#include "nodes/SignalNode.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"

namespace {

using user_test::NotificationRecorder;
using Strings = std::vector<std::string>;

// Tests share the single User instance; the fixture supplies the content tables, the host and the
// database path that the helpers below rely on.
class ProgressionTest : public user_test::PlayerFixture {
protected:
    User* user = User::getInstance();
    // Reads the queue in order without removing anything, so signals from earlier steps of the
    // same test are still counted in later checks.
    std::vector<SignalNode::Kind> signalKinds() {
        std::vector<SignalNode::Kind> kinds;
        for (const auto& node : SignalSystem::getInstance()->getQueue()) kinds.push_back(node->getKind());
        return kinds;
    }
    // Reads the database file instead of the User object, so a match proves that a save took
    // place. The value comes back as text, hence comparisons such as "3". The column name is
    // pasted straight into the SQL and must be a real column of player.
    std::string savedColumn(const std::string& column) {
        return query(userDbPath(), "SELECT " + column + " FROM player LIMIT 1");
    }
};

// setExp takes the new total inside the current level, not an amount to add. While the total
// covers the level's requirement it is reduced by it and the level rises: from level 1, 250 - 100
// = 150, then 150 - 120 = 30 at level 3. Rewards are settled after the climb, so both level-ups
// pay level 3's 5 / 300, giving 10 / 600.
TEST_F(ProgressionTest, ExperienceClimbsLevelsAndPaysTheFinalLevelOncePerLevelGained) {
    struct Case {
        int level, exp;         // start, then setExp(exp)
        int endLevel, endExp;
        int levelPosts;         // "ntf_update_level"
        int diamond, cash;      // gained
    };
    // Requirements: 100, 120, 200, 300, ...; rewards of level 2: 5 / 200, 3: 5 / 300, 9: 10 / 2500.
    const Case cases[] = {
        {1, 99, 1, 99, 0, 0, 0},
        {1, 100, 2, 0, 1, 5, 200},
        {1, 250, 3, 30, 2, 10, 600},  // two levels: the level-3 rewards twice
        {2, 119, 2, 119, 0, 0, 0},
        {8, 1499, 9, 799, 1, 10, 2500},
        {8, 1500, 10, 0, 2, 2 * 10, 2 * 3000},  // exactly enough for level 9 too
        {8, 1600, 10, 100, 2, 2 * 10, 2 * 3000},
    };
    // The rows run on the same player, so level, diamonds and cash are set again for each one;
    // starting from zero makes the balances equal to the gains.
    for (const Case& c : cases) {
        user->setLv(c.level, false);
        user->setDiamond(0, false);
        user->setCash(0, false);
        // Created only after setLv, which posts "ntf_update_level" even with a false flag and
        // would otherwise add one to the count.
        NotificationRecorder rec({"ntf_update_level", "ntf_update_exp"});
        user->setExp(c.exp, false);
        EXPECT_EQ(user->getLv(), c.endLevel) << "from level " << c.level << " with " << c.exp;
        EXPECT_EQ(user->getExp(), c.endExp) << "from level " << c.level << " with " << c.exp;
        EXPECT_EQ(rec.count("ntf_update_level"), static_cast<size_t>(c.levelPosts));
        // Each step of the climb posts the experience once, and so does the step that finds too
        // little to go on: two levels give three posts, no level gives one. The false flag does
        // not silence them.
        EXPECT_EQ(rec.count("ntf_update_exp"), static_cast<size_t>(c.levelPosts + 1));
        EXPECT_EQ(user->getDiamond(), c.diamond) << "from level " << c.level << " with " << c.exp;
        EXPECT_EQ(user->getCash(), c.cash) << "from level " << c.level << " with " << c.exp;
    }
}

// Pins the order of one double level-up: climb, save, signal, rewards. Reordering these steps in
// setExp can leave the final state right and still break this test.
TEST_F(ProgressionTest, LevelUpRefillsEnergySavesAndSignalsInOrder) {
    // The recording backend keeps a list of the calls made to it, which is what callsOf reads
    // further down.
    engine::RecordingAudioBackend* audio = engine::AudioEngine::getInstance()->useRecordingBackend();
    user->setEnergy(5, false);
    NotificationRecorder rec({"ntf_update_level", "ntf_update_exp", "ntf_update_energy", "ntf_update_diamond",
                              "ntf_update_cash"});
    // What the file holds when the first level-up signal is shown: the save comes first.
    std::vector<std::string> savedAtSignal;
    // Records no names itself; it only serves as the observer under which the lambda is
    // registered. The lambda writes to savedAtSignal by reference, so that vector is declared
    // first and outlives it.
    NotificationRecorder signalWatch({});
    engine::NotificationCenter::getInstance()->addObserver(
        &signalWatch, "signal", [&](engine::Ref*) { savedAtSignal.push_back(savedColumn("level")); });
    user->setExp(250, false);
    EXPECT_EQ(signalKinds(), (std::vector<SignalNode::Kind>{SignalNode::Kind::LevelUp, SignalNode::Kind::LevelUp}));
    // A single entry although two signals are queued: "signal" was posted once, and by then the
    // file already held the final level 3 rather than 2.
    EXPECT_EQ(savedAtSignal, (Strings{"3"}));
    // The effect once per level gained, played once each.
    const auto effects = audio->callsOf("playEffect");
    ASSERT_EQ(effects.size(), 2u);
    for (const auto& e : effects) {
        EXPECT_EQ(e.name, "level up.mp3");
        EXPECT_FALSE(e.loop);
        EXPECT_FLOAT_EQ(e.pitch, 1.0f);
        EXPECT_FLOAT_EQ(e.pan, 0.0f);
        EXPECT_FLOAT_EQ(e.gain, 1.0f);
    }
    // The inner climb finishes first, then each level gained settles its rewards.
    EXPECT_EQ(rec.names(),
              (Strings{"ntf_update_exp", "ntf_update_level", "ntf_update_exp", "ntf_update_level", "ntf_update_exp",
                       "ntf_update_energy", "ntf_update_diamond", "ntf_update_cash", "ntf_update_diamond",
                       "ntf_update_cash"}));
    // The limit is the level plus 14, so 17 at level 3. The first settlement lifts 5 to 17 and the
    // second finds the energy full, which is why the list above has one energy post but two of
    // diamonds and cash.
    EXPECT_EQ(user->getEnergy(), 3 + 14);
    // The save reached the disk.
    EXPECT_EQ(savedColumn("level"), "3");
    EXPECT_EQ(savedColumn("exp"), "30");
    EXPECT_EQ(savedColumn("energy"), "17");

    user->setEnergy(40, false);  // above the limit: left alone by a level-up
    // Level 3 requires exactly 200, so this reaches level 4 with nothing left over. The limit
    // there is 18, and a refill that simply assigned it would cut the 40 down.
    user->setExp(200, false);
    EXPECT_EQ(user->getLv(), 4);
    EXPECT_EQ(user->getEnergy(), 40);
}

TEST_F(ProgressionTest, TheLastLevelRowCapsTheClimb) {
    // The table holds 1..15 and the loader appends 16..20 (20 requires 100000).
    EXPECT_EQ(user->getExpOnLevel(16), 30000);
    // -1 marks a level without a row, on either side of the table, and callers must treat it as
    // "no requirement" and not as a number to compare with.
    EXPECT_EQ(user->getExpOnLevel(21), -1);
    EXPECT_EQ(user->getExpOnLevel(0), -1);
    user->setLv(19, false);
    user->setCash(0, false);
    NotificationRecorder rec({"ntf_update_level"});
    // Level 19 takes 80000, leaving 500000. That is more than level 20's 100000, but with no row
    // for 21 the climb stops there.
    user->setExp(80000 + 500000, false);
    EXPECT_EQ(user->getLv(), 20);
    EXPECT_EQ(user->getExp(), 500000);  // keeps accumulating inside the top level
    EXPECT_EQ(rec.count("ntf_update_level"), 1u);
    EXPECT_EQ(user->getCash(), 20000);
    user->setExp(user->getExp() + 100000, false);
    EXPECT_EQ(user->getLv(), 20);
    EXPECT_EQ(user->getExp(), 600000);
    EXPECT_EQ(rec.count("ntf_update_level"), 1u);

    // A level without a row has no requirement: nothing to climb, no endless loop.
    user->setLv(30, false);
    // The requirement here is -1, and 5 is greater than -1, so a bare comparison would keep
    // raising the level; the missing row has to be checked first.
    user->setExp(5, false);
    EXPECT_EQ(user->getLv(), 30);
    EXPECT_EQ(user->getExp(), 5);
}

// The percentage is on a scale of 0 to 100 and relates to the current level only: 50 of level 3's
// 200 gives 25.
TEST_F(ProgressionTest, ExperiencePercentOfTheLevel) {
    user->setLv(3, false);
    user->setExp(50, false);
    EXPECT_FLOAT_EQ(user->getExpPercent(), 25.0f);
    EXPECT_EQ(user->getLimitEnergy(), 17);
}

// Whole ticks of 300 seconds are added up to the limit, the level plus 14. With level 5, energy 10
// and 1000 seconds gone, 1000 / 300 gives 3 points. The reminder uses the amount missing before
// the refill: 19 - 10 = 9 points, so 9 * 300 = 2700 seconds.
TEST_F(ProgressionTest, EnergyRefillOnePointPer300Seconds) {
    struct Case {
        const char* what;
        // remembered is the missing amount at the last reminder. A new one is scheduled only when
        // more is missing than that, so 9 against 9 stays quiet; a full or overfull player sets it
        // back to 0.
        int level, energy, secondsAgo, remembered;
        int endEnergy;
        // When points are added the stored time becomes now itself; otherwise it is left as it
        // was, so 299 seconds keep counting towards the next point.
        bool lastTimeMoved;
        const char* reminder;  // "" for none
        int endRemembered;
    };
    const Case cases[] = {
        {"three ticks", 5, 10, 1000, 0, 13, true, "2/2700", 9},
        {"capped at the limit", 5, 17, 10000, 0, 19, true, "2/600", 2},
        {"under one tick", 5, 10, 299, 9, 10, false, "", 9},
        {"missing not above the remembered", 5, 10, 600, 9, 12, true, "", 9},
        {"full: time stays", 5, 19, 5000, 4, 19, false, "", 0},
        {"over the limit", 1, 40, 5000, 0, 40, false, "", 0},
    };
    for (const Case& c : cases) {
        const long long now = 2000000;
        user->setLv(c.level, false);
        user->setEnergy(c.energy, false);
        user->saveLastTimeGetEnergy(static_cast<int>(now - c.secondsAgo));
        // Host messages pile up over the loop, so they are cleared for each row to see only its
        // own reminder.
        host.messages.clear();
        int remembered = c.remembered;
        testing_support::LogCapture logs;
        // The second argument is both input and output, hence the local copy of the const row's
        // value.
        user->refillEnergy(now, remembered);
        EXPECT_EQ(user->getEnergy(), c.endEnergy) << c.what;
        EXPECT_EQ(user->getLastTimeGetEnergy(), c.lastTimeMoved ? now : now - c.secondsAgo) << c.what;
        EXPECT_EQ(host.notifications(), std::string(c.reminder).empty() ? Strings{} : Strings{c.reminder}) << c.what;
        EXPECT_EQ(remembered, c.endRemembered) << c.what;
        if (*c.reminder) {
            EXPECT_TRUE(logs.contains("+++++++++++++++++++setNotification - TimeToWaitForFullEnergy: time = ")) << c.what;
        }
    }
}

// The rank is one more than the number of NPCs with strictly more fans. 5500 has 6000 and 7000
// above it and ranks 3; 6000 ties with one NPC and has only 7000 above, so it ranks 2. Rank level
// boundaries include their upper end: 1000 is still level 1, 1001 is level 2. Negative counts are
// stored as 0.
TEST_F(ProgressionTest, FansSetRankAgainstTheNpcListAndRankLevelByBoundaries) {
    user->reset();  // without the generated roster
    for (auto [id, fan] : {std::pair{1, 50}, {2, 5000}, {3, 6000}, {4, 7000}})
        user->addNPCData([&] {
            NPCFriendData n;
            n.id = id;
            n.fan = fan;
            return n;
        }());
    struct Case {
        int value, fans, rank, rankLv;
    };
    const Case cases[] = {{8000, 8000, 1, 2}, {5500, 5500, 3, 2},   {4000, 4000, 4, 2}, {6000, 6000, 2, 2},
                          {1000, 1000, 4, 1}, {1001, 1001, 4, 2},   {-20, 0, 5, 1},     {10000000, 10000000, 1, 5},
                          {10000001, 10000001, 1, 6}};
    for (const Case& c : cases) {
        user->setNoFan(c.value, false);
        EXPECT_EQ(user->getNoFan(), c.fans) << c.value;
        EXPECT_EQ(user->getRank(), c.rank) << c.value;
        EXPECT_EQ(user->getRankLv(), c.rankLv) << c.value;
    }
    // The rows climb to rank level 6, yet with the flag false no signal is queued for it.
    EXPECT_TRUE(signalKinds().empty());
    EXPECT_EQ(user->getHighestRankLv(), 1) << "without notify no highest rank is recorded";
}

TEST_F(ProgressionTest, ANewHighestRankPaysOnceSavesAndPostsTheCount) {
    user->setDiamond(0, false);
    // Puts the rank level at 1 before the recorder exists, so the posts counted below belong to
    // the jump alone.
    user->setNoFan(500, true);
    NotificationRecorder rec({"ntf_update_fan", "ntf_update_rank_lv", "ntf_update_diamond"});
    user->setNoFan(20000, true);  // level 1 -> 3: pays level 3's 10 only
    EXPECT_EQ(user->getRankLv(), 3);
    EXPECT_EQ(user->getHighestRankLv(), 3);
    EXPECT_EQ(user->getDiamond(), 10);
    EXPECT_EQ(signalKinds(), (std::vector<SignalNode::Kind>{SignalNode::Kind::RankUp}));
    // The fan post carries the new count as text, while the rank level post carries nothing and
    // its receivers have to ask User for the value.
    ASSERT_EQ(rec.posts.size(), 3u);
    EXPECT_EQ(rec.posts[0].name, "ntf_update_fan");
    EXPECT_EQ(rec.posts[0].object, "20000");
    EXPECT_EQ(rec.posts[1].name, "ntf_update_rank_lv");
    EXPECT_EQ(rec.posts[1].object, "");
    EXPECT_EQ(savedColumn("highest_rank_lv"), "3");
    EXPECT_EQ(savedColumn("fan"), "20000");
    EXPECT_EQ(savedColumn("diamond"), "10");

    // The current rank level follows the fan count down, but the highest one stays. Rewards are
    // decided by the highest, which stops a player from being paid again by dropping and climbing.
    user->setNoFan(500, true);
    EXPECT_EQ(user->getRankLv(), 1);
    EXPECT_EQ(user->getHighestRankLv(), 3);
    // 999 is a marker kept in memory only: had the next setNoFan saved the player, the cash column
    // would read 999.
    user->setCash(999, false);
    user->setNoFan(20000, true);  // back again: nothing paid, nothing saved
    EXPECT_EQ(user->getDiamond(), 10);
    EXPECT_NE(savedColumn("cash"), "999");
    EXPECT_EQ(signalKinds().size(), 1u);
    EXPECT_EQ(rec.count("ntf_update_diamond"), 1u);
    // Above 10000000 the rank level is 6, so 4 and 5 are skipped. One payment of 50 joins the
    // earlier 10.
    user->setNoFan(20000000, true);
    EXPECT_EQ(user->getDiamond(), 60);
}

}  // namespace
