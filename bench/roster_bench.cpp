// NPC roster costs: the first-launch generation of 800 NPCs into a file on
// disk (one transaction, commit included) and the warm-launch read of it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "systems/DataSystem.h"
#include "systems/ItemProvider.h"
#include "systems/User.h"

namespace {

// Times DataSystem generating and loading the NPC roster through a SQLite file in a per-process
// temporary folder. Each benchmark first fills the item catalogues, then builds a database of
// names for generateNPCTable to work on. Building, opening and closing the file stay outside the
// timed sections, so the figures cover the DataSystem call alone.
std::filesystem::path benchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("nova_roster_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

ItemData item(int id, const char* type, const char* path) {
    ItemData d;
    d.id = id;
    d.type = type;
    d.path = path;
    return d;
}

// Deletes an earlier file first, because CREATE TABLE fails when the tables already exist. The
// connection is returned open, and the caller must close it.
sqlite3* freshNameDb(const std::string& path) {
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql = "CREATE TABLE female_name (first TEXT, last TEXT); CREATE TABLE male_name (first TEXT, last TEXT);";
    for (int i = 0; i < 70; ++i) sql += "INSERT INTO female_name VALUES ('Lan" + std::to_string(i) + "', 'Nguyễn');";
    for (int i = 0; i < 30; ++i) sql += "INSERT INTO male_name VALUES ('Minh" + std::to_string(i) + "', 'Trần');";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return db;
}

void setUpCatalogues() {
    engine::setLogLevel(engine::LogLevel::Error);
    // The real skeletons answer the outfit rules' attachment lookups.
    engine::FileUtils::getInstance()->setSearchPaths({NOVA_ASSETS_DIR});
    // Ids are numbered separately in each list: HAIR is 2 here but 1 in the male list below.
    ItemProvider::getInstance()->setListItemData({item(1, "HEAD", "a"), item(2, "HAIR", "b"), item(3, "SHOES", "c"),
                                                  item(4, "COAT", "d"), item(5, "PANT", "e"), item(6, "DRESS", "f")});
    ItemProvider::getInstance()->setMaleListItemData({item(1, "HAIR", "a"), item(2, "COAT", "b"), item(3, "PANT", "c")});
}

void BM_RosterFirstLaunchGeneration(benchmark::State& state) {
    setUpCatalogues();
    std::string path = (benchDir() / "gen.db").string();
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass generates into a new file, as on a first launch. The previous connection is
        // closed by now, so the file can be replaced.
        sqlite3* db = freshNameDb(path);
        state.ResumeTiming();
        DataSystem::getInstance()->generateNPCTable(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
// The count is fixed because the library otherwise chooses it from timed work alone, and the
// paused setup could stretch the run far beyond that.
BENCHMARK(BM_RosterFirstLaunchGeneration)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RosterWarmLaunchRead(benchmark::State& state) {
    setUpCatalogues();
    std::string path = (benchDir() / "warm.db").string();
    sqlite3* db = freshNameDb(path);
    DataSystem::getInstance()->generateNPCTable(db);
    sqlite3_close(db);
    for (auto _ : state) {
        state.PauseTiming();
        // The file is kept between passes but User is reset, so a load does not start on top of
        // the previous one.
        User::getInstance()->reset();
        sqlite3_open(path.c_str(), &db);
        state.ResumeTiming();
        DataSystem::getInstance()->loadAllNPCTable(db);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RosterWarmLaunchRead)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
