// Player-state costs: one whole save (50 doing quests, 500 done quests, 2,000
// done tasks, 10 doing projects, 20 hidden rewards) into a real player database
// file, in one transaction and, for comparison, the same statements each
// committing on its own; and the rank recomputation of setNoFan against 800 NPCs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace {

namespace fs = std::filesystem;

// A writable folder holding a player database built from the shipped schema.
struct SaveSandbox {
    fs::path dir;
    std::string dbPath;

    SaveSandbox() {
        char pattern[] = "/tmp/nova_user_bench_XXXXXX";
        dir = mkdtemp(pattern);
        dbPath = (dir / DataSystem::USER_DB).string();
        std::ifstream in(std::string(NOVA_SOURCE_DIR) + "/assets/content/user_db/00_schema.sql");
        std::stringstream schema;
        schema << in.rdbuf();
        sqlite3* db = nullptr;
        sqlite3_open(dbPath.c_str(), &db);
        sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        fillPlayer();
    }
    ~SaveSandbox() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    static void fillPlayer() {
        User* user = User::getInstance();
        user->reset();
        user->setName("Nguyễn Thị Hằng", false);
        std::vector<std::string> doing, done;
        std::vector<int> starts, tasks;
        for (int i = 0; i < 50; ++i) {
            doing.push_back("nova_" + std::to_string(1000 + i));
            starts.push_back(1766000000 + i);
        }
        for (int i = 0; i < 500; ++i) done.push_back("brisa_" + std::to_string(i));
        for (int i = 0; i < 2000; ++i) tasks.push_back(100000 + i);
        user->setDoingQuestList(doing);
        user->setTimeStartDoingQuests(starts);
        user->setDoneTaskList(tasks);
        std::vector<DoingProjectData> projects;
        for (int i = 0; i < 10; ++i) {
            DoingProjectData p;
            p.id = i + 1;
            p.friend_ = -1;
            p.quest_task = -1;
            p.doing_task_id = {501, 502, 503, 504, 505};
            p.doing_task_progress = {0, 1, 2, 3, 4};
            projects.push_back(p);
        }
        user->setDoingProjects(projects);
        std::vector<HiddenRewardData> rewards;
        for (int i = 0; i < 20; ++i) {
            HiddenRewardData r;
            r.id = i + 1;
            r.skin = "gift_box";
            rewards.push_back(r);
        }
        user->setHiddenRewards(rewards);
        user->setDoneQuestList(done);  // no content loaded: no tasks to mark
    }
};

void BM_SaveStateUserData(benchmark::State& state) {
    SaveSandbox sandbox;
    for (auto _ : state) DataSystem::getInstance()->saveStateUserData();
}
BENCHMARK(BM_SaveStateUserData)->Unit(benchmark::kMillisecond);

// The same open, statements and close, every statement committing on its own.
void BM_SaveWithoutTransaction(benchmark::State& state) {
    SaveSandbox sandbox;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(sandbox.dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        benchmark::DoNotOptimize(DataSystem::getInstance()->writeUserState(db, false));
        sqlite3_close(db);
    }
}
BENCHMARK(BM_SaveWithoutTransaction)->Unit(benchmark::kMillisecond);

void BM_SetNoFanWith800Npcs(benchmark::State& state) {
    User* user = User::getInstance();
    user->reset();
    srand48(3);
    for (int id = 1; id <= 800; ++id) {
        NPCFriendData npc;
        npc.id = id;
        npc.fan = static_cast<int>(lrand48() % 20000000);
        user->addNPCData(npc);
    }
    int fans = 0;
    for (auto _ : state) {
        user->setNoFan(fans, false);
        benchmark::DoNotOptimize(user->getRank());
        fans = (fans + 7919) % 20000000;
    }
    user->reset();
}
BENCHMARK(BM_SetNoFanWith800Npcs);

}  // namespace

BENCHMARK_MAIN();
