#include "AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/platform/View.h"
#include "scenes/LoadingScene.h"
#include "systems/ActivitySystem.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"

void AppDelegate::initGLContextAttrs() {
    engine::ContextAttributes attributes;
    attributes.red = attributes.green = attributes.blue = attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    engine::View::setContextAttributes(attributes);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // 1. A drawing view, when the host has not installed one.
    if (!director->getView()) director->setView(engine::View::create("My Game"));
    // 2. Fixed-height 960 × 640 design resolution.
    director->setDesignResolutionSize(960, 640);
    // 3. Frame interval.
    director->setAnimationInterval(1.0 / 60);
    // 4. Content, the player's saved state and the NPC roster.
    DataSystem::getInstance()->loadDB();
    // 5. The rule engine.
    ActivitySystem::getInstance()->run();
    // 6. The signal tracker.
    SignalSystem::getInstance()->run();
    // 7. The loading scene runs first.
    director->runScene(LoadingScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->pause(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->resume(); }
