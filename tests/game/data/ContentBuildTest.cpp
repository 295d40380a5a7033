// The SQL asset pipeline: dbbuild runs a folder's *.sql files in name order
// into one database, stops at the first bad statement naming its file and
// line, and leaves an earlier database untouched; the shipped databases it
// built load without a single failure.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "ContentFixture.h"
#include "engine/platform/FileUtils.h"
#include "systems/DataSystem.h"
#include "systems/User.h"

namespace fs = std::filesystem;

namespace {

// Runs the dbbuild program as a separate process and looks at what it leaves behind, then loads
// the shipped databases through the game's own data classes. dbbuild returns the exit status and
// hands back the printed text, while scalar reads a single value straight from a built file. The
// test of the shipped data uses neither: it launches on the real assets and searches the log for
// failures.
class ContentBuild : public ContentFixture {
protected:
    // Runs dbbuild; returns its exit status, its output in `output`.
    int dbbuild(const std::string& args, std::string& output) {
        const std::string log = dataPath("dbbuild.log");
        const std::string tool = std::string(NOVA_BINARY_DIR) + "/tools/dbbuild/dbbuild";
        // Both output streams go to the log, so error messages are captured too. The arguments
        // reach the shell unquoted, so the paths must hold no spaces.
        int status = std::system((tool + " " + args + " > " + log + " 2>&1").c_str());
        output = readFile(log);
        // system returns a wait status, not the exit code itself. A tool ended by a signal gives
        // -1, which matches neither the 0 nor the 1 the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string scalar(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        std::string out;
        // Opened without the create flag, so a missing database gives an empty result instead of a
        // new empty file.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // The column text belongs to the statement, so it is copied into out before this call.
            // Finalizing a null statement does nothing.
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return out;
    }
};

}  // namespace

TEST_F(ContentBuild, FilesRunInNameOrderAndAFailureKeepsTheOldDatabase) {
    const std::string folder = dataPath("sql");
    fs::create_directories(folder);
    // Written before 00 and 10, so running the files in order of creation would insert into a
    // table that does not exist yet.
    writeFile(folder + "/20_rows.sql", "INSERT INTO t VALUES ('second');\n");
    writeFile(folder + "/00_schema.sql", "-- schema\nCREATE TABLE t (v TEXT);\n");
    writeFile(folder + "/10_rows.sql", "INSERT INTO t VALUES ('first');\n");
    writeFile(folder + "/notes.txt", "not SQL");
    const std::string out = dataPath("out.db");
    std::string output;
    ASSERT_EQ(dbbuild(out + " " + folder, output), 0) << output;
    EXPECT_EQ(scalar(out, "SELECT group_concat(v, ',') FROM t"), "first,second");

    writeFile(folder + "/30_bad.sql", "INSERT INTO t VALUES ('third');\n\n  INSERT INTO missing VALUES (1);\n");
    EXPECT_EQ(dbbuild(out + " " + folder, output), 1);
    EXPECT_NE(output.find("30_bad.sql:3: no such table: missing"), std::string::npos) << output;
    EXPECT_EQ(scalar(out, "SELECT count(*) FROM t"), "2") << "the earlier database is untouched";
    EXPECT_FALSE(fs::exists(out + ".building"));
}

TEST_F(ContentBuild, ShippedDatabasesLoadWithoutFailures) {
    // Must come before launch(), so that the data is loaded from the shipped assets.
    engine::FileUtils::getInstance()->setSearchPaths({std::string(NOVA_ASSETS_DIR) + "/"});
    launch();
    for (const auto& line : logs->lines())
        EXPECT_EQ(line.text.find("Assert failed"), std::string::npos) << line.text;
    DataSystem* data = DataSystem::getInstance();
    EXPECT_EQ(data->getQuestMap().count("nova"), 1u);
    EXPECT_FALSE(data->getAllTasks().empty());
    EXPECT_FALSE(data->getAllDialogs().empty());
    EXPECT_FALSE(data->getAllUIData().empty());
    EXPECT_FALSE(data->getListItemData().empty());
    EXPECT_FALSE(data->getListMaleItemData().empty());
    EXPECT_GE(data->getLevelList().size(), 20u);
    EXPECT_EQ(data->getNPCFriendList().size(), 800u);
    EXPECT_EQ(User::getInstance()->getLv(), 1);
    EXPECT_GT(data->getSceneData(1).id, 0);
}
