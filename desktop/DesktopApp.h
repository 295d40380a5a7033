// The desktop program: files and settings, the simulated host application,
// a window (or headless where no display can be opened), then the game, a
// layout preview or scripted play, as the command line asks.
#pragma once

#include <memory>

#include "desktop/CommandLine.h"

namespace engine {
class SdlRenderer;
class SdlWindow;
}  // namespace engine

class DesktopApp {
public:
    explicit DesktopApp(CommandLine options);
    ~DesktopApp();
    // The process exit code.
    int run();

    // Played when no display can be opened and nothing else was asked for.
    static constexpr const char* kFallbackScript = "scripts/play/opening.nova";

private:
    void openWindowOrGoHeadless();
    bool startPreview();
    int playScript(const std::string& path);
    void loop(long frames);
    int finish(int code);

    CommandLine _options;
    std::unique_ptr<engine::SdlWindow> _window;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    bool _preview = false;
};
