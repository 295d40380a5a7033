/*
 * Runs actions on one node in a running scene, advances time by whole frames and checks the node's
 * properties at chosen frames. The expected values rest on 60 frames per second, so a duration of
 * 0.1 lasts 6 frames. Each test starts an action, calls step() and then reads the node, often also
 * checking that finished actions have left it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/StageFixture.h"

using namespace engine;

namespace {

// The node joins a scene that is already running, so actions advance from the first step(). Both
// pointers are plain and nothing here releases them.
class ActionsTest : public testing_support::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        scene = Scene::create();
        Director::getInstance()->runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, FadeOfPointThreeSecondsEndsOnFrame18WithInterpolatedSteps) {
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.3f));
    step(9);
    // 0.3 seconds are 18 frames, so frame 9 gives 255 / 2 = 127.5; the tolerance of 1 allows
    // either rounding.
    EXPECT_NEAR(node->getOpacity(), 128, 1) << "half way after 9 of 18 frames";
    // Frame 17 is the last one before the end: about 255 * 17 / 18 = 241, with the action still
    // running.
    step(8);
    EXPECT_LT(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct IntervalCase {
    const char* name;
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    float start, mid, end;  // values at 0, after 30 of 60 frames, after 60 frames
};

TEST_F(ActionsTest, IntervalActionsReachTheirEndAndInterpolate) {
    // Middle values follow from half the time: EaseIn gives 0.5 squared = 0.25, EaseOut the square
    // root of 0.5 = 0.7071, and EaseBackOut overshoots to 1.0877 before settling at 1. RotateTo
    // 270 turns to -90, the shorter way. Spawn adds x and scale, so its middle is 50 + 2 = 52, the
    // scaling having already finished.
    std::vector<IntervalCase> cases = {
        {"MoveTo", [] { return MoveTo::create(1, Vec2(100, 0)); }, [](Node* n) { return n->getPositionX(); }, 0, 50, 100},
        {"MoveBy", [] { return MoveBy::create(1, Vec2(0, -40)); }, [](Node* n) { return n->getPositionY(); }, 0, -20, -40},
        {"ScaleTo", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->getScaleX(); }, 1, 2, 3},
        {"ScaleBy", [] { return ScaleBy::create(1, 0.5f); }, [](Node* n) { return n->getScaleY(); }, 1, 0.75f, 0.5f},
        {"RotateBy", [] { return RotateBy::create(1, 90); }, [](Node* n) { return n->getRotation(); }, 0, 45, 90},
        {"RotateTo shortest way", [] { return RotateTo::create(1, 270); }, [](Node* n) { return n->getRotation(); }, 0, -45, -90},
        {"FadeTo", [] { return FadeTo::create(1, 55); }, [](Node* n) { return float(n->getOpacity()); }, 255, 155, 55},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { return float(n->getOpacity()); }, 255, 128, 0},
        {"EaseIn rate 2", [] { return EaseIn::create(MoveTo::create(1, Vec2(100, 0)), 2); },
         [](Node* n) { return n->getPositionX(); }, 0, 25, 100},
        {"EaseOut rate 2", [] { return EaseOut::create(MoveTo::create(1, Vec2(100, 0)), 2); },
         [](Node* n) { return n->getPositionX(); }, 0, 70.71f, 100},
        {"EaseInOut rate 2", [] { return EaseInOut::create(MoveTo::create(1, Vec2(100, 0)), 2); },
         [](Node* n) { return n->getPositionX(); }, 0, 50, 100},
        {"EaseBackOut", [] { return EaseBackOut::create(MoveTo::create(1, Vec2(100, 0))); },
         [](Node* n) { return n->getPositionX(); }, 0, 108.77f, 100},
        {"Spawn", [] { return Spawn::create({MoveTo::create(1, Vec2(100, 0)), ScaleTo::create(0.5f, 2)}); },
         [](Node* n) { return n->getPositionX() + n->getScaleX(); }, 1, 52, 102},
        {"Sequence", [] { return Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(30, 0))}); },
         [](Node* n) { return n->getPositionX(); }, 0, 10, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one node, so everything an earlier case changed is put back before the
        // next begins.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->setScale(1);
        node->setRotation(0);
        node->setOpacity(255);
        node->runAction(c.make());
        // Read before any frame has passed: starting an action must not move the node yet.
        EXPECT_NEAR(c.read(node), c.start, 0.6f);
        step(30);
        EXPECT_NEAR(c.read(node), c.mid, 0.6f);
        step(30);
        EXPECT_NEAR(c.read(node), c.end, 0.6f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, InstantActionsFireOnceInSequence) {
    int calls = 0;
    node->runAction(Sequence::create({Hide::create(), DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }),
                                      Show::create(), CallFunc::create([&] { ++calls; })}));
    step();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(calls, 0);
    // 0.25 seconds are 15 frames, and one has already run. On the fifteenth both calls and the
    // Show between them happen together, since instant actions take no time.
    step(14);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(node->isVisible());
    step(10);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, RepeatForeverCarriesTimeOverAndNeverEnds) {
    int loops = 0;
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++loops; })})));
    // Six frames per round give 60 / 6 = 10 loops. If each restart cost one more frame, only 8
    // would fit.
    step(60);
    EXPECT_EQ(loops, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    // Twelve frames would be two more rounds had the action survived.
    step(12);
    EXPECT_EQ(loops, 10);
}

TEST_F(ActionsTest, StopByTagAndActionStartedInsideACallback) {
    auto* move = MoveBy::create(1, Vec2(60, 0));
    move->setTag(5);
    node->runAction(move);
    // The callback stops one action and starts another while the node's actions are being
    // advanced, so the running list must tolerate both changes.
    node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                          node->stopActionByTag(5);
                                          node->runAction(FadeOut::create(0.1f));
                                      })}));
    step(6);
    // The move covers one unit per frame. Reaching 6 shows that it, having been started first,
    // still got its sixth step before the callback stopped it.
    EXPECT_NEAR(node->getPositionX(), 6, 1e-3);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    // The fade started on frame 6 needs six more frames, ending on frame 12.
    step(6);
    EXPECT_EQ(node->getOpacity(), 0);
}

}  // namespace
