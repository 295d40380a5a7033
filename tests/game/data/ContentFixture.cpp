/*
 * Gives a test its own folders under /tmp, builds SQLite databases there and runs the launch load
 * on them. SetUp points the FileUtils singleton at these folders and installs a manual clock and a
 * log capture; TearDown puts back the search paths and the system clock, and empties the
 * DataSystem and User singletons, which outlive a test. A test builds its assets first and then
 * calls launch, which copies and reads them. After that hasFailureLog searches the captured lines
 * for a failure.
 */
#include "ContentFixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace fs = std::filesystem;

void ContentFixture::SetUp() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/nova_data_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _root = pattern;
    // The closing slash matters, because assetPath and dataPath append the file name directly.
    _assets = _root + "/assets/";
    _data = _root + "/data/";
    fs::create_directories(_assets);
    fs::create_directories(_data);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    _previousSearchPaths = files->getSearchPaths();
    files->setSearchPaths({_assets});
    files->setWritablePath(_data);
    // Time stands at this value until a test sets the clock, so times stored during a load can be
    // compared exactly.
    clock = std::make_shared<engine::ManualClock>(1766448000);
    engine::Clock::install(clock);
    logs = std::make_unique<testing_support::LogCapture>();
}

void ContentFixture::TearDown() {
    logs.reset();
    engine::Clock::useSystemClock();
    engine::FileUtils::getInstance()->setSearchPaths(_previousSearchPaths);
    DataSystem::getInstance()->clear();
    User::getInstance()->reset();
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // teardown.
    fs::remove_all(_root, ec);
}

std::string ContentFixture::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ContentFixture::writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

void ContentFixture::exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before the
    // assertion, because a failing ASSERT returns from the function at once.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << path << ": " << message;
}

void ContentFixture::buildAsset(const std::string& db, const std::string& extraSql) {
    const std::string path = assetPath(db + ".db");
    // The schema has to run on a new file. Rebuilding over an existing one would meet the tables
    // and rows of the earlier build.
    fs::remove(path);
    // One transaction, so building a fixture costs one write of the file.
    exec(path, "BEGIN;\n" + readFile(std::string(NOVA_SOURCE_DIR) + "/assets/content/" + db + "/00_schema.sql") +
                   "\n" + readFile(std::string(NOVA_FIXTURES_DIR) + "/content/" + db + ".sql") + "\n" + extraSql +
                   "\nCOMMIT;");
}

void ContentFixture::buildAllAssets() {
    buildAsset("DB_Nova");
    buildAsset("user_db");
    buildAsset("npc_friend");
}

void ContentFixture::launch() {
    User::getInstance()->reset();
    DataSystem::getInstance()->loadDB();
}

::testing::AssertionResult hasFailureLog(const testing_support::LogCapture& logs, const std::string& message,
                                         const std::string& function) {
    // A failure takes two neighbouring lines: the message, then an error line naming file and
    // function. The second is compared only as a prefix that ends before the line number, so
    // moving code inside DataSystem doesn't break the tests.
    const std::string first = "Assert failed: " + message;
    const std::string second = std::string(DataSystem::LOG_FILE) + " function:" + function + " line:";
    const auto lines = logs.lines();
    // Written as i + 1 < size, because size() - 1 would wrap around on an empty log.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto& next = lines[i + 1];
        if (lines[i].text == first && next.level == engine::LogLevel::Error && next.tag == engine::kAssertTag &&
            next.text.rfind(second, 0) == 0)
            return ::testing::AssertionSuccess();
    }
    std::string all;
    for (const auto& line : lines) all += "\n  [" + line.tag + "] " + line.text;
    return ::testing::AssertionFailure() << "no failure log \"" << first << "\" from " << function << "; log:" << all;
}
