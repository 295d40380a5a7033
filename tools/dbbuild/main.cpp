// dbbuild OUTPUT.db FOLDER|FILE.sql...
// Builds OUTPUT.db from SQL text: every *.sql file of a folder in file-name
// order (or the files named, in the order given). Exit status 1 on the first
// failing statement, with its file and line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DbBuilder.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.db FOLDER|FILE.sql...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        if (std::filesystem::is_directory(argv[i])) {
            std::vector<std::string> inFolder = DbBuilder::sqlFilesIn(argv[i]);
            files.insert(files.end(), inFolder.begin(), inFolder.end());
        } else {
            files.emplace_back(argv[i]);
        }
    }
    DbBuilder builder;
    if (!builder.build(argv[1], files)) {
        std::fprintf(stderr, "dbbuild: %s\n", builder.error().c_str());
        return 1;
    }
    std::printf("dbbuild: %s from %zu file(s), %d statement(s)\n", argv[1], files.size(),
                builder.statementCount());
    return 0;
}
