// Skeleton runtime cost for a busy scene: 20 characters of 60 bones and 60
// region slots each, one frame of animation update, triangle building, and
// update plus software drawing (SDL offscreen renderer, 960 x 640).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// Measures a crowd of skeletons at three depths: animation alone, animation plus drawing into a
// counting renderer, and animation plus real software drawing. The skeleton, atlas and page image
// are generated into a temporary folder and loaded back through SkeletonAnimation::create, so no
// shipped asset is needed. One Crowd is built on first use and shared, so animation time runs on
// from one benchmark to the next. Comparing the three results shows roughly what each added stage
// costs.
constexpr int kCharacters = 20;
constexpr int kBones = 60;

// A character-like skeleton: a root, then six limbs of ten bones each; one
// region slot per bone; a 2 s looping animation rotating every bone with
// bezier curves and moving the limb roots.
void writeCharacter(const std::string& dir) {
    std::ostringstream j;
    j << "{\"skeleton\":{\"spine\":\"3.8.55\"},\"bones\":[{\"name\":\"root\"}";
    for (int i = 1; i < kBones; ++i) {
        // Bone 11 is limb 1, joint 0: it hangs from the root, turned by 60 degrees. Bone 12 is
        // joint 1: its parent is b11, and x = 12 puts it at the tip of that bone's length.
        int limb = (i - 1) / 10, joint = (i - 1) % 10;
        std::string parent = joint == 0 ? "root" : "b" + std::to_string(i - 1);
        j << ",{\"name\":\"b" << i << "\",\"parent\":\"" << parent
          << "\",\"length\":12,\"x\":" << (joint == 0 ? 0 : 12)
          << ",\"rotation\":" << (joint == 0 ? limb * 60 : 8) << "}";
    }
    j << "],\"slots\":[";
    for (int i = 0; i < kBones; ++i) {
        // Bone 0 is called root and there is no b0, so slots and animation timelines both need
        // this special case to name an existing bone.
        std::string bone = i == 0 ? "root" : "b" + std::to_string(i);
        j << (i ? "," : "") << "{\"name\":\"s" << i << "\",\"bone\":\"" << bone
          << "\",\"attachment\":\"part\"}";
    }
    j << "],\"skins\":[{\"name\":\"default\",\"attachments\":{";
    // Every slot uses the attachment name part, while path picks the atlas region: odd slots take
    // part, even ones turned, so upright and rotated regions are both exercised.
    for (int i = 0; i < kBones; ++i)
        j << (i ? "," : "") << "\"s" << i << "\":{\"part\":{\"path\":\"" << (i % 2 ? "part" : "turned")
          << "\",\"x\":6,\"width\":20,\"height\":14}}";
    j << "}}],\"animations\":{\"gorvin\":{\"bones\":{";
    for (int i = 0; i < kBones; ++i) {
        j << (i ? "," : "") << "\"" << (i ? "b" + std::to_string(i) : std::string("root"))
          << "\":{\"rotate\":[";
        // Nine keys 0.25 s apart cover 0 to 2 s. Adding i to the sine argument gives each bone its
        // own angles, all within 20 degrees either way.
        for (int k = 0; k <= 8; ++k)
            j << (k ? "," : "") << "{\"time\":" << k * 0.25 << ",\"angle\":" << std::sin(k + i) * 20
              << ",\"curve\":0.25,\"c2\":0.1,\"c3\":0.75}";
        j << "]";
        // Matches bones 1, 11, 21, 31, 41 and 51, the first joint of each limb.
        if (i % 10 == 1)
            j << ",\"translate\":[{},{\"time\":1,\"x\":3,\"y\":2},{\"time\":2}],\"scale\":[{},{\"time\":1,"
                 "\"x\":1.1},{\"time\":2}]";
        j << "}";
    }
    j << "}}}}";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(dir + "/bench.json") << j.str();
    // The rotated region covers 14 by 20 pixels of the page from x = 24, so it neither overlaps
    // the first region nor leaves the 64 by 64 image.
    std::ofstream(dir + "/bench.atlas")
        << "\nbench.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\n"
           "repeat: none\npart\n  rotate: false\n  xy: 0, 0\n  size: 20, 14\n"
           "  orig: 20, 14\n  offset: 0, 0\n  index: -1\nturned\n  rotate: true\n"
           "  xy: 24, 0\n  size: 20, 14\n  orig: 20, 14\n  offset: 0, 0\n  index: -1\n";
    engine::Image page(64, 64, engine::Color4B(200, 120, 90, 255));
    page.savePng(dir + "/bench.png");
}

struct Crowd {
    std::vector<engine::RefPtr<engine::SkeletonAnimation>> nodes;
    Crowd() {
        auto dir = (std::filesystem::temp_directory_path() / "nova-skeleton-bench").string();
        std::filesystem::create_directories(dir);
        writeCharacter(dir);
        for (int i = 0; i < kCharacters; ++i) {
            auto* node = engine::SkeletonAnimation::create(dir + "/bench.json", dir + "/bench.atlas", 1);
            // A failed load leaves the crowd short instead of stopping; the update benchmark
            // compares the count to catch this.
            if (!node) continue;
            // Five columns by integer division: i = 7 is column 2, row 1, at (480, 260).
            node->setPosition(100 + (i % 5) * 190, 120 + (i / 5) * 140);
            node->setAnimation(0, "gorvin", true);
            // Start each at its own phase so they do not move in step.
            node->update(0.1f * i);
            nodes.emplace_back(node);
        }
        // The pool is emptied only after the RefPtrs hold the nodes; clearing it earlier could
        // destroy them.
        engine::AutoreleasePool::getInstance().clear();
    }
    // The step is fixed and does not follow real time, so a slow machine animates the same poses
    // as a fast one.
    void update() {
        for (auto& n : nodes) n->update(1.0f / 60);
    }
    void draw(engine::Renderer& renderer) {
        renderer.beginFrame();
        renderer.clear(engine::Color4B(0, 0, 0, 255));
        for (auto& n : nodes)
            n->visit(renderer, engine::AffineTransform::identity(), 255, engine::Color3B::white());
        renderer.endFrame();
    }
};

Crowd& crowd() {
    static Crowd c;
    return c;
}

void BM_Update20Characters(benchmark::State& state) {
    auto& c = crowd();
    // After SkipWithError the loop below runs no iterations, so a short crowd yields an error and
    // not a misleadingly low time.
    if (c.nodes.size() != kCharacters) state.SkipWithError("skeleton did not load");
    for (auto _ : state) c.update();
    state.counters["slots"] = double(kCharacters * kBones);
}
BENCHMARK(BM_Update20Characters)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndBuild20Characters(benchmark::State& state) {
    // Everything but the rasterising: the renderer only counts.
    auto& c = crowd();
    engine::NullRenderer renderer;
    for (auto _ : state) {
        c.update();
        c.draw(renderer);
    }
    state.counters["triangles"] = double(renderer.getStats().triangles);
}
BENCHMARK(BM_UpdateAndBuild20Characters)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndSoftwareDraw20Characters(benchmark::State& state) {
    auto& c = crowd();
    auto renderer = engine::SdlRenderer::createOffscreen(960, 640);
    // The return matters here, since the loop and the counter after it dereference the renderer.
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    for (auto _ : state) {
        c.update();
        c.draw(*renderer);
    }
    state.counters["drawCalls"] = double(renderer->getStats().drawCalls);
}
BENCHMARK(BM_UpdateAndSoftwareDraw20Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
