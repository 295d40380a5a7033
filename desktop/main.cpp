// The desktop host: reads the command line, sets up files, opens the window
// (or runs headless where there is no display), and runs the game or the
// layout preview.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "desktop/CommandLine.h"
#include "desktop/DesktopView.h"
#include "desktop/DesktopWindow.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/View.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/LayoutLoader.h"

#ifndef NOVA_DEFAULT_ASSETS_DIR
#define NOVA_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {

// Shows one layout document alone, for whoever authors layouts.
bool startPreview(const std::string& name) {
    auto* director = engine::Director::getInstance();
    if (!director->getView()) director->setView(engine::View::create("Nova - " + name));
    director->setDesignResolutionSize(960, 640);
    director->setAnimationInterval(1.0 / 60);
    engine::Node* root = engine::LayoutLoader::load(name);
    if (!root) {
        std::fprintf(stderr, "nova: cannot preview layout '%s' (see the log line above)\n", name.c_str());
        return false;
    }
    // Popups and widgets are drawn around their own origin (the game places
    // them); the preview centres such a layout on the screen.
    bool any = false;
    engine::Rect box;
    for (engine::Node* child : root->getChildren()) {
        engine::Rect b = child->getBoundingBox();
        box = any ? box.unionWith(b) : b;
        any = true;
    }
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

}  // namespace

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
    for (const std::string& dir : cl.moreAssetsDirs) files->addSearchPath(dir);
    if (!cl.dataDir.empty()) files->setWritablePath(cl.dataDir);
    // A screenshot run stops after its frames (one unless told otherwise).
    long frames = cl.frames;
    if (!cl.screenshot.empty() && frames < 0) frames = 1;

    std::unique_ptr<engine::SdlWindow> window;
    if (!cl.headless) {
        std::string why;
        window = engine::SdlWindow::open("Nova", cl.windowWidth, cl.windowHeight, &why);
        if (!window) std::printf("nova: %s; running headless\n", why.c_str());
    }
    const engine::Size frame = window ? window->getPixelSize()
                                      : engine::Size(float(cl.windowWidth), float(cl.windowHeight));
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createOffscreen(int(frame.width), int(frame.height));
    engine::NullRenderer nullRenderer(int(frame.width), int(frame.height));
    auto* director = engine::Director::getInstance();
    director->setRenderer(renderer ? static_cast<engine::Renderer*>(renderer.get()) : &nullRenderer);
    engine::SdlWindow* win = window.get();
    engine::View::setFactory([win, frame](const std::string& title) -> std::unique_ptr<engine::View> {
        if (win) return std::make_unique<DesktopView>(win, title);
        return std::make_unique<engine::HeadlessView>(title, frame);
    });

    AppDelegate app;
    bool preview = !cl.previewLayout.empty();
    if (preview) {
        if (!startPreview(cl.previewLayout)) return 1;
    } else {
        app.initGLContextAttrs();
        if (!app.applicationDidFinishLaunching()) return 1;
    }

    if (window && renderer) {
        DesktopWindow::Hooks hooks;
        hooks.onBackground = [&] {
            if (preview) director->pause();
            else app.applicationDidEnterBackground();
        };
        hooks.onForeground = [&] {
            if (preview) director->resume();
            else app.applicationWillEnterForeground();
        };
        DesktopWindow loop(*window, *renderer, hooks);
        loop.run(frames);
    } else {
        const float dt = static_cast<float>(director->getAnimationInterval());
        for (long f = 0; (frames < 0 || f < frames) && !director->isEnded(); ++f) director->stepFrame(dt);
    }

    int rc = 0;
    if (!cl.screenshot.empty()) {
        if (director->screenshot(cl.screenshot))
            std::printf("nova: screenshot written to %s\n", cl.screenshot.c_str());
        else
            rc = 1;
    }
    director->reset();
    director->setRenderer(nullptr);
    engine::AudioEngine::getInstance()->end();
    renderer.reset();
    window.reset();
    return rc;
}
