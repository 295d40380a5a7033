// Rule-engine dispatch costs: an "interact" activity checked against 50 open
// tasks that none match, and one that completes a task, pays its quest's
// fans and raises the quest signal. Content and player databases are built
// from the shipped schemas into a temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"

namespace {

// Times how posted activities travel from the notification center to the rule systems. A shared
// Stage writes small databases, points the engine at them, loads them and starts the activity and
// signal systems; after that, post() is the only thing timed. User, DataSystem and the other
// singletons carry state from one benchmark to the next, so the completing benchmark rebuilds its
// lists on every pass. Both check the resulting state at the end and report an error if the
// expected rule path was not taken.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the whole script in one call, which stops at the first failing statement. A failure is
// logged and not returned, so the caller carries on with whatever was built.
void buildDatabase(const std::string& path, const std::string& sql) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        engine::logError("rules_bench: %s", error ? error : "SQL failed");
        // SQLite allocates the message, so it has to be released with sqlite3_free.
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

// 50 one-task quests nova_1..nova_50 ("interact" with "t<i>") and the quest
// nova_100 whose one task takes "interact" "goal".
class Stage {
public:
    Stage() {
        // On Linux /dev/shm is held in memory, which keeps disk speed out of the setup; /tmp is
        // the fallback.
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string templ = base + "/nova-rules-bench-XXXXXX";
        std::vector<char> pattern(templ.begin(), templ.end());
        // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a
        // null character, not the string's constant data.
        pattern.push_back(0);
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root + "/assets");
        std::filesystem::create_directories(root + "/data");
        const std::string src = NOVA_SOURCE_DIR;
        std::ostringstream content;
        // A single transaction around the inserts avoids a commit for each row.
        content << readFile(src + "/assets/content/DB_Nova/00_schema.sql") << "BEGIN;\n";
        for (int i = 1; i <= 50; ++i) {
            content << "INSERT INTO quest_nova VALUES (" << i << ", 'Q" << i
                    << "', 1, '', 10, 0, 5, 5, 0, 0, '', '', '');\n";
            // The task id is 1000 plus the quest number: i = 7 gives task 1007 of nova_7, with the
            // values t7 and u7.
            content << "INSERT INTO quest_task VALUES (" << 1000 + i << ", 'T', 'nova_" << i
                    << "', 'interact', 't" << i << ",u" << i << "', -1, 'FALSE', 0);\n";
        }
        content
            << "INSERT INTO quest_nova VALUES (100, 'Goal', 1, '', 10, 0, 5, 5, 0, 0, '', '', '');\n"
               "INSERT INTO quest_task VALUES (2000, 'G', 'nova_100', 'interact', 'goal', -1, 'FALSE', 0);\n"
               "COMMIT;\n";
        buildDatabase(root + "/assets/DB_Nova.db", content.str());
        buildDatabase(root + "/assets/user_db.db", readFile(src + "/assets/content/user_db/00_schema.sql") +
                                                       "INSERT INTO level VALUES (1, 1, 1000000);");
        buildDatabase(root + "/assets/npc_friend.db",
                      readFile(src + "/assets/content/npc_friend/00_schema.sql"));

        engine::setLogLevel(engine::LogLevel::Error);
        engine::Clock::install(std::make_shared<engine::ManualClock>());
        // The search and writable paths must be set before loadDB, so that it finds the databases
        // written above.
        engine::FileUtils::getInstance()->setSearchPaths({root + "/assets/"});
        engine::FileUtils::getInstance()->setWritablePath(root + "/data/");
        User::getInstance()->reset();
        DataSystem::getInstance()->clear();
        DataSystem::getInstance()->loadDB();
        ActivitySystem::getInstance()->run();
        SignalSystem::getInstance()->run();
        User* user = User::getInstance();
        user->setDoingQuestList({});
        user->setTimeStartDoingQuests({});
        user->setDoingTaskList({});
        user->setDoneTaskList({});
        // Starts from the emptied lists, so the fifty numbered quests are the ones added; nova_100
        // is left out.
        for (int i = 1; i <= 50; ++i) user->addDoingQuest("nova_" + std::to_string(i));
        engine::AutoreleasePool::getInstance().clear();
    }
    ~Stage() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the program.
        std::filesystem::remove_all(root, ec);
    }
    std::string root;
};

// Built on the first call and kept until exit. The library may call a benchmark function several
// times while it settles on an iteration count, and this way the databases are not rebuilt each
// time.
Stage& stage() {
    static Stage s;
    return s;
}

void post(const std::string& type, const std::string& value) {
    engine::NotificationCenter::getInstance()->postNotification("activity", Activity::create(type, value));
}

void BM_InteractNoMatchAmong50OpenTasks(benchmark::State& state) {
    stage();
    User* user = User::getInstance();
    size_t n = 0;
    for (auto _ : state) {
        post("interact", "nothing_here");
        // No frame loop runs here to empty the pool, so it is drained after every 4096 posts.
        // Doing it in batches also keeps the cost of pausing the timer off most passes.
        if (++n % 4096 == 0) {
            state.PauseTiming();
            engine::AutoreleasePool::getInstance().clear();
            state.ResumeTiming();
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    // A size other than 50 means that a post matched a task or that setup did not open them all;
    // either way the timing would not describe the no-match case.
    if (user->getDoingTaskList().size() != 50) state.SkipWithError("a task was completed");
}
BENCHMARK(BM_InteractNoMatchAmong50OpenTasks);

void BM_InteractCompletesTaskAndRaisesSignal(benchmark::State& state) {
    stage();
    User* user = User::getInstance();
    SignalSystem* signals = SignalSystem::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        // The goal quest open again behind the 50 others, nothing shown.
        user->setDoneTaskList({});
        user->setDoingQuestList({});
        user->setTimeStartDoingQuests({});
        std::vector<int> open;
        for (int i = 1; i <= 50; ++i) open.push_back(1000 + i);
        open.push_back(2000);
        user->setDoingTaskList(open);
        // Puts the fan count back to zero, so rewards do not add up over the passes.
        user->setNoFan(0, false);
        signals->clean();
        engine::AutoreleasePool::getInstance().clear();
        state.ResumeTiming();

        post("interact", "goal");
    }
    // Signals and done tasks are cleared at the start of every pass, so this sees the last pass
    // alone: one queued signal, however many iterations ran.
    if (signals->getQueueSize() != 1 || !user->isDoneTask(2000))
        state.SkipWithError("the goal task did not signal");
    signals->clean();
    engine::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_InteractCompletesTaskAndRaisesSignal);

}  // namespace

BENCHMARK_MAIN();
