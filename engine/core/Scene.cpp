/*
 * Builds a scene as large as the visible area; one whose init fails is deleted and the caller gets
 * null.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene::Scene() = default;

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

}  // namespace engine
