// Playing animations on a node on the stage: loop ends reported with their
// count, one-shot animations, switching from inside the listener, and the
// per-frame update running only while the node is on the stage.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "SkeletonTestSupport.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/LogCapture.h"
#include "support/StageFixture.h"

using engine::SkeletonAnimation;

namespace {

// Puts a running scene on the stage for each test and records listener calls against a frame
// counter. The counter moves in stepFrames alone, so the frame run in SetUp, or a direct call of
// step, does not shift the expected frame numbers.
class AnimationStateTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runScene(scene);
        step();
    }
    SkeletonAnimation* addSquares() {
        auto* node = SkeletonAnimation::create(skeleton_test::fixture("squares.json"),
                                               skeleton_test::fixture("squares.atlas"), 1);
        EXPECT_TRUE(node);
        scene->addChild(node);
        return node;
    }
    engine::Scene* scene = nullptr;
    // (frame, track, loop count) of every listener call.
    std::vector<std::tuple<int, int, int>> calls;
    // Raised before the frame is run, so a listener called during the first counted frame records
    // 1, not 0.
    int frame = 0;
    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            step();
        }
    }
};

}  // namespace

TEST_F(AnimationStateTest, LoopEndsAreReportedWithTheirCount) {
    auto* node = addSquares();
    ASSERT_TRUE(node->setAnimation(0, "loop1", true));
    node->setCompleteListener([&](int track, int loops) { calls.emplace_back(frame, track, loops); });
    // A frame is 1/60 s and loop1 ends after 60 of them, so 59 frames must leave the list empty.
    stepFrames(59);
    EXPECT_TRUE(calls.empty());
    // 131 more frames make 190 in total: past the third end at 180 and short of a fourth at 240.
    stepFrames(180 - 59 + 10);
    using C = std::tuple<int, int, int>;
    EXPECT_EQ(calls, (std::vector<C>{C{60, 0, 1}, C{120, 0, 2}, C{180, 0, 3}}));
    EXPECT_EQ(node->getCurrentAnimationName(0), "loop1");
}

TEST_F(AnimationStateTest, OnceAnimationCompletesOnceAndHolds) {
    auto* node = addSquares();
    ASSERT_TRUE(node->setAnimation(0, "once", false));
    node->setCompleteListener([&](int track, int loops) { calls.emplace_back(frame, track, loops); });
    // The animation ends at frame 30. Had it looped, 120 frames would have given four calls
    // instead of one.
    stepFrames(120);
    using C = std::tuple<int, int, int>;
    EXPECT_EQ(calls, (std::vector<C>{C{30, 0, 1}}));
    EXPECT_EQ(node->getCurrentAnimationName(0), "once");
}

TEST_F(AnimationStateTest, ListenerMaySwitchTheAnimation) {
    // The way idle variants work: at the end of a loop, start another
    // animation once, then come back.
    auto* node = addSquares();
    node->setAnimation(0, "loop1", true);
    std::vector<std::string> seen;
    // The name is read before the switch, so each entry names the animation that has just ended. A
    // new setAnimation starts the loop count again, which is why loop1 reports 1 both times.
    node->setCompleteListener([&](int track, int loops) {
        seen.push_back(node->getCurrentAnimationName(track) + ":" + std::to_string(loops));
        if (node->getCurrentAnimationName(track) == "loop1")
            node->setAnimation(track, "once", false);
        else
            node->setAnimation(track, "loop1", true);
    });
    // The ends fall on frames 60, 90 and 150. The third call starts "once" again, so that is the
    // name left on the track.
    stepFrames(60 + 30 + 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"loop1:1", "once:1", "loop1:1"}));
    EXPECT_EQ(node->getCurrentAnimationName(0), "once");
}

TEST_F(AnimationStateTest, ListenerMayRemoveTheNode) {
    auto* node = addSquares();
    node->setAnimation(0, "loop1", true);
    int count = 0;
    // The node leaves its parent while its own update is calling the listener. After that the test
    // reads the counter and not the node, as the scene may have held the last reference. Without
    // the removal, 200 frames would give three ends.
    node->setCompleteListener([&](int, int) {
        ++count;
        node->removeFromParent();
    });
    stepFrames(200);
    EXPECT_EQ(count, 1);
}

TEST_F(AnimationStateTest, UpdatesOnlyWhileOnTheStage) {
    auto* node = SkeletonAnimation::create(skeleton_test::fixture("squares.json"),
                                           skeleton_test::fixture("squares.atlas"), 1);
    ASSERT_TRUE(node);
    // The test's own reference carries the node through the frames it spends without a parent;
    // release at the end balances it.
    node->retain();
    node->setAnimation(0, "loop1", true);
    int count = 0;
    node->setCompleteListener([&](int, int) { ++count; });
    stepFrames(90);  // detached: paused
    EXPECT_EQ(count, 0);
    scene->addChild(node);
    // The 90 detached frames added nothing to the animation time, so one full second on the stage
    // brings exactly the first end.
    stepFrames(60);
    EXPECT_EQ(count, 1);
    // Removing with cleanup stops the schedule; the game schedules it again
    // when it moves a character to another scene.
    node->removeFromParent();
    scene->addChild(node);
    stepFrames(60);
    EXPECT_EQ(count, 1);
    node->scheduleUpdate();
    // The track kept its time while the node was unscheduled, so one more second completes the
    // second loop.
    stepFrames(60);
    EXPECT_EQ(count, 2);
    node->release();
}

TEST_F(AnimationStateTest, UnknownAnimationKeepsTheTrack) {
    auto* node = addSquares();
    node->setAnimation(0, "loop1", true);
    testing_support::LogCapture log;
    EXPECT_FALSE(node->setAnimation(0, "dance", true));
    EXPECT_EQ(log.count("dance"), 1u);
    EXPECT_EQ(node->getCurrentAnimationName(0), "loop1");
    EXPECT_EQ(node->getCurrentAnimationName(3), "");
    node->clearTrack(0);
    EXPECT_EQ(node->getCurrentAnimationName(0), "");
}

TEST_F(AnimationStateTest, LargeStepReportsEveryLoopPassed) {
    auto* node = addSquares();
    node->setAnimation(0, "loop1", true);
    std::vector<int> counts;
    node->setCompleteListener([&](int, int loops) { counts.push_back(loops); });
    // A single frame of 2.5 s passes the ends at 1 s and 2 s, and both must be reported in order,
    // not merged into one call.
    step(1, 2.5f);
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}
