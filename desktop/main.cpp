// The desktop host: reads the command line, sets up files, runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "desktop/CommandLine.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#ifndef NOVA_DEFAULT_ASSETS_DIR
#define NOVA_DEFAULT_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl = CommandLine::parse(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "nova: %s\n%s", cl.error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", CommandLine::usage().c_str());
        return 0;
    }
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(cl.assetsDir.empty() ? NOVA_DEFAULT_ASSETS_DIR : cl.assetsDir);
    if (!cl.dataDir.empty()) files->setWritablePath(cl.dataDir);

    AppDelegate app;
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) return 1;
    auto* director = engine::Director::getInstance();
    const float dt = static_cast<float>(director->getAnimationInterval());
    for (long frame = 0; (cl.frames < 0 || frame < cl.frames) && !director->isEnded(); ++frame)
        director->stepFrame(dt);
    director->reset();
    return 0;
}
