/*
 * Runs a scene for one frame through the shared Director, checks that it is still the running one,
 * and resets the Director for later tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

TEST(Smoke, SceneRuns) {
    auto* director = engine::Director::getInstance();
    auto* scene = engine::Scene::create();
    director->runScene(scene);
    director->stepFrame(1.0f / 60);
    EXPECT_EQ(director->getRunningScene(), scene);
    director->reset();
}
