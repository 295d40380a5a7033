// World transforms of a small bone chain against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "SkeletonTestSupport.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"

using engine::Bone;
using engine::Skeleton;

namespace {

struct Expect {
    const char* bone;
    float a, b, c, d, x, y;
};

void expectBone(Skeleton& skeleton, const Expect& e) {
    Bone* bone = skeleton.findBone(e.bone);
    ASSERT_TRUE(bone) << e.bone;
    EXPECT_NEAR(bone->a, e.a, 1e-4) << e.bone;
    EXPECT_NEAR(bone->b, e.b, 1e-4) << e.bone;
    EXPECT_NEAR(bone->c, e.c, 1e-4) << e.bone;
    EXPECT_NEAR(bone->d, e.d, 1e-4) << e.bone;
    EXPECT_NEAR(bone->worldX, e.x, 1e-4) << e.bone;
    EXPECT_NEAR(bone->worldY, e.y, 1e-4) << e.bone;
}

}  // namespace

TEST(Pose, ChainWithRotationScaleAndShear) {
    auto data = skeleton_test::load("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    const float h = std::sqrt(0.5f);
    // root: rotated 90 at (10, 20).
    // upper: x 30 along the root's x axis (which points up); scale 2 x 0.5.
    // lower: at (10, 4) in upper's space; its x axis sheared 45 degrees.
    const Expect chain[] = {
        {"root", 0, -1, 1, 0, 10, 20},
        {"upper", 0, -0.5f, 2, 0, 10, 50},
        {"lower", -0.5f * h, -0.5f, 2 * h, 0, 8, 70},
    };
    for (const auto& e : chain) expectBone(skeleton, e);

    // A point on lower's x axis, through the slot's region attachment: the
    // attachment sits 1 unit along the bone, so its centre is at (1, 0).
    const auto* box = static_cast<const engine::RegionAttachment*>(skeleton.findSlot("tip")->getAttachment());
    ASSERT_TRUE(box);
    float quad[8];
    box->computeWorldVertices(*skeleton.findBone("lower"), quad);
    float cx = (quad[0] + quad[4]) / 2, cy = (quad[1] + quad[5]) / 2;
    EXPECT_NEAR(cx, 8 - 0.5f * h, 1e-4);
    EXPECT_NEAR(cy, 70 + 2 * h, 1e-4);
}

TEST(Pose, InheritanceModes) {
    auto data = skeleton_test::load("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.updateWorldTransform();
    // Every one sits 10 along upper's x axis, at (10, 70); what differs is
    // how much of upper's matrix [0 -0.5; 2 0] (rotation 90, scale 2 x 0.5) it keeps.
    const Expect modes[] = {
        {"pinned", 1, 0, 0, 1, 10, 70},      // translation only
        {"level", 2, 0, 0, 0.5f, 10, 70},    // scale kept, rotation dropped
        {"rigid", 0, -1, 1, 0, 10, 70},      // rotation kept, scale dropped
        {"rigid2", 0, -1, 1, 0, 10, 70},     // same: upper is not reflected
        {"oldflags", 2, 0, 0, 0.5f, 10, 70}  // "inheritRotation": false of older exports
    };
    for (const auto& e : modes) expectBone(skeleton, e);
}

TEST(Pose, ReflectedParent) {
    auto data = skeleton_test::load("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Mirror upper along its y axis: its matrix becomes [0 0.5; 2 0] (det < 0).
    skeleton.findBone("upper")->scaleY = -0.5f;
    skeleton.updateWorldTransform();
    const Expect e[] = {
        {"rigid", 0, 1, 1, 0, 10, 70},    // keeps the reflection
        {"rigid2", 0, -1, 1, 0, 10, 70},  // drops it
        {"level", 2, 0, 0, 0.5f, 10, 70},
    };
    for (const auto& x : e) expectBone(skeleton, x);
}

TEST(Pose, SkeletonPositionAndFlip) {
    auto data = skeleton_test::load("chain.json");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.x = 100;
    skeleton.scaleX = -1;
    skeleton.updateWorldTransform();
    expectBone(skeleton, {"root", 0, 1, 1, 0, 90, 20});
    expectBone(skeleton, {"upper", 0, 0.5f, 2, 0, 90, 50});
}
