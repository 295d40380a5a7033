/*
 * Builds three SQLite databases from schema and fixture scripts in a temporary directory, points
 * the engine's search and writable paths there and loads the result into the shared game systems
 * before each test. Set-up starts the systems first, then builds and loads; a reload repeats just
 * the building and loading. Tests then act by posting notifications and look at the recorder, the
 * audio log, the systems themselves or the saved database file.
 */
#include "RulesFixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"
#include "utils/Activity.h"

namespace rules_test {

namespace {

std::string readFile(const std::string& path) {
    // A path that cannot be opened gives an empty string, which then runs as a script with no
    // statements.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void execFile(sqlite3* db, const std::string& sql, const std::string& what) {
    char* error = nullptr;
    // sqlite3_exec stops at the first statement that fails and keeps the effect of those before
    // it. The failure is recorded without ending the test, so the remaining scripts still run and
    // report their own errors.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the free below, since the text is owned by SQLite's allocator.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        ADD_FAILURE() << "fixture SQL failed (" << what << "): " << message;
    }
}

void buildDatabase(const std::string& path, const std::vector<std::pair<std::string, std::string>>& scripts) {
    // A reload builds at the same path, so the old file must go or the scripts would run on top of
    // the previous case's rows.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    // Scripts run in the order given, so a later one can refer to or change the rows of an earlier
    // one.
    for (const auto& [what, sql] : scripts) execFile(db, sql, what);
    sqlite3_close(db);
}

const std::string kSource = NOVA_SOURCE_DIR;

}  // namespace

const std::vector<std::string>& ruleNotifications() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The recorder hears just these names: counting one that is not listed, such as
    // "activity", gives 0 whatever was posted. Add a name here before a test relies on its
    // absence.
    static const std::vector<std::string> names = {"ntf_open_dialog",
                                                   "ntf_close_dialog",
                                                   "ntf_open_phone",
                                                   "ntf_close_phone",
                                                   "ntf_on_signal",
                                                   "ntf_off_signal",
                                                   "ntf_on_switching_scene",
                                                   "ntf_off_switching_scene",
                                                   "signal",
                                                   "signal_done",
                                                   "ntf_update_level",
                                                   "ntf_update_exp",
                                                   "ntf_update_energy",
                                                   "ntf_update_cash",
                                                   "ntf_update_diamond",
                                                   "ntf_update_fan",
                                                   "ntf_update_rank_lv",
                                                   "ntf_add_friend",
                                                   "ntf_buy_item",
                                                   "ntf_add_quest",
                                                   "ntf_task_done",
                                                   "ntf_done_quest",
                                                   "ntf_call_now",
                                                   "ntf_collect_quest",
                                                   "ntf_receive_phone",
                                                   "progress_project_task",
                                                   "ntf_done_project_task",
                                                   "ntf_update_new_project_task",
                                                   "ntf_collect_star",
                                                   "ntf_collect_material",
                                                   "ntf_collect_hidden_reward",
                                                   "ntf_hide_gift_box",
                                                   "ntf_open_popup",
                                                   "ntf_close_popup"};
    return names;
}

void RulesTest::SetUp() {
    StageFixture::SetUp();
    // On a memory file system when there is one: the databases sync on every write.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string templ = base + "/nova-rules-XXXXXX";
    // mkdtemp writes the chosen name over the six X characters in place, so it needs a writable
    // buffer that ends in a zero byte.
    std::vector<char> pattern(templ.begin(), templ.end());
    pattern.push_back(0);
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern.data();
    std::filesystem::create_directories(_root + "/assets");
    // The built databases live in assets and the player's saved files in data, so a reload can
    // delete the saves without touching its sources.
    std::filesystem::create_directories(_root + "/data");
    // The fixture's player skeleton stands in for the drawn one.
    engine::FileUtils::getInstance()->setSearchPaths(
        {_root + "/assets/", kSource + "/tests/game/rules/fixture/"});
    engine::FileUtils::getInstance()->setWritablePath(writableDir());

    // Sound files the handlers name, so the recording backend logs each effect.
    for (const char* effect :
         {"receive.mp3", "GLAM.mp3", "payment success.mp3", "Hidden rewards.mp3", "level up.mp3"})
        std::ofstream(_root + "/assets/" + effect) << "ID3";
    audio = engine::AudioEngine::getInstance()->useRecordingBackend();

    // Both systems run before load(), which posts notifications to switch their modes off.
    ActivitySystem::getInstance()->run();
    SignalSystem::getInstance()->run();
    buildDatabases("", "");
    load();
}

void RulesTest::TearDown() {
    // Released before the clean-up, which can itself post notifications. The directory goes last,
    // after the base class has torn down its stage, and the error_code overload keeps a failed
    // removal from throwing.
    recorder.reset();
    SignalSystem::getInstance()->clean();
    StageFixture::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
}

// Each extra script runs last in its own database, the content SQL in DB_Nova.db and the player
// SQL in user_db.db, so it can build on the fixture rows. The npc_friend.db database gets its
// schema script alone.
void RulesTest::buildDatabases(const std::string& extraContentSql, const std::string& extraPlayerSql) {
    const std::string assets = _root + "/assets/";
    buildDatabase(assets + "DB_Nova.db",
                  {{"DB_Nova schema", readFile(kSource + "/assets/content/DB_Nova/00_schema.sql")},
                   {"fixture content", readFile(kSource + "/tests/game/rules/fixture/content.sql")},
                   {"test content", extraContentSql}});
    buildDatabase(assets + "user_db.db",
                  {{"user_db schema", readFile(kSource + "/assets/content/user_db/00_schema.sql")},
                   {"fixture player", readFile(kSource + "/tests/game/rules/fixture/player.sql")},
                   {"test player", extraPlayerSql}});
    buildDatabase(assets + "npc_friend.db",
                  {{"npc_friend schema", readFile(kSource + "/assets/content/npc_friend/00_schema.sql")}});
}

void RulesTest::load() {
    // A fresh player: no save in the writable directory yet.
    std::error_code ec;
    // On the first load these files do not exist, which remove() takes as nothing to do. On a
    // reload this deletes what the previous case saved.
    for (const char* name : {"user_db.db", "DB_Nova.db", "npc_friend.db"})
        std::filesystem::remove(writableDir() + name, ec);
    // The player and the content sit in singletons that outlive a test, so both are emptied before
    // loadDB() fills them from the new files.
    User::getInstance()->reset();
    DataSystem::getInstance()->clear();
    DataSystem::getInstance()->loadDB();

    // Modes start off, and nothing is queued.
    notify("ntf_close_dialog");
    notify("ntf_off_switching_scene");
    SignalSystem::getInstance()->clean();
    // Created after the posts and the clean above, so the recorder starts empty. It also
    // subscribes after the systems, so for "signal_done" the tracker acts first and its own posts
    // are recorded ahead of the one that caused them.
    recorder = Recorder::create(ruleNotifications());
    // Drops the effects logged while loading, so effects() reports just what the test causes.
    if (audio) audio->clear();
}

std::vector<std::string> RulesTest::effects() const {
    std::vector<std::string> names;
    if (audio)
        for (const auto& call : audio->callsOf("playEffect")) names.push_back(call.name);
    return names;
}

void RulesTest::reload(const std::string& extraContentSql, const std::string& extraPlayerSql) {
    // Same order as in TearDown. load() installs a new recorder, so a reference to the old one's
    // entries must not be kept across a reload.
    recorder.reset();
    SignalSystem::getInstance()->clean();
    buildDatabases(extraContentSql, extraPlayerSql);
    load();
}

void RulesTest::post(const std::string& type, const std::string& value, engine::Ref* payload) {
    engine::NotificationCenter::getInstance()->postNotification("activity",
                                                                Activity::create(type, value, payload));
}

void RulesTest::notify(const std::string& name, engine::Ref* object) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

void RulesTest::runBaseScene() {
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->runScene(engine::Scene::create());
}

// Steps first and checks afterwards, so at least one frame runs when maxFrames is positive. It
// returns once no transition runs, no scene is pending, switching mode is off and the running
// scene, if there is one, has no running actions. Reaching the limit is not reported as a failure,
// so the caller's own expectations have to show it.
void RulesTest::settleScenes(int maxFrames) {
    auto* director = engine::Director::getInstance();
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (!director->isTransitioning() && director->getPendingSceneCount() == 0 &&
            !ActivitySystem::getInstance()->isSwitchingSceneMode() &&
            (!director->getRunningScene() || director->getRunningScene()->getNumberOfRunningActions() == 0))
            return;
    }
}

std::string RulesTest::savedPlayer(const std::string& column) const {
    sqlite3* db = nullptr;
    std::string value;
    // Opened read-only so that a missing save is an error; a plain open would create an empty
    // file.
    if (sqlite3_open_v2((writableDir() + "user_db.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it has to be closed; closing
        // null does nothing.
        sqlite3_close(db);
        ADD_FAILURE() << "no saved player database";
        return value;
    }
    sqlite3_stmt* stmt = nullptr;
    std::string sql = "SELECT \"" + column + "\" FROM player LIMIT 1";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // A NULL column reads as an empty string, the same as empty text. The bytes belong to the
        // statement, so they are copied before it is finalized.
        value = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        ADD_FAILURE() << "cannot read player." << column;
    }
    // Finalized before the close, because sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

int RulesTest::savedCount(const std::string& table) const {
    sqlite3* db = nullptr;
    // Stays -1 when the file, the table or the query fails, so a failure cannot be mistaken for an
    // empty table, which gives 0. No test failure is recorded here.
    int count = -1;
    if (sqlite3_open_v2((writableDir() + "user_db.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        std::string sql = "SELECT COUNT(*) FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // Outside the block above, since the handle must also be released when opening failed.
    sqlite3_close(db);
    return count;
}

}  // namespace rules_test
