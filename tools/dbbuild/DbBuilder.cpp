/*
 * Compiles a list of SQL scripts into one SQLite database. build opens a scratch database, passes
 * each script to runFile inside a shared transaction, and moves the result into place after the
 * commit and close. runFile lets SQLite split the text into statements and stops at the first one
 * that fails. Both report through _error and _statements, which build resets, so they describe the
 * latest build.
 */
#include "DbBuilder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::vector<std::string> DbBuilder::sqlFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // With ec passed in, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".sql")
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified, so sorting makes the build repeatable. Names compare
    // character by character: 10_a.sql runs before 2_b.sql.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename().string() < fs::path(b).filename().string();
    });
    return files;
}

bool DbBuilder::build(const std::string& output, const std::vector<std::string>& sqlFiles) {
    _error.clear();
    _statements = 0;
    const std::string temp = output + ".building";
    std::error_code ec;
    // A scratch file left by an interrupted run would otherwise be opened with its old tables.
    fs::remove(temp, ec);
    if (fs::path(output).has_parent_path()) fs::create_directories(fs::path(output).parent_path(), ec);

    sqlite3* db = nullptr;
    if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK) {
        _error = temp + ": cannot create: " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite can return a handle even when opening fails, and it still has to be closed, after
        // its message has been read.
        sqlite3_close(db);
        fs::remove(temp, ec);
        return false;
    }
    // One transaction for the whole build: the rows are written once.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const std::string& file : sqlFiles) {
        if (!ok) break;
        ok = runFile(db, file);
    }
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        _error = output + ": commit failed: " + sqlite3_errmsg(db);
        ok = false;
    }
    // Closing also rolls back the transaction a failed script left open. Testing ok keeps the
    // earlier, more useful message.
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        _error = output + ": close failed";
        ok = false;
    }
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, output, ec);
    if (ec) {
        _error = output + ": cannot replace: " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool DbBuilder::runFile(void* handle, const std::string& path) {
    sqlite3* db = static_cast<sqlite3*>(handle);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _error = path + ": cannot read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string sql = buffer.str();

    const char* start = sql.c_str();
    const char* tail = start;
    while (*tail) {
        sqlite3_stmt* stmt = nullptr;
        const char* statementStart = tail;
        // Compiles one statement and moves tail to the text after it, which is where the next
        // round starts.
        int rc = sqlite3_prepare_v2(db, tail, -1, &stmt, &tail);
        if (rc == SQLITE_OK && stmt) {
            // Rows from a query are stepped over and dropped; the statement has finished only at
            // SQLITE_DONE.
            do {
                rc = sqlite3_step(stmt);
            } while (rc == SQLITE_ROW);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            // Skip leading blank lines so the line points at the statement itself.
            while (statementStart < tail && (*statementStart == '\n' || *statementStart == ' ' ||
                                             *statementStart == '\t' || *statementStart == '\r'))
                ++statementStart;
            int line = 1 + static_cast<int>(std::count(start, statementStart, '\n'));
            _error = path + ":" + std::to_string(line) + ": " + sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
            return false;
        }
        if (stmt) ++_statements;
        sqlite3_finalize(stmt);
        if (!stmt && tail == statementStart) break;  // only comments or blanks were left
    }
    return true;
}
