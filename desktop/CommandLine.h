// The desktop program's options.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string dataDir;       // writable directory; default from FileUtils
    std::string assetsDir;      // built assets folder
    std::vector<std::string> moreAssetsDirs;  // further --assets folders, searched after the first
    long frames = -1;          // stop after this many frames (-1 = run until quit)
    int windowWidth = 960, windowHeight = 640;
    std::string previewLayout; // show one layout document alone
    std::string screenshot;    // PNG of the last frame
    std::string settingsFile;  // deployment settings (game server, client id, key)
    std::string scriptFile;    // scripted play
    std::string hostConfig;    // the simulated host application's answers
    std::string socialConfig;  // the simulated social-network agent's answers
    std::string error;         // set when the arguments could not be read

    // Parses the arguments (without the program name); problems set `error`.
    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
};
