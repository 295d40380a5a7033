// Builds one SQLite database file from SQL text files, run in the order given,
// through the SQLite C API. The file appears only when every statement ran:
// the build goes to a temporary file beside the target, renamed at the end.
#pragma once

#include <string>
#include <vector>

class DbBuilder {
public:
    // The *.sql files directly inside `folder`, sorted by file name.
    static std::vector<std::string> sqlFilesIn(const std::string& folder);

    // Runs every file into a fresh database at `output`. On failure returns
    // false, leaves any previous `output` untouched and fills error() with the
    // file, line and SQLite message of the first failing statement.
    bool build(const std::string& output, const std::vector<std::string>& sqlFiles);

    const std::string& error() const { return _error; }
    int statementCount() const { return _statements; }

private:
    bool runFile(void* db, const std::string& path);

    std::string _error;
    int _statements = 0;
};
