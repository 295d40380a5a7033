/*
 * Drives nodes and scenes through the shared Director one frame of 1/60 s at a time and checks
 * what happens to them on the way. Recording nodes and scenes write their callbacks and
 * destructors into a shared journal, and the tests compare that journal with the exact expected
 * order. Tests that need a running stage start a scene first, since nodes off the stage neither
 * enter nor tick. Objects from create() that nobody retains die at the end of a frame, so tests
 * step once before expecting a destructor, and hold a RefPtr where a node must outlive its
 * removal.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/RecordingNode.h"
#include "support/StageFixture.h"

using namespace engine;
using testing_support::Journal;
using testing_support::makeJournal;
using testing_support::RecordingNode;
using testing_support::RecordingScene;

namespace {

// Adds nothing to StageFixture; it gives the tests their suite name and access to step().
class NodeLifecycleTest : public testing_support::StageFixture {};

TEST_F(NodeLifecycleTest, AddToRunningParentEntersAndRemoveExits) {
    Journal j = makeJournal();
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    auto* parent = RecordingNode::create("p", j);
    auto* child = RecordingNode::create("c", j);
    parent->addChild(child);
    EXPECT_TRUE(j->empty()) << "nothing enters while the parent is off the stage";
    scene->addChild(parent);
    // Children enter before their parent, and the enterDone calls start when the whole subtree has
    // entered.
    EXPECT_EQ(*j, (std::vector<std::string>{"c:enter", "p:enter", "c:enterDone", "p:enterDone"}));
    j->clear();
    parent->removeFromParent();
    // parent and child are plain pointers without a reference of their own. After this frame both
    // objects are destroyed and must not be used again.
    step();
    EXPECT_EQ(*j, (std::vector<std::string>{"c:exitStart", "p:exitStart", "c:exit", "p:exit", "p:dtor", "c:dtor"}));
}

TEST_F(NodeLifecycleTest, ReplaceSceneCallbackOrderAndFadeTiming) {
    Journal j = makeJournal();
    auto* director = Director::getInstance();
    director->runScene(RecordingScene::create("A", j));
    EXPECT_EQ(*j, (std::vector<std::string>{"A:enter", "A:enterDone"}));
    j->clear();
    director->replaceScene(RecordingScene::create("B", j), 0.5f);
    director->replaceScene(RecordingScene::create("C", j), 0.0f);  // queued behind the fade
    EXPECT_TRUE(j->empty()) << "the replacement starts with the next frame";
    step();
    // The old scene has begun to leave and the new one has entered, so both are alive during the
    // fade. A:exit and B:enterDone wait for its end.
    EXPECT_EQ(*j, (std::vector<std::string>{"A:exitStart", "B:enter"}));
    EXPECT_TRUE(director->isTransitioning());
    step(28);  // 29 frames of 1/60 s: still fading
    EXPECT_TRUE(director->isTransitioning());
    // The frame that started the fade counts too: 1 + 28 = 29 frames, and 29/60 s of 0.5 s is
    // 29/30.
    EXPECT_NEAR(director->getTransitionProgress(), 29.0 / 30, 1e-3);
    EXPECT_EQ(j->size(), 2u);
    step();  // frame 30 ends the 0.5 s fade
    // The old scene is destroyed before the new one gets enterDone.
    EXPECT_EQ(*j, (std::vector<std::string>{"A:exitStart", "B:enter", "A:exit", "A:dtor", "B:enterDone"}));
    j->clear();
    step();  // the queued replace runs next, with no fade
    // Without a fade the same five callbacks run in the same order, but within a single frame.
    EXPECT_EQ(*j, (std::vector<std::string>{"B:exitStart", "C:enter", "B:exit", "B:dtor", "C:enterDone"}));
    EXPECT_EQ(director->getPendingSceneCount(), 0u);
}

TEST_F(NodeLifecycleTest, ActionsAndSchedulesPauseWhileDetachedAndResumeOnReentry) {
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    // The RefPtr keeps the node alive while it has no parent, before the first addChild and
    // between the removal and the second one.
    RefPtr<Node> node(Node::create());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    // 60 units in one second is one unit per frame, so the position can be compared directly with
    // the number of frames on stage.
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    step(10);
    EXPECT_EQ(ticks, 0) << "a node that never entered runs nothing";
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    step(30);
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    // Passing false keeps the action and the schedule. They stand still while the node is
    // detached, so ticks and position stay at 30.
    node->removeFromParentAndCleanup(false);
    step(30);
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    scene->addChild(node);
    // Both go on from where they stopped: 30 + 30 gives 60 ticks and x = 60. A restarted move
    // would still be under way and end elsewhere.
    step(30);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(NodeLifecycleTest, RemovalWithCleanupStopsActionsAndSchedules) {
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    RefPtr<Node> node(Node::create());
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Removal without an argument cleans up, so coming back on stage in the next line finds
    // nothing to resume.
    node->removeFromParent();
    scene->addChild(node);
    step(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeLifecycleTest, NodeCanRemoveItselfFromItsOwnAction) {
    Journal j = makeJournal();
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    auto* node = RecordingNode::create("n", j);
    scene->addChild(node);
    bool after = false;
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(),
                                      CallFunc::create([&] { after = true; })}));
    // The delay of 0.1 s ends with the sixth frame, and the removal happens in that same frame.
    step(6);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(after) << "removal cleans up the rest of the sequence";
    step();
    // The node is removed while its own action is running, so its destruction must wait. It is
    // expected by the end of the following frame.
    EXPECT_EQ(j->back(), "n:dtor");
}

TEST_F(NodeLifecycleTest, NodeCanRemoveItselfFromItsOwnScheduleAndUpdate) {
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    auto* node = Node::create();
    scene->addChild(node);
    node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.05f, "bye");
    // The callback is due after 0.05 s, which is three frames; five leave room for rounding.
    step(5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeLifecycleTest, UnretainedObjectIsReleasedAtFrameEnd) {
    Journal j = makeJournal();
    // Nothing retains this node, so the frame's end releases it. "kept" has a RefPtr and survives
    // the same frame.
    RecordingNode::create("loose", j);
    RefPtr<RecordingNode> kept(RecordingNode::create("kept", j));
    EXPECT_TRUE(j->empty());
    step();
    EXPECT_EQ(*j, (std::vector<std::string>{"loose:dtor"}));
    // This drops the last reference, so the destructor runs at once without another frame.
    kept.reset();
    EXPECT_EQ(j->back(), "kept:dtor");
}

TEST_F(NodeLifecycleTest, ZOrderIsStableForEqualZ) {
    auto* parent = Node::create();
    Node* nodes[4];
    // Nodes 0 and 2 share z = 1 and must keep the order in which they were added. The expected
    // order by index is 3, 1, 0, 2.
    int z[4] = {1, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        nodes[i] = Node::create();
        parent->addChild(nodes[i], z[i]);
    }
    const auto& c = parent->getChildren();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0], nodes[3]);
    EXPECT_EQ(c[1], nodes[1]);
    EXPECT_EQ(c[2], nodes[0]);
    EXPECT_EQ(c[3], nodes[2]);
}

TEST_F(NodeLifecycleTest, FindsChildrenByNameAndTagDirectAndRecursive) {
    auto* root = Node::create();
    auto* mid = Node::create();
    auto* leaf = Node::create();
    leaf->setName("leaf");
    leaf->setTag(7);
    mid->addChild(leaf);
    root->addChild(mid);
    // getChildByName looks at direct children, and leaf is a grandchild of root, so it takes the
    // recursive search to find it.
    EXPECT_EQ(root->getChildByName("leaf"), nullptr);
    EXPECT_EQ(root->findChildByNameRecursive("leaf"), leaf);
    EXPECT_EQ(root->findChildByTagRecursive(7), leaf);
    EXPECT_EQ(mid->getChildByTag(7), leaf);
}

TEST_F(NodeLifecycleTest, WorldTransformComposesPositionAnchorScaleAndRotation) {
    auto* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90);  // clockwise on screen
    auto* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setScale(2);
    child->setPosition(10, 0);
    parent->addChild(child);
    // The point (10, 5) is the child's anchor, half of 20 x 10, so the scale of 2 does not move it
    // and it lies at (10, 0) in the parent. Turning that by 90 degrees clockwise gives (0, -10),
    // and adding (100, 50) gives (100, 40).
    Vec2 centre = child->convertToWorldSpace(Vec2(10, 5));
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 40, 1e-3);
    Vec2 back = child->convertToNodeSpace(centre);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
}

TEST_F(NodeLifecycleTest, UserObjectIsRetained) {
    Journal j = makeJournal();
    RefPtr<Node> holder(Node::create());
    // After the next frame the holder's reference is the one that keeps the payload alive, so
    // destroying the holder destroys the payload too.
    holder->setUserObject(RecordingNode::create("payload", j));
    step();
    EXPECT_TRUE(j->empty());
    holder.reset();
    EXPECT_EQ(*j, (std::vector<std::string>{"payload:dtor"}));
}

TEST_F(NodeLifecycleTest, VisibleSizeFollowsTheFrameAspectWithFixedHeight) {
    auto* d = Director::getInstance();
    d->setDesignResolutionSize(960, 640);
    // The height stays at 640 and the width is 640 * w / h. For 1920 x 1080 that is 640 * 1.7778 =
    // 1137.78, and 480 x 320 has the design's own aspect and gives 960.
    struct Case { float w, h, visibleW; } cases[] = {{960, 640, 960}, {1920, 1080, 1137.777f}, {800, 640, 800},
                                                    {480, 320, 960}};
    for (auto c : cases) {
        d->setFrameSize(Size(c.w, c.h));
        EXPECT_NEAR(d->getVisibleSize().width, c.visibleW, 1e-2) << c.w << "x" << c.h;
        EXPECT_EQ(d->getVisibleSize().height, 640);
    }
    // The Director outlives this test, so the frame size is put back.
    d->setFrameSize(Size(960, 640));
}

TEST_F(NodeLifecycleTest, MainThreadQueueRunsPostedTasksOnTheNextFrame) {
    int ran = 0;
    std::thread worker([&] { Director::getInstance()->runOnMainThread([&] { ++ran; }); });
    // Joining first proves that the task was already posted when ran is still 0. The task itself
    // runs in step(), on this thread, so ran needs no lock.
    worker.join();
    EXPECT_EQ(ran, 0);
    step();
    EXPECT_EQ(ran, 1);
}

TEST_F(NodeLifecycleTest, PausedDirectorStepsNothing) {
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    auto* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    Director::getInstance()->pause();
    step(5);
    Director::getInstance()->resume();
    // The five paused frames are not made up for after resume, so the count is 2 and not 7.
    step(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
}

}  // namespace
