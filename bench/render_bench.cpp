// Drawing cost of a busy frame through the SDL2 software renderer offscreen:
// 1,000 sprites (scaled, rotated, tinted, from a few textures) and 200 labels
// (static text, drawn from their cached textures), 960 x 640. Also the cost
// of re-laying out and re-rendering a label whose text changes every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

struct Stage {
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::RefPtr<engine::Scene> scene;
};

// `rotatedEvery`: one sprite in that many is turned (0 = none).
Stage makeStage(int sprites, int labels, int rotatedEvery = 1) {
    engine::FileUtils::getInstance()->addSearchPath(NOVA_ASSETS_DIR);
    Stage st;
    st.renderer = engine::SdlRenderer::createOffscreen(960, 640);
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(960, 640));
    director->setDesignResolutionSize(960, 640);
    director->setRenderer(st.renderer.get());
    st.scene = engine::Scene::create();
    engine::Texture* textures[4];
    for (int i = 0; i < 4; ++i) {
        engine::Image img(32 + i * 16, 32 + i * 16, engine::Color4B(uint8_t(60 * i), 200, uint8_t(255 - 60 * i), 255));
        for (int y = 0; y < img.getHeight(); ++y)  // a soft edge so blending has work to do
            for (int x = 0; x < 4; ++x) img.setPixel(x, y, engine::Color4B(255, 255, 255, 64));
        textures[i] = engine::Texture::create(img, "bench" + std::to_string(i));
    }
    for (int i = 0; i < sprites; ++i) {
        auto* s = engine::Sprite::createWithTexture(textures[i % 4]);
        s->setPosition(float((i * 37) % 960), float((i * 91) % 640));
        if (rotatedEvery > 0 && i % rotatedEvery == 0) s->setRotation(float(1 + (i * 13) % 359));
        s->setScale(0.5f + float(i % 5) * 0.2f);
        s->setOpacity(uint8_t(128 + i % 128));
        st.scene->addChild(s);
    }
    for (int i = 0; i < labels; ++i) {
        auto* l = engine::Label::createWithTTF("Nhiệm vụ " + std::to_string(i), i % 2 ? "arialbd.ttf" : "Arial",
                                               float(14 + i % 10));
        l->setPosition(float((i * 53) % 960), float((i * 29) % 640));
        st.scene->addChild(l);
    }
    director->runScene(st.scene.get());
    director->drawScene();  // first frame uploads textures and renders label pictures
    return st;
}

void tearDown(Stage& st) {
    auto* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(nullptr);
    st.scene = nullptr;
    engine::AutoreleasePool::getInstance().clear();
    st.renderer.reset();
}

// state.range(0): one sprite in that many is rotated (0 = none, 1 = all).
void BM_Frame_1000Sprites_200Labels(benchmark::State& state) {
    Stage st = makeStage(1000, 200, int(state.range(0)));
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->drawScene();
        benchmark::DoNotOptimize(st.renderer->getStats().drawCalls);
    }
    state.counters["draw_calls"] = double(st.renderer->getStats().drawCalls);
    tearDown(st);
}
BENCHMARK(BM_Frame_1000Sprites_200Labels)->Arg(0)->Arg(10)->Arg(1)->ArgName("rotated_every")->Unit(benchmark::kMillisecond);

void BM_LabelTextChangesEveryFrame(benchmark::State& state) {
    Stage st = makeStage(0, 0);
    auto* label = engine::Label::createWithTTF("0", "Arial", 20);
    label->setPosition(480, 320);
    st.scene->addChild(label);
    int n = 0;
    for (auto _ : state) {
        label->setString("Kinh nghiệm " + std::to_string(n++));
        engine::Director::getInstance()->drawScene();
    }
    tearDown(st);
}
BENCHMARK(BM_LabelTextChangesEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
