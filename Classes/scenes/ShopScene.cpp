/*
 * Shows raised signals above the shop from onEnter on, cleans the signal system as soon as the
 * leaving transition starts, and on exit saves the user state before removing its observers.
 */
#include "scenes/ShopScene.h"

#include "engine/events/NotificationCenter.h"
#include "nodes/SignalNode.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"

ShopScene* ShopScene::create() {
    auto* scene = new ShopScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

void ShopScene::onEnter() {
    engine::Scene::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(this, &ShopScene::onSignal, "signal");
}

void ShopScene::onExitTransitionDidStart() {
    engine::Scene::onExitTransitionDidStart();
    SignalSystem::getInstance()->clean();
}

void ShopScene::onExit() {
    DataSystem::getInstance()->saveStateUserData();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::Scene::onExit();
}

void ShopScene::onSignal(engine::Ref* object) {
    auto* node = dynamic_cast<SignalNode*>(object);
    if (!node) return;
    // Holds the node while it has no parent, since the removal could otherwise release its last
    // reference.
    node->retain();
    node->removeFromParentAndCleanup(false);
    addChild(node, kSignalZOrder);
    node->release();
}
