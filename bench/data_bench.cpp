// Content load cost: DataSystem::loadDB() on a generated content set of 2,000
// tasks, 500 quests, 3,000 dialogues and 500 scene objects, beside a plain loop
// that only steps through every row of the same tables; the program prints the
// ratio at the end. Also the per-call cost of getQuestData and getDialogData.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace fs = std::filesystem;

namespace {

// These sizes tie together: ids and keys below are derived from them, four tasks go to a quest,
// and the lookups assume 100 quests per line.
constexpr int kQuests = 500;  // 100 in each of the five lines
constexpr int kTasks = 2000;
constexpr int kDialogs = 3000;
constexpr int kSceneObjects = 500;

// Paths of the temporary tree; assets and data end in a slash, so file names are simply appended.
struct ContentSet {
    std::string root, assets, data;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// sqlite3_exec runs all statements in the text, so a whole schema file can go through one call. An
// error ends the program, because timings on a partial content set would mean nothing.
void run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "data_bench: %s\n", error ? error : "?");
        std::exit(1);
    }
}

// Starts from a new file and leaves a transaction open, which spares a disk sync per inserted row.
// The caller must run COMMIT before closing, or SQLite rolls everything back.
sqlite3* createDb(const std::string& path, const char* schemaFolder) {
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    run(db, readFile(std::string(NOVA_SOURCE_DIR) + "/assets/content/" + schemaFolder + "/00_schema.sql"));
    run(db, "BEGIN");
    return db;
}

// Inserts rows through one prepared statement with `columns` bound texts.
template <class Fill>
void insertRows(sqlite3* db, const std::string& sql, int rows, Fill&& fill) {
    // Parsing the statement once and reusing it for each row keeps the setup quick; fill(i)
    // supplies the values of row i in the order of the placeholders.
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    for (int i = 0; i < rows; ++i) {
        std::vector<std::string> values = fill(i);
        // SQLite numbers parameters from 1, hence c + 1. SQLITE_TRANSIENT makes it copy the text,
        // which is needed because `values` is gone after this pass.
        for (size_t c = 0; c < values.size(); ++c)
            sqlite3_bind_text(stmt, static_cast<int>(c + 1), values[c].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(stmt);
        // A statement must be reset before it can be stepped again. Reset keeps the old bindings,
        // so fill has to return a value for each placeholder in every row.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

// Each name is both a table suffix and a key prefix: table "quest_nova" holds the quests "nova_1"
// to "nova_100". Another line would also need the literal 5s and tablesRead() changed.
const char* kLines[] = {"nova", "brisa", "corvel", "dovra", "elsin"};

// The lambda runs on the first call only, so the benchmarks share one content set. It also points
// FileUtils at that set, which is why each benchmark calls this before touching DataSystem.
ContentSet& contentSet() {
    static ContentSet set = [] {
        ContentSet s;
        // mkdtemp writes the unique name into its argument, so this must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/nova_data_bench_XXXXXX";
        s.root = mkdtemp(pattern);
        s.assets = s.root + "/assets/";
        s.data = s.root + "/data/";
        fs::create_directories(s.assets);
        fs::create_directories(s.data);

        sqlite3* db = createDb(s.assets + "DB_Nova.db", "DB_Nova");
        for (int line = 0; line < 5; ++line) {
            insertRows(db,
                       std::string("INSERT INTO quest_") + kLines[line] +
                           " (id, title, npc_id, type, b_fan, time, b_exp, b_money, b_gem, b_energy, next,"
                           " require_quest, require_conversation) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                       kQuests / 5, [line](int i) {
                           // Rows count from 0 and ids from 1, so the quests form a chain: i = 4
                           // is quest 5, which requires nova_4 and leads on to nova_6.
                           std::string key = std::string(kLines[line]) + "_";
                           return std::vector<std::string>{
                               std::to_string(i + 1), "Nhiệm vụ số " + std::to_string(i + 1) + " của tuyến",
                               std::to_string(i % 40), "main", std::to_string(10 * i), "0", std::to_string(50 + i),
                               std::to_string(100 + i), i % 10 == 0 ? "2" : "0", "5", key + std::to_string(i + 2),
                               i ? key + std::to_string(i) : "", i % 7 == 0 ? std::to_string(i * 3) : ""};
                       });
        }
        insertRows(db,
                   "INSERT INTO quest_task (id, title, quest_id, activity, target_activity, duration, can_callnow,"
                   " time) VALUES (?,?,?,?,?,?,?,?)",
                   kTasks, [](int i) {
                       int quest = i / 4;  // four tasks per quest
                       std::string key = std::string(kLines[quest % 5]) + "_" + std::to_string(quest / 5 + 1);
                       return std::vector<std::string>{std::to_string(i + 1), "Đi gặp người quen ở quán cà phê",
                                                       key, i % 2 ? "talk" : "move", std::to_string(i % 30) + ",3",
                                                       "60", i % 3 ? "FALSE" : "TRUE", "120"};
                   });
        // Cycling through the conditions by i % 6 spreads them evenly: 500 dialogues get each one,
        // including the empty one.
        static const char* kConditions[] = {"", "continue_story", "make_friends", "follow_quest_task", "get_quest",
                                            "do_quest_task"};
        insertRows(db,
                   "INSERT INTO conversation (id, npc_id, scene_id, project_id, content, auto, mobile, condition,"
                   " target_condition, audio, textAnswer1, nextAnswer1, activity1, target1, textAnswer2,"
                   " nextAnswer2, activity2, target2, textAnswer3, nextAnswer3, activity3, target3)"
                   " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                   kDialogs, [](int i) {
                       return std::vector<std::string>{
                           std::to_string(i + 1), std::to_string(i % 40), std::to_string(i % 8), "0",
                           "Chào XXX! Hôm nay trời đẹp quá, bạn có muốn đi dạo phố với mình không?",
                           i % 5 ? "FALSE" : "TRUE", i % 9 ? "FALSE" : "TRUE", kConditions[i % 6],
                           std::to_string(i % 50), "", "Có chứ, đi thôi!", std::to_string(i + 2), "talk,give_quest",
                           "npc_3,nova_1", "Để lần sau nhé.", "-1", "", "", "Mình bận mất rồi.", "-1", "", ""};
                   });
        insertRows(db,
                   "INSERT INTO ui (id, \"group\", activity, target_activity, enable_by_do, enable_by_done,"
                   " disable_by_do, disable_by_done, always_enable, r_money) VALUES (?,?,?,?,?,?,?,?,?,?)",
                   kSceneObjects, [](int i) {
                       // The fourth value always names a group from 1 to 8, while the row's own
                       // group runs from 0 to 7. Every fourth row has always_enable set to "1".
                       return std::vector<std::string>{std::to_string(i + 1), std::to_string(i % 8), "move",
                                                       std::to_string(i % 8 + 1), std::to_string(i) + ",12",
                                                       "3,4,5", "", "", i % 4 ? "0" : "1", "0"};
                   });
        insertRows(db, "INSERT INTO npc (id, name, note, file, skin, atlas) VALUES (?,?,?,?,?,?)", 40, [](int i) {
            return std::vector<std::string>{std::to_string(i + 1), "Nhân vật", "", "npc/npc_" + std::to_string(i),
                                            "", "npc/npc_" + std::to_string(i)};
        });
        insertRows(db,
                   "INSERT INTO item (id, name, type, path, type_value, value, color, icon, fan, level_unlock)"
                   " VALUES (?,?,?,?,?,?,?,?,?,?)",
                   70, [](int i) {
                       return std::vector<std::string>{std::to_string(i + 1), "Váy", "DRESS", "dress_" + std::to_string(i),
                                                       "2", "300", "", "thumb/dress.png", "5", "1"};
                   });
        run(db, "COMMIT");
        sqlite3_close(db);

        db = createDb(s.assets + "user_db.db", "user_db");
        // Levels 1 to 15 need 100 to 1500 experience, in steps of 100.
        insertRows(db, "INSERT INTO level (id, level, reqExp) VALUES (?,?,?)", 15, [](int i) {
            return std::vector<std::string>{std::to_string(i + 1), std::to_string(i + 1), std::to_string(100 * (i + 1))};
        });
        run(db, "COMMIT");
        sqlite3_close(db);

        // A roster from an earlier launch, so every load reads it (no generation).
        db = createDb(s.assets + "npc_friend.db", "npc_friend");
        run(db,
            "CREATE TABLE npc_all (id INT, name TEXT, job TEXT, hair_color TEXT, skin_color TEXT, fan INT,"
            " slot TEXT, attachment TEXT, sex INT)");
        // Fans run from 800 down to 1, the reverse of the ascending order in which User keeps its
        // NPC list. The INT columns turn the bound texts into integers on insertion.
        insertRows(db, "INSERT INTO npc_all VALUES (?,?,?,?,?,?,?,?,?)", 800, [](int i) {
            return std::vector<std::string>{std::to_string(i + 1), "Lan Anh", "nojob", "20, 10, 5", "250, 220, 200",
                                            std::to_string(800 - i), "hair,shoe_l,shoe_r, dress",
                                            "hair_1,shoe_1,shoe_1, dress_1", std::to_string(i % 2)};
        });
        run(db, "COMMIT");
        sqlite3_close(db);

        // Both paths must be set before the first loadDB(): content is found in assets, and files
        // written by the game go to data, so nothing outside the temporary tree is used.
        engine::FileUtils::getInstance()->setSearchPaths({s.assets});
        engine::FileUtils::getInstance()->setWritablePath(s.data);
        // Keeps lower-level log lines from adding output cost to the timed loads.
        engine::setLogLevel(engine::LogLevel::Error);
        return s;
    }();
    return set;
}

// Every table loadDB reads, by database file.
const std::map<std::string, std::vector<std::string>>& tablesRead() {
    static const std::map<std::string, std::vector<std::string>> tables = {
        {"user_db.db", {"level", "player", "hidden_reward", "doing_project"}},
        {"DB_Nova.db",
         {"quest_nova", "quest_brisa", "quest_corvel", "quest_dovra", "quest_elsin", "conversation", "quest_task", "ui",
          "npc", "item", "item_male"}},
        {"npc_friend.db", {"npc_all"}},
    };
    return tables;
}

// Filled by RatioReporter while the benchmarks run and read by main() afterwards.
std::map<std::string, double> g_seconds;  // mean real time per iteration, by benchmark

void BM_LoadDB(benchmark::State& state) {
    contentSet();
    // This untimed call keeps the one-off file copying out of the measurement.
    DataSystem::getInstance()->loadDB();  // first launch: the player and NPC files are copied
    for (auto _ : state) {
        // A launch starts from nothing: freeing the previous run's records is not part of it.
        state.PauseTiming();
        // Both singletons are emptied, since a load fills the player's state as well as the
        // content tables.
        User::getInstance()->reset();
        DataSystem::getInstance()->clear();
        state.ResumeTiming();
        DataSystem::getInstance()->loadDB();
    }
    benchmark::DoNotOptimize(DataSystem::getInstance()->getAllTasks().size());
    // A wrong task count marks the run as failed. RatioReporter skips failed runs, so a load that
    // found no content can't enter the ratio.
    if (DataSystem::getInstance()->getAllTasks().size() != kTasks) state.SkipWithError("content not loaded");
}
// Each repetition is reported as a run of its own, which gives the reporter five times to pick the
// fastest from.
BENCHMARK(BM_LoadDB)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The plain read of the same rows: open, step every row of every table, close.
void rawRead(benchmark::State& state, bool readColumns) {
    // contentSet() leaves the data folder empty, so the files opened here exist only after
    // loadDB() has run. BM_LoadDB is registered first and so runs first by default.
    const ContentSet& s = contentSet();
    long rows = 0;
    for (auto _ : state) {
        for (const auto& file : tablesRead()) {
            // Opening and closing happen inside the timed loop, because loadDB() has to open its
            // databases as well.
            sqlite3* db = nullptr;
            sqlite3_open_v2((s.data + file.first).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
            for (const std::string& table : file.second) {
                sqlite3_stmt* stmt = nullptr;
                sqlite3_prepare_v2(db, ("SELECT * FROM " + table).c_str(), -1, &stmt, nullptr);
                const int columns = sqlite3_column_count(stmt);
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    ++rows;
                    // Asking for the text makes SQLite decode each column, and convert numbers to
                    // text. DoNotOptimize keeps the otherwise unused result from being dropped.
                    if (readColumns)
                        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                }
                sqlite3_finalize(stmt);
            }
            sqlite3_close(db);
        }
    }
    benchmark::DoNotOptimize(rows);
}

void BM_RawStepRows(benchmark::State& state) { rawRead(state, false); }
BENCHMARK(BM_RawStepRows)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_RawStepRowsAndColumnText(benchmark::State& state) { rawRead(state, true); }
BENCHMARK(BM_RawStepRowsAndColumnText)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_GetQuestData(benchmark::State& state) {
    contentSet();
    // Loads the content only if no earlier benchmark did, so this one also works when run alone
    // through a filter.
    if (DataSystem::getInstance()->getAllTasks().empty()) DataSystem::getInstance()->loadDB();
    std::vector<std::string> keys;
    // Builds the keys before timing so that string building isn't measured. Since 13 and 100 share
    // no factor, the 97 quest numbers all differ and stay within 1 to 100: i = 8 gives 104 % 100 +
    // 1 = 5, "dovra_5".
    for (int i = 0; i < 97; ++i) keys.push_back(std::string(kLines[i % 5]) + "_" + std::to_string(i * 13 % 100 + 1));
    size_t i = 0;
    for (auto _ : state) {
        // The record is taken by value, so the cost of handing out its strings and task list is
        // part of the figure.
        QuestData q = DataSystem::getInstance()->getQuestData(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(q.tasks.size());
    }
}
BENCHMARK(BM_GetQuestData);

void BM_GetDialogData(benchmark::State& state) {
    contentSet();
    if (DataSystem::getInstance()->getAllDialogs().empty()) DataSystem::getInstance()->loadDB();
    int i = 0;
    for (auto _ : state) {
        // A stride of 37 shares no factor with 3000, so lookups jump around the table instead of
        // walking it in order: i = 100 gives 3700 % 3000 + 1 = 701.
        NPCdialogData d = DataSystem::getInstance()->getDialogData(i++ * 37 % kDialogs + 1);
        benchmark::DoNotOptimize(d.answers.size());
    }
}
BENCHMARK(BM_GetDialogData);

// Console output as usual; the fastest repetition of each benchmark is kept
// for the ratio, which is the figure least disturbed by other work on the machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The base class still prints the usual table; the code after it only collects times.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median. Those
            // are skipped, as are failed runs and runs without iterations.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            // The adjusted time is in the benchmark's own unit, so it is divided by units per
            // second: 12 ms / 1000 = 0.012 s.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // function_name leaves out suffixes such as the repetition count, so it matches the
            // plain names main() looks up. emplace never overwrites, so a later repetition
            // replaces the stored time only if it is faster.
            auto [it, fresh] = g_seconds.emplace(run.run_name.function_name, seconds);
            if (!fresh && seconds < it->second) it->second = seconds;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto load = g_seconds.find("BM_LoadDB");
    for (const char* raw : {"BM_RawStepRows", "BM_RawStepRowsAndColumnText"}) {
        auto base = g_seconds.find(raw);
        // A filter on the command line can leave either time out; the line is then not printed.
        // The test for a positive base avoids a division by zero.
        if (load != g_seconds.end() && base != g_seconds.end() && base->second > 0)
            std::printf("loadDB / %s = %.2f (fastest runs: %.3f ms vs %.3f ms)\n", raw, load->second / base->second,
                        load->second * 1e3, base->second * 1e3);
    }
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload doesn't throw, so a failed cleanup leaves the exit code at 0.
    if (!contentSet().root.empty()) fs::remove_all(contentSet().root, ec);
    return 0;
}
