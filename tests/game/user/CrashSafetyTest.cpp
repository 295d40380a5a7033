// A save killed at a random moment leaves the player database intact and
// equal to one complete save: a child process saves in a loop and is killed
// with SIGKILL, fifty times, and each time the file is checked and read back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "PlayerFixture.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

// The state of save number k: every table and list depends on k, and the list
// lengths change from one save to the next, so rows of two saves cannot pass
// for one.
void applyState(int k) {
    User* user = User::getInstance();
    user->setCash(1000 + k, false);
    user->setExp(k % 90, false);
    user->setName("Người chơi " + std::to_string(k), false);
    Strings quests;
    Ints starts;
    for (int i = 0; i < k % 7 + 1; ++i) {
        quests.push_back("nova_" + std::to_string(k * 10 + i));
        starts.push_back(k * 100 + i);
    }
    user->setDoingQuestList(quests);
    user->setTimeStartDoingQuests(starts);
    Ints done;
    for (int i = 0; i < 300 + k % 50; ++i) done.push_back(k * 1000 + i);
    user->setDoneTaskList(done);
    std::vector<DoingProjectData> projects;
    for (int j = 0; j < k % 4 + 1; ++j) {
        DoingProjectData p;
        p.id = k * 10 + j;
        p.time_start = k;
        p.friend_ = -1;
        p.quest_task = -1;
        p.doing_task_id = {k, j};
        p.doing_task_progress = {j, k};
        projects.push_back(p);
    }
    user->setDoingProjects(projects);
    std::vector<HiddenRewardData> rewards;
    for (int j = 0; j < 20 + k % 3; ++j) {
        HiddenRewardData r;
        r.id = j;
        r.time_get = k;
        r.skin = "skin_" + std::to_string(k);
        rewards.push_back(r);
    }
    user->setHiddenRewards(rewards);
}

// Everything the saves above write, as one comparable value.
struct Snapshot {
    int cash = 0, exp = 0;
    std::string name;
    Strings quests;
    Ints starts, done;
    std::vector<Ints> projects;  // id, time_start, tasks..., progress...
    std::vector<std::string> rewards;

    static Snapshot take() {
        const User* user = User::getInstance();
        Snapshot s{user->getCash(), user->getExp(), user->getName(), user->getDoingQuestList(),
                   user->getTimeStartingDoingQuestList(), user->getDoneTaskList(), {}, {}};
        for (const auto& p : user->getDoingProjectList()) {
            Ints row{p.id, p.time_start, p.friend_, p.quest_task};
            row.insert(row.end(), p.doing_task_id.begin(), p.doing_task_id.end());
            row.insert(row.end(), p.doing_task_progress.begin(), p.doing_task_progress.end());
            s.projects.push_back(row);
        }
        for (const auto& r : user->getHiddenRewardList())
            s.rewards.push_back(std::to_string(r.id) + "/" + std::to_string(r.time_get) + "/" + r.skin);
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

class CrashSafetyTest : public user_test::PlayerFixture {};

TEST_F(CrashSafetyTest, AKilledSaveLeavesOneCompleteSave) {
    DataSystem* ds = DataSystem::getInstance();
    applyState(0);
    ds->saveStateUserData();
    std::mt19937 rng(20261222);
    int last = 0;
    int midSaveKills = 0;
    for (int round = 0; round < 50; ++round) {
        int pipe_[2];
        ASSERT_EQ(pipe(pipe_), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_[0]);
            for (int k = last + 1;; ++k) {
                applyState(k);
                if (write(pipe_[1], &k, sizeof k) != sizeof k) _exit(1);
                ds->saveStateUserData();
            }
        }
        close(pipe_[1]);
        int started = 0;
        ASSERT_EQ(read(pipe_[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));
        usleep(static_cast<useconds_t>(rng() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int reported = started;
        while (read(pipe_[0], &started, sizeof started) == static_cast<ssize_t>(sizeof started)) reported = started;
        close(pipe_[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        midSaveKills += std::filesystem::exists(userDbPath() + "-journal");

        // The launch path: a journal left by the killed save is rolled back, and the file passes the check.
        EXPECT_FALSE(ds->recoverUserDBIfDamaged(userDbPath())) << "round " << round;
        ASSERT_EQ(query(userDbPath(), "PRAGMA integrity_check"), "ok") << "round " << round;
        reloadPlayer();
        const Snapshot loaded = Snapshot::take();
        const int k = loaded.cash - 1000;
        ASSERT_GE(k, last) << "round " << round << ": a committed save was lost";
        ASSERT_LE(k, reported) << "round " << round;
        // Every table holds the rows of that one save.
        applyState(k);
        ASSERT_TRUE(loaded == Snapshot::take()) << "round " << round << ": save " << k << " came back mixed";
        last = k;
    }
    RecordProperty("mid_save_kills", midSaveKills);
}

}  // namespace
