// The desktop program's options.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string dataDir;     // writable directory; default from FileUtils
    std::string assetsDir;   // built assets folder
    long frames = -1;        // headless: stop after this many frames (-1 = run until quit)
    std::string error;       // set when the arguments could not be read

    // Parses argv; unknown options set `error`.
    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
};
