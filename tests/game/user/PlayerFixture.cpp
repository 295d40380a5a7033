/*
 * Gives the player tests a private launch on disk, plus recorders for what the game sends out.
 * SetUp builds small SQLite databases in a temporary folder, points the engine at it and then
 * calls launch(), which loads the singletons from those files. Tests then change the state in
 * memory or edit the file through exec(), and reload with launch() or reloadPlayer(). User,
 * DataSystem and the engine's services outlive a test, so TearDown resets the state that SetUp
 * gave them before the folder is deleted. The recorders only collect, and tests read their lists
 * afterwards.
 */
#include "PlayerFixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/base/Boxed.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "utils/Activity.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"

namespace fs = std::filesystem;

namespace user_test {

NotificationRecorder::NotificationRecorder(const std::vector<std::string>& names) {
    // The lambda copies the name, since the caller's vector may be gone when a post arrives. It
    // also keeps a pointer to this recorder, which is why the destructor must unregister it.
    for (const std::string& name : names)
        engine::NotificationCenter::getInstance()->addObserver(this, name, [this, name](engine::Ref* object) {
            // Stays empty when the post carries no object, because a dynamic_cast of null gives
            // null and the last branch tests for it. An object of some other type becomes
            // "<object>".
            std::string text;
            if (auto* s = dynamic_cast<engine::StringObject*>(object)) text = s->getValue();
            else if (auto* i = dynamic_cast<engine::IntObject*>(object)) text = std::to_string(i->getValue());
            else if (auto* a = dynamic_cast<Activity*>(object)) text = a->getType() + ":" + a->getValue();
            else if (object) text = "<object>";
            posts.push_back({name, text});
        });
}

NotificationRecorder::~NotificationRecorder() { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

size_t NotificationRecorder::count(const std::string& name) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Post& p : posts) n += p.name == name;
    return n;
}

std::vector<std::string> NotificationRecorder::names() const {
    std::vector<std::string> out;
    for (const Post& p : posts) out.push_back(p.name);
    return out;
}

// Messages with other names are skipped. A missing parameter shows as "?", so a notification
// without both reads "?/?" and fails a comparison visibly instead of being dropped.
std::vector<std::string> RecordingHost::notifications() const {
    std::vector<std::string> out;
    for (const Message& m : messages) {
        if (m.name != "setNotification") continue;
        const auto type = m.params.find("type");
        const auto period = m.params.find("period");
        out.push_back((type == m.params.end() ? std::string("?") : type->second.asString()) + "/" +
                      (period == m.params.end() ? std::string("?") : period->second.asString()));
    }
    return out;
}

size_t RecordingHost::count(const std::string& name) const {
    size_t n = 0;
    for (const Message& m : messages) n += m.name == name;
    return n;
}

// A file that cannot be opened gives an empty string, which buildDatabase() turns into a test
// failure.
std::string readSchema(const std::string& relativePath) {
    std::ifstream in(std::string(NOVA_SOURCE_DIR) + "/" + relativePath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses ASSERT macros, so it must return void. A failure leaves only this function, and the caller
// carries on.
void buildDatabase(const std::string& path, const std::string& schemaFile, const std::string& extraSql) {
    // An old file would make the schema's CREATE statements collide with existing tables.
    fs::remove(path);
    const std::string schema = readSchema(schemaFile);
    ASSERT_FALSE(schema.empty()) << "missing schema " << schemaFile;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // One transaction without syncing: these are inputs of the test, not what it checks.
    const std::string sql = "PRAGMA synchronous = OFF; BEGIN;\n" + schema + "\n" + extraSql + "\nCOMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text is copied before SQLite's buffer is freed, and the connection is closed before the
    // assertion can leave the function.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << path << ": " << message;
}

std::string playerRows() {
    // The schema file already inserts the fresh player's one row.
    std::string sql;
    // Level 1 takes kLevelReq[0], which is 100, and level 15 takes kLevelReq[14], which is 1400.
    // The upper bound must match the length of that array.
    for (int level = 1; level <= 15; ++level)
        sql += "INSERT INTO level (id, level, reqExp) VALUES (" + std::to_string(level) + ", " +
               std::to_string(level) + ", " + std::to_string(kLevelReq[level - 1]) + ");\n";
    // Both rewards start with time_get 0. Persistence tests rely on there being two of them and on
    // the id 2.
    sql +=
        "INSERT INTO hidden_reward (id, scene_id, time_get, time, skin, b_money, b_exp, b_energy) VALUES"
        " (1, 2, 0, 3600, 'gift_box', 50, 10, 0), (2, 3, 0, 7200, 'star', 0, 0, 5);\n";
    return sql;
}

std::string contentRows() {
    // Neighbouring literals join into one SQL script. The tasks name their quest as "nova_" plus
    // its id, so task 101 belongs to row 1 of quest_nova. The invite flags mix upper and lower
    // case on purpose of coverage, and special task 509 is listed between ordinary ones.
    return
        // Quest nova_1 has three tasks, two of them with a reminder time.
        "INSERT INTO quest_nova (id, title, npc_id, b_exp, b_money, b_gem, b_energy, b_fan, time) VALUES"
        " (1, 'Buổi sáng', 1, 10, 20, 0, 0, 5, 0), (2, 'Quán cà phê', 1, 10, 20, 0, 0, 5, 0),"
        " (158, 'Cuối mùa', 2, 0, 0, 0, 0, 0, 0);\n"
        "INSERT INTO quest_task (id, title, quest_id, activity, target_activity, time) VALUES"
        " (101, 'a', 'nova_1', 'move', '2', 0), (102, 'b', 'nova_1', 'talk', '3', 30),"
        " (103, 'c', 'nova_1', 'talk', '4', 60), (201, 'd', 'nova_2', 'move', '3', 0),"
        " (1581, 'e', 'nova_158', 'move', '1', 0);\n"
        // Project 5: eight ordinary tasks and one special; 6: three; 23: two; 7: only a special one.
        "INSERT INTO project (id, scene_id, path, title, b_energy, b_exp, b_money, r_star, time, invite) VALUES"
        " (5, 3, 'project_5.csb', 'Chụp ảnh', 4, 50, 100, 10, 14400, 'TRUE'),"
        " (6, 4, 'project_6.csb', 'Livestream', 0, 20, 40, 6, 0, 'FALSE'),"
        " (23, 5, 'project_23.csb', 'Ký tặng', 0, 10, 10, 2, 600, 'FALSE'),"
        " (7, 6, 'project_7.csb', 'Từ thiện', 0, 10, 10, 2, 600, 'true');\n"
        "INSERT INTO project_task (id, id_project, title, r_energy, b_exp, b_star, b_money, b_energy, special) VALUES"
        " (501, 5, 't', 1, 1, 1, 1, 0, 'FALSE'), (502, 5, 't', 1, 1, 1, 1, 0, 'FALSE'),"
        " (503, 5, 't', 1, 1, 1, 1, 0, 'FALSE'), (504, 5, 't', 1, 1, 1, 1, 0, 'FALSE'),"
        " (509, 5, 'friend', 1, 1, 3, 1, 0, 'TRUE'),"
        " (505, 5, 't', 1, 1, 1, 1, 0, 'FALSE'), (506, 5, 't', 1, 1, 1, 1, 0, 'FALSE'),"
        " (507, 5, 't', 1, 1, 1, 1, 0, 'FALSE'), (508, 5, 't', 1, 1, 1, 1, 0, 'FALSE'),"
        " (601, 6, 't', 1, 1, 1, 1, 0, 'FALSE'), (602, 6, 't', 1, 1, 1, 1, 0, 'FALSE'),"
        " (603, 6, 't', 1, 1, 1, 1, 0, 'FALSE'),"
        " (2301, 23, 't', 1, 1, 1, 1, 0, 'FALSE'), (2302, 23, 't', 1, 1, 1, 1, 0, 'FALSE'),"
        " (701, 7, 'friend', 1, 1, 1, 1, 0, 'TRUE');\n";
}

// The order matters: folders, then databases, then the engine's paths and host, and the launch
// last because it reads all of them.
void PlayerFixture::SetUp() {
    StageFixture::SetUp();
    // mkdtemp writes the final name over the X's, so this has to be a writable array. The unique
    // name keeps runs from sharing files.
    char pattern[] = "/tmp/nova_user_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    assets = root / "assets";
    data = root / "data";
    fs::create_directories(assets);
    fs::create_directories(data);
    buildDatabase(assetUserDbPath(), "assets/content/user_db/00_schema.sql", playerRows());
    buildDatabase((assets / "DB_Nova.db").string(), "assets/content/DB_Nova/00_schema.sql", contentRows());
    buildDatabase((assets / "npc_friend.db").string(), "assets/content/npc_friend/00_schema.sql", "");
    std::ofstream(assets / "level up.mp3") << "sound";  // the recording backend only needs the file to exist
    engine::FileUtils::getInstance()->setSearchPaths({assets.string() + "/"});
    // The data folder is still empty at this point, so the launch below behaves like a fresh
    // install and takes its player from the assets.
    engine::FileUtils::getInstance()->setWritablePath(data.string() + "/");
    engine::HostBridge::getInstance()->setHost(&host);
    SignalSystem::getInstance()->clean();
    // A fixed seed makes the drand48 family return the same sequence in each test.
    srand48(7);
    launch();
}

void PlayerFixture::TearDown() {
    SignalSystem::getInstance()->clean();
    User::getInstance()->reset();
    DataSystem::getInstance()->clear();
    // The host is a member of this fixture, so the bridge must let go of it before the fixture is
    // destroyed.
    engine::HostBridge::getInstance()->setHost(nullptr);
    // With an error code, remove_all reports a failure without throwing, so a cleanup problem does
    // not fail the test.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    StageFixture::TearDown();
}

// Clearing both singletons first means that what a test reads afterwards came from disk and not
// from leftover memory.
void PlayerFixture::launch() {
    User::getInstance()->reset();
    DataSystem::getInstance()->clear();
    DataSystem::getInstance()->loadDB();
}

// Calls the three table loaders directly, so nothing else that loadDB() does takes place. The
// content tables in DataSystem stay as they are.
void PlayerFixture::reloadPlayer() {
    User::getInstance()->reset();
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing player database fails here instead of turning
    // into a new, empty one.
    ASSERT_EQ(sqlite3_open_v2(userDbPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    DataSystem* ds = DataSystem::getInstance();
    ds->loadUserTable(db);
    ds->loadHiddenRewardTable(db);
    ds->loadDoingProjectTable(db);
    sqlite3_close(db);
}

void PlayerFixture::exec(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    // Runs several statements separated by semicolons and stops at the first error. Those before
    // it stay applied unless the SQL opened a transaction.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql << ": " << message;
}

// Returns a value, so it cannot use ASSERT macros. It records the failure and returns an empty
// result instead.
std::vector<std::vector<std::string>> PlayerFixture::rows(const std::string& dbPath, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well. Closing null does nothing.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << dbPath;
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                // The pointer is valid only until the next step, so the text is copied here. SQL
                // NULL gives a null pointer and becomes "<null>", which keeps it apart from empty
                // text.
                row.push_back(text ? text : "<null>");
            }
            out.push_back(row);
        }
    }
    // After a failed prepare the statement is null, and finalizing null does nothing, so both
    // branches can end here.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

std::string PlayerFixture::query(const std::string& dbPath, const std::string& sql) {
    const auto result = rows(dbPath, sql);
    return result.empty() || result[0].empty() ? "<none>" : result[0][0];
}

}  // namespace user_test
