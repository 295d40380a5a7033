// Timelines sampled at keys and between them: every curve kind in both
// export layouts, the other bone timelines, slot timelines, draw order and
// mesh deform.
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/Curve.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/Skeleton.h"

using engine::Skeleton;

namespace {

// Poses a fresh setup pose with the animation at `time` (played once).
void pose(Skeleton& skeleton, const std::string& animation, float time, bool loop = false) {
    skeleton.setBonesToSetupPose();
    skeleton.resetDrawOrder();
    const auto* a = skeleton.getData().findAnimation(animation);
    ASSERT_TRUE(a) << animation;
    a->apply(skeleton, time, loop);
}

}  // namespace

TEST(Timeline, RotateCurvesInBothLayouts) {
    struct Case {
        const char* animation;
        float time;
        float angle;  // added to the setup rotation of 10
        bool loop;
    };
    // bezier keys (1/3, 0, 2/3, 1): x(t) = t and y(t) = 3t^2 - 2t^3.
    const Case cases[] = {
        {"linear", 0, 0, false},
        {"linear", 0.25f, 22.5f, false},
        {"linear", 1, 90, false},
        {"linear", 1.5f, 60, false},
        {"linear", 2, 30, false},
        {"linear", 3, 30, false},
        {"linear", 2.25f, 22.5f, true},
        {"stepped", 0, 0, false},
        {"stepped", 0.5f, 0, false},
        {"stepped", 0.999f, 0, false},
        {"stepped", 1, 90, false},
        {"bezier", 0, 0, false},
        {"bezier", 0.25f, 90 * 0.15625f, false},
        {"bezier", 0.5f, 45, false},
        {"bezier", 0.75f, 90 * 0.84375f, false},
        {"bezier", 1, 90, false},
        {"wrap", 0.5f, 180, false},  // 160 to -160 the short way, through 180
        {"wrap", 0.25f, 170, false},
        {"late", 0.25f, 0, false},  // before the first key: setup pose
        {"late", 0.5f, 40, false},
        {"late", 0.75f, 50, false},
    };
    for (const char* file : {"curves.json", "curves37.json"}) {
        auto data = skeleton_test::load(file);
        ASSERT_TRUE(data) << file;
        Skeleton skeleton(data);
        for (const auto& c : cases) {
            pose(skeleton, c.animation, c.time, c.loop);
            float got = skeleton.findBone("arm")->rotation - 10;
            float diff = std::remainder(got - c.angle, 360.0f);
            EXPECT_NEAR(diff, 0, 1e-3) << file << " " << c.animation << " at " << c.time << ": " << got;
        }
    }
}

TEST(Timeline, BezierAgainstDirectSolution) {
    // An asymmetric curve: compare with the curve solved by plain bisection.
    engine::Curve curve = engine::Curve::bezier(0.25f, 0.1f, 0.25f, 1.0f);
    auto bez = [](double t, double p1, double p2) {
        return 3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 + t * t * t;
    };
    for (double x : {0.05, 0.2, 0.4, 0.6, 0.9}) {
        double lo = 0, hi = 1;
        for (int i = 0; i < 60; ++i) {
            double mid = (lo + hi) / 2;
            (bez(mid, 0.25, 0.25) < x ? lo : hi) = mid;
        }
        EXPECT_NEAR(curve.apply(static_cast<float>(x)), bez(lo, 0.1, 1.0), 1e-5) << x;
    }
    EXPECT_EQ(engine::Curve::stepped().apply(0.99f), 0);
    EXPECT_EQ(engine::Curve::linear().apply(0.3f), 0.3f);
}

TEST(Timeline, TranslateScaleShearKeepDefaults) {
    for (const char* file : {"curves.json", "curves37.json"}) {
        auto data = skeleton_test::load(file);
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        auto* arm = skeleton.findBone("arm");
        pose(skeleton, "moves", 0.5f);
        EXPECT_NEAR(arm->x, 5 + 5, 1e-4) << file;
        EXPECT_NEAR(arm->y, 6 - 2, 1e-4) << file;
        EXPECT_NEAR(arm->scaleX, 2 * 2, 1e-4) << file;  // setup 2 times keyed 1..3
        EXPECT_NEAR(arm->scaleY, 1, 1e-4) << file;
        EXPECT_NEAR(arm->shearX, 0, 1e-4) << file;  // shear keys start at 0.5
        pose(skeleton, "moves", 0.75f);
        EXPECT_NEAR(arm->shearX, 10, 1e-4) << file;
        EXPECT_NEAR(arm->shearY, 5, 1e-4) << file;
    }
}

TEST(Timeline, ScaleMultipliesTranslationsNotAngles) {
    auto data = skeleton_test::load("curves.json", "squares.atlas", 0.5f);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    auto* arm = skeleton.findBone("arm");
    EXPECT_NEAR(arm->x, 2.5f, 1e-5);
    pose(skeleton, "moves", 1);
    EXPECT_NEAR(arm->x, 2.5f + 5, 1e-4);
    EXPECT_NEAR(arm->y, 3 - 2, 1e-4);
    EXPECT_NEAR(arm->scaleX, 6, 1e-4);
    EXPECT_NEAR(arm->shearX, 20, 1e-4);
    pose(skeleton, "linear", 1);
    EXPECT_NEAR(arm->rotation, 100, 1e-4);
}

TEST(Timeline, SlotColourAndAttachment) {
    auto data = skeleton_test::load("squares.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    auto* a = skeleton.findSlot("a");
    auto* b = skeleton.findSlot("b");
    const auto* white = a->getAttachment();
    ASSERT_TRUE(white);
    EXPECT_EQ(white->getName(), "white");

    pose(skeleton, "tint", 0.25f);
    EXPECT_EQ(a->getAttachment(), white);  // before the first attachment key
    EXPECT_NEAR(b->color.r, 0.75f, 1e-4);
    EXPECT_NEAR(b->color.b, 0.25f, 1e-4);
    EXPECT_NEAR(b->color.a, 0.75f, 1e-4);
    pose(skeleton, "tint", 0.5f);
    EXPECT_EQ(a->getAttachment(), nullptr);  // "name": null empties the slot
    pose(skeleton, "tint", 0.8f);
    ASSERT_TRUE(a->getAttachment());
    EXPECT_EQ(a->getAttachment()->getName(), "red");
}

TEST(Timeline, DrawOrderOffsetsAndReset) {
    auto data = skeleton_test::load("squares.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    auto names = [&] {
        std::string s;
        for (auto* slot : skeleton.getDrawOrder()) s += slot->getName();
        return s;
    };
    pose(skeleton, "order", 0.25f);
    EXPECT_EQ(names(), "abcdem");
    pose(skeleton, "order", 0.5f);
    EXPECT_EQ(names(), "bcadem");  // "a" moved two places up
    pose(skeleton, "order", 0.8f);
    EXPECT_EQ(names(), "abcdem");  // a key without offsets restores the setup order
}

TEST(Timeline, MeshDeformWeightsAndLinkedMeshes) {
    auto data = skeleton_test::load("squares.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    auto* m = skeleton.findSlot("m");
    pose(skeleton, "wobble", 0.5f);
    skeleton.updateWorldTransform();
    ASSERT_EQ(m->deform.size(), 8u);
    EXPECT_NEAR(m->deform[2], -8 + 2, 1e-4);  // second vertex moved by half of (4, 2)
    EXPECT_NEAR(m->deform[3], 8 + 1, 1e-4);
    EXPECT_NEAR(m->deform[0], -8, 1e-4);

    // A linked mesh shares the parent's geometry and, by default, its deform keys.
    ASSERT_TRUE(skeleton.getAttachment(m->getData().index, "redpatch"));
    m->setAttachment(skeleton.getAttachment(m->getData().index, "redpatch"));
    EXPECT_TRUE(m->deform.empty());
    pose(skeleton, "wobble", 1);
    ASSERT_EQ(m->deform.size(), 8u);
    EXPECT_NEAR(m->deform[2], -4, 1e-4);

    // Weighted: half of the third vertex follows "left" (at -40), half "right" (at 0).
    auto* spread =
        static_cast<const engine::MeshAttachment*>(skeleton.getAttachment(m->getData().index, "spread"));
    ASSERT_TRUE(spread);
    ASSERT_TRUE(spread->isWeighted());
    skeleton.setBonesToSetupPose();
    skeleton.updateWorldTransform();
    float v[8];
    spread->computeWorldVertices(skeleton.getBones().data(), m->getBone(), {}, v);
    const float want[8] = {-48, -8, -48, 8, -12, 8, 8, -8};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(v[i], want[i], 1e-4) << i;
}
