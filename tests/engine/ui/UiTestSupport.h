// A stage for widget tests: a running scene, a temporary asset folder with a
// few pictures and layout documents, and touch helpers in design units.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "support/StageFixture.h"

namespace ui_test {

// Gives a test its own folder on disk, named after the test, and lists it ahead of the shipped
// assets in the search paths. SetUp writes a button and a background picture there, then runs a
// new scene for the test to fill. touch() and tap() inject touches through the Director, so a
// widget has to be in that scene to be hit. TearDown puts the former search paths back and drops
// the cached textures.
class UiFixture : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        dir = std::filesystem::path(NOVA_BINARY_DIR) / "test-output" / "ui" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "layouts");
        std::filesystem::create_directories(dir / "Ui");
        // Saved before the paths are replaced below, because TearDown restores them from this
        // copy.
        searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({dir.string() + "/", std::string(NOVA_ASSETS_DIR) + "/"});
        // Pictures are cached across tests, so one loaded earlier must not stand in for a file
        // written below.
        engine::TextureCache::getInstance()->removeAllTextures();
        picture("Ui/btn.png", 120, 40, engine::Color4B(200, 50, 50, 255));
        picture("Ui/bg.png", 64, 64, engine::Color4B(30, 30, 90, 255));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runScene(scene);
        step();
    }
    void TearDown() override {
        StageFixture::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void picture(const std::string& rel, int w, int h, engine::Color4B c) {
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(engine::Image(w, h, c).savePng((dir / rel).string()));
    }
    void layout(const std::string& stem, const std::string& json) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(json, (dir / "layouts" / (stem + ".json")).string()));
    }
    void touch(engine::TouchPhase phase, float x, float y) {
        engine::Director::getInstance()->injectTouch(phase, engine::Vec2(x, y));
    }
    void tap(float x, float y) {
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }

    std::filesystem::path dir;
    std::vector<std::string> searchPaths;
    engine::Scene* scene = nullptr;
};

}  // namespace ui_test
