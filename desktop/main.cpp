// The desktop host's entry point: reads the command line and runs the program.
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/DesktopApp.h"

int main(int argc, char** argv) {
    CommandLine options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "nova: %s\n%s", options.error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", CommandLine::usage().c_str());
        return 0;
    }
    DesktopApp app(options);
    return app.run();
}
