// Shared pieces of the drawing tests: a stage with the SDL2 offscreen
// renderer installed, solid-colour textures, and pixel look-ups in world units.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "support/StageFixture.h"

namespace render_test {

inline engine::Texture* solidTexture(int w, int h, engine::Color4B c) {
    return engine::Texture::create(engine::Image(w, h, c), "solid");
}

inline bool near(engine::Color4B a, engine::Color4B b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class DrawFixture : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(NOVA_ASSETS_DIR);
        renderer = engine::SdlRenderer::createOffscreen(960, 640);
        ASSERT_TRUE(renderer);
        auto* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(960, 640));
        director->setDesignResolutionSize(960, 640);
        director->setRenderer(renderer.get());
        scene = engine::Scene::create();
        director->runScene(scene);
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        StageFixture::TearDown();
        renderer.reset();
    }
    // Draws the stage and keeps the pixels.
    void frame() {
        ASSERT_TRUE(engine::Director::getInstance()->drawScene());
        pixels = renderer->readPixels();
    }
    // The pixel under a world point (design units, y up; scale 1 here).
    engine::Color4B at(float x, float y) const { return pixels.getPixel(int(x), 640 - 1 - int(y)); }

    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::Scene* scene = nullptr;
    engine::Image pixels;
};

}  // namespace render_test
