/*
 * Sets up the engine singletons, plays the game, a layout preview or a script, and tears
 * everything down again. run() puts search paths and settings in place first, then window,
 * renderer and view factory, then the simulated platform, so that the game starts with all of them
 * ready. Each return from run() goes through finish(), which passes on the exit code: 0 for
 * success, 1 for a failed launch, preview or screenshot, 2 for an unreadable configuration, 3 for
 * a failed script.
 */
#include "desktop/DesktopApp.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "AppDelegate.h"
#include "desktop/DesktopView.h"
#include "desktop/DesktopWindow.h"
#include "desktop/PlayerDump.h"
#include "desktop/ScriptRunner.h"
#include "desktop/SimulatedHost.h"
#include "desktop/SimulatedSocialAgent.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/platform/View.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextField.h"
#include "native/PurchaseHandler.h"

#ifndef NOVA_DEFAULT_ASSETS_DIR
#define NOVA_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef NOVA_SOURCE_DIR
#define NOVA_SOURCE_DIR "."
#endif

DesktopApp::DesktopApp(CommandLine options) : _options(std::move(options)) {}

// Defined here because the header only forward-declares SdlWindow and SdlRenderer, and deleting
// them through unique_ptr needs the full types.
DesktopApp::~DesktopApp() = default;

// A window that cannot be opened is no error: it turns `headless` on, which run() reads afterwards
// to choose the recording audio backend.
void DesktopApp::openWindowOrGoHeadless() {
    if (_options.headless) return;
    std::string why;
    _window = engine::SdlWindow::open("Nova", _options.windowWidth, _options.windowHeight, &why);
    if (_window) return;
    std::printf("nova: %s; running headless\n", why.c_str());
    _options.headless = true;
    // Show something real anyway: the opening, played and photographed.
    if (_options.scriptFile.empty() && _options.previewLayout.empty() && _options.frames < 0) {
        std::string fallback = std::string(NOVA_SOURCE_DIR) + "/" + kFallbackScript;
        if (std::filesystem::exists(fallback)) {
            _options.scriptFile = fallback;
            std::printf("nova: playing the opening script %s; screenshots go to %s/play/\n", fallback.c_str(),
                        std::filesystem::current_path().c_str());
        }
    }
}

bool DesktopApp::startPreview() {
    auto* director = engine::Director::getInstance();
    if (!director->getView()) director->setView(engine::View::create("Nova - " + _options.previewLayout));
    director->setDesignResolutionSize(960, 640);
    director->setAnimationInterval(1.0 / 60);
    engine::Node* root = engine::LayoutLoader::load(_options.previewLayout);
    if (!root) {
        std::fprintf(stderr, "nova: cannot preview layout '%s' (see the log line above)\n",
                     _options.previewLayout.c_str());
        return false;
    }
    // Popups and widgets are laid out around their own origin (the game places
    // them); the preview centres such a layout on the screen.
    bool any = false;
    engine::Rect box;
    for (engine::Node* child : root->getChildren()) {
        engine::Rect b = child->getBoundingBox();
        box = any ? box.unionWith(b) : b;
        any = true;
    }
    // Only a layout reaching below zero is moved. A popup spanning -200 to 200 both ways has its
    // middle at 0, so with a visible size of 960x640 it shifts by 480 and 320.
    if (any && (box.getMinX() < 0 || box.getMinY() < 0)) {
        engine::Size visible = director->getVisibleSize();
        root->setPosition(root->getPositionX() + visible.width / 2 - box.getMidX(),
                          root->getPositionY() + visible.height / 2 - box.getMidY());
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    director->runScene(scene);
    return true;
}

int DesktopApp::run() {
    auto* files = engine::FileUtils::getInstance();
    files->addSearchPath(_options.assetsDir.empty() ? NOVA_DEFAULT_ASSETS_DIR : _options.assetsDir);
    for (const std::string& dir : _options.moreAssetsDirs) files->addSearchPath(dir);
    if (!_options.dataDir.empty()) files->setWritablePath(_options.dataDir);
    engine::Settings::configure(_options.settingsFile);

    openWindowOrGoHeadless();
    if (_options.headless) engine::AudioEngine::getInstance()->useRecordingBackend();
    const engine::Size frame = _window ? _window->getPixelSize()
                                       : engine::Size(float(_options.windowWidth), float(_options.windowHeight));
    _renderer = engine::SdlRenderer::createOffscreen(int(frame.width), int(frame.height));
    // Used when no offscreen renderer could be made. It is static, so it outlives this call, and
    // its size is set by the first call only.
    static engine::NullRenderer nullRenderer(int(frame.width), int(frame.height));
    auto* director = engine::Director::getInstance();
    director->setRenderer(_renderer ? static_cast<engine::Renderer*>(_renderer.get()) : &nullRenderer);
    engine::SdlWindow* win = _window.get();
    // The factory stays with View after this call, so it copies `win` and `frame` instead of
    // referring to locals. `win` does not own the window; _window does.
    engine::View::setFactory([win, frame](const std::string& title) -> std::unique_ptr<engine::View> {
        if (win) return std::make_unique<DesktopView>(win, title);
        return std::make_unique<engine::HeadlessView>(title, frame);
    });

    // The platform side the game talks to over the bridge.
    SimulatedHost host;
    // A configuration that was asked for but cannot be read ends the run before the game starts,
    // instead of going on without it.
    if (!_options.hostConfig.empty() && !host.loadConfigFile(_options.hostConfig)) {
        std::fprintf(stderr, "nova: the host configuration %s could not be read\n", _options.hostConfig.c_str());
        return finish(2);
    }
    host.install();
    SimulatedSocialAgent social;
    if (!_options.socialConfig.empty() && !social.loadConfigFile(_options.socialConfig)) {
        std::fprintf(stderr, "nova: the social agent configuration %s could not be read\n",
                     _options.socialConfig.c_str());
        return finish(2);
    }
    social.install();

    _preview = !_options.previewLayout.empty();
    AppDelegate app;
    if (_preview) {
        if (!startPreview()) return finish(1);
    } else {
        app.initGLContextAttrs();
        if (!app.applicationDidFinishLaunching()) return finish(1);
        // Ready before any store answer can arrive, so one always finds its handler.
        PurchaseHandler::getInstance();
    }

    int code = 0;
    // A preview wins over a script. A script runs to its own end whatever --frames says, because
    // playScript() does not read that option.
    if (!_options.scriptFile.empty() && !_preview) {
        code = playScript(_options.scriptFile);
    } else {
        long frames = _options.frames;
        // A screenshot run stops after its frames (one unless told otherwise).
        if (!_options.screenshot.empty() && frames < 0) frames = 1;
        // DesktopWindow takes both by reference, so a window without a renderer also falls to
        // loop().
        if (_window && _renderer) {
            DesktopWindow::Hooks hooks;
            // These lambdas refer to `app` and `director`, which outlive windowLoop. In a preview
            // the app was never launched, so the director is paused and resumed directly.
            hooks.onBackground = [&] {
                if (_preview) director->pause();
                else app.applicationDidEnterBackground();
            };
            hooks.onForeground = [&] {
                if (_preview) director->resume();
                else app.applicationWillEnterForeground();
            };
            DesktopWindow windowLoop(*_window, *_renderer, hooks);
            windowLoop.run(frames);
        } else {
            loop(frames);
        }
    }
    // Must come before finish(), which resets the director and takes its renderer away. A failed
    // script skips the picture and keeps its own exit code.
    if (code == 0 && !_options.screenshot.empty()) {
        if (director->screenshot(_options.screenshot))
            std::printf("nova: screenshot written to %s\n", _options.screenshot.c_str());
        else
            code = 1;
    }
    return finish(code);
}

int DesktopApp::playScript(const std::string& path) {
    ScriptRunner::Hooks hooks;
    hooks.screenshot = [](const std::string& file) { return engine::Director::getInstance()->screenshot(file); };
    // The field is attached only for the insertion, so it does not hold on to the keyboard
    // afterwards. Returning false for any other kind of node makes ScriptRunner fail the line.
    hooks.type = [](engine::Node* node, const std::string& text) {
        auto* field = dynamic_cast<engine::TextField*>(node);
        if (!field) return false;
        field->attachWithIME();
        field->insertText(text);
        field->detachWithIME();
        return true;
    };
    hooks.dump = [] { return dumpPlayerState(); };
    // Declared before `runner` and so destroyed after it, because the stepFrame hook refers to
    // this variable.
    std::unique_ptr<DesktopWindow> windowLoop;
    if (_window && _renderer) {
        windowLoop = std::make_unique<DesktopWindow>(*_window, *_renderer, DesktopWindow::Hooks{});
        hooks.stepFrame = [&windowLoop](float dt) { windowLoop->runOnce(dt); };
    }
    ScriptRunner runner(hooks, std::cout);
    std::printf("nova: playing %s\n", path.c_str());
    std::fflush(stdout);
    if (!runner.runFile(path)) {
        std::fprintf(stderr, "nova: %s\n", runner.error().c_str());
        return 3;
    }
    std::printf("nova: script finished\n");
    return 0;
}

// Steps without sleeping, so frames pass as fast as they can be computed while each still counts
// as one animation interval. With `frames` at 0 nothing is stepped.
void DesktopApp::loop(long frames) {
    auto* director = engine::Director::getInstance();
    const float dt = static_cast<float>(director->getAnimationInterval());
    for (long f = 0; (frames < 0 || f < frames) && !director->isEnded(); ++f) director->stepFrame(dt);
}

// The order matters: the HTTP client is shut down before the director is reset, and the director
// lets go of the renderer before _renderer is destroyed. The window goes last, in reverse of
// creation. The code comes back unchanged, so callers can return the result directly.
int DesktopApp::finish(int code) {
    auto* director = engine::Director::getInstance();
    engine::HttpClient::getInstance()->shutdown();
    director->reset();
    director->setRenderer(nullptr);
    engine::AudioEngine::getInstance()->end();
    _renderer.reset();
    _window.reset();
    return code;
}
