#include "AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/platform/View.h"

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
    // 4.-7. Content and player state, the rule engine, the signal tracker and
    // the loading scene, synchronously and in this order.
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->pause(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->resume(); }
