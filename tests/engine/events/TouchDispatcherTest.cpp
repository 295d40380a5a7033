/*
 * Sends touches through the Director and checks which node's listener gets them. A listener that
 * returns true from its began handler claims the touch and then receives its moved and ended
 * phases. Nodes higher in the drawing order are asked first, and one that claims and swallows
 * keeps the touch from those below. The handlers write to a shared log, whose order the tests
 * compare.
 */
#include "engine/events/TouchDispatcher.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "support/StageFixture.h"

using namespace engine;

namespace {

class TouchDispatcherTest : public testing_support::StageFixture {
protected:
    // A node whose listener claims touches inside its box and logs what it gets.
    Node* addTarget(Node* parent, const std::string& name, Rect box, bool swallow, int z = 0) {
        auto* n = Node::create();
        n->setName(name);
        n->setPosition(box.origin);
        n->setContentSize(box.size);
        parent->addChild(n, z);
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, n, name](const Touch& t) {
            // The touch arrives in world coordinates. Converted to the node's own space, the box
            // to test starts at (0, 0) wherever the node stands.
            Vec2 p = n->convertToNodeSpace(t.location);
            bool inside = Rect(0, 0, n->getContentSize().width, n->getContentSize().height).containsPoint(p);
            if (inside) log.push_back(name + ":began");
            return inside;
        };
        // Ended and moved are logged without testing the box, so an entry in the log proves that
        // the touch had been claimed.
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        Director::getInstance()->getTouchDispatcher()->addListener(l, n);
        return n;
    }
    // The three phases use the same point, so each listener that claims the tap adds three
    // entries.
    void tap(Vec2 p) {
        auto* d = Director::getInstance();
        d->injectTouch(TouchPhase::Began, p);
        d->injectTouch(TouchPhase::Moved, p);
        d->injectTouch(TouchPhase::Ended, p);
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, TopmostSwallowingListenerTakesTheTouch) {
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    addTarget(scene, "below", Rect(0, 0, 100, 100), true);
    // Both nodes have z = 0, so the one added later lies on top. The boxes overlap from 50 to 100,
    // and (75, 75) is in both.
    Node* above = addTarget(scene, "above", Rect(50, 50, 100, 100), true);
    tap(Vec2(75, 75));
    EXPECT_EQ(log, (std::vector<std::string>{"above:began", "above:moved", "above:ended"}));
    log.clear();
    tap(Vec2(10, 10));  // only the lower one is there
    EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:moved", "below:ended"}));
    log.clear();
    above->setVisible(false);
    tap(Vec2(75, 75));
    EXPECT_EQ(log.front(), "below:began") << "an invisible node takes no touch";
}

TEST_F(TouchDispatcherTest, ZOrderDecidesAndNonSwallowingLetsTheTouchThrough) {
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    // "high" is added first, so its z of 5 and not the order of adding puts it on top. It claims
    // without swallowing, so "low" gets each phase right after it.
    addTarget(scene, "high", Rect(0, 0, 100, 100), false, 5);
    addTarget(scene, "low", Rect(0, 0, 100, 100), true, 1);
    tap(Vec2(20, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"high:began", "low:began", "high:moved", "low:moved", "high:ended",
                                             "low:ended"}));
}

TEST_F(TouchDispatcherTest, ListenersOfNodesOffTheStageOrDestroyedAreSkipped) {
    auto* scene = Scene::create();
    Director::getInstance()->runScene(scene);
    Node* a = addTarget(scene, "a", Rect(0, 0, 100, 100), true);
    // The extra reference keeps the node alive off the stage, which separates being detached from
    // being destroyed.
    a->retain();
    a->removeFromParent();
    tap(Vec2(20, 20));
    EXPECT_TRUE(log.empty());
    // The listener of a detached node is skipped but still counted. It leaves the dispatcher once
    // the node is destroyed.
    size_t before = Director::getInstance()->getTouchDispatcher()->listenerCount();
    a->release();
    step();
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->listenerCount(), before - 1);
}

}  // namespace
