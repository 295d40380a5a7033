/*
 * Carries the play scene through a scene switch. Each create overload stores its record before
 * init, onEnter then records where the player is and saves, and the end of the transition opens
 * the scene to signals and lifts the switching gate. When the next transition starts, the signal
 * system is cleaned and the observers are removed, so signals are shown only between those two
 * points.
 */
#include "scenes/GameScene.h"

#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "nodes/SignalNode.h"
#include "systems/DataSystem.h"
#include "systems/SignalSystem.h"
#include "systems/User.h"

GameScene* GameScene::create(const SceneData& scene) {
    auto* node = new GameScene();
    node->sceneData = scene;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

GameScene* GameScene::create(const ProjectData& project) {
    auto* node = new GameScene();
    node->projectData = project;
    // Set together with the record: onEnter uses this flag to choose between projectData.scene_id
    // and sceneData.id.
    node->isProjectScene = true;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void GameScene::moveToScene(const SceneData& scene) {
    engine::Director::getInstance()->replaceScene(GameScene::create(scene), kFadeSeconds);
}

void GameScene::moveToProject(const ProjectData& project) {
    engine::Director::getInstance()->replaceScene(GameScene::create(project), kFadeSeconds);
}

void GameScene::onMoveToAnotherScene(const SceneData& scene) {
    moveToScene(scene);
}

void GameScene::onMoveToAnotherProject(const ProjectData& project) {
    moveToProject(project);
}

void GameScene::onEnter() {
    engine::Scene::onEnter();
    // The player is now in this scene (a project scene stands for the scene
    // its project runs in); entering a play scene saves the whole state.
    User::getInstance()->setCurrentScene(isProjectScene ? projectData.scene_id : sceneData.id);
    DataSystem::getInstance()->saveStateUserData();
}

void GameScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    auto* signals = SignalSystem::getInstance();
    signals->clean();
    // The observer has to be in place before the verify calls, or a signal they raise would find
    // no receiver in this scene.
    engine::NotificationCenter::getInstance()->addObserver(this, &GameScene::onSignal, "signal");
    signals->verifyProject();
    signals->verifyCollectingQuest();
    signals->verifyPhone();
    engine::NotificationCenter::getInstance()->postNotification("ntf_off_switching_scene");
    sceneReady = true;
}

void GameScene::onExitTransitionDidStart() {
    engine::Scene::onExitTransitionDidStart();
    SignalSystem::getInstance()->clean();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

void GameScene::onSignal(engine::Ref* object) {
    auto* node = dynamic_cast<SignalNode*>(object);
    if (!node) return;
    // Removal from the parent can drop the last reference, so the node is held until addChild has
    // taken it.
    node->retain();
    node->removeFromParentAndCleanup(false);
    addChild(node, kSignalZOrder);
    node->release();
}
