/*
 * Checks which observers a posted notification reaches, in which order, and what changes when
 * observers post, register or remove during a delivery. Handlers append short marks to calls, and
 * the tests compare that list with the expected sequence. Delivery happens inside
 * postNotification, so the result can be read on the next line without stepping a frame. The
 * center is a process-wide singleton that outlives the tests, so observers have to be removed
 * before the objects their handlers capture go away.
 */
#include "engine/events/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Boxed.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

using engine::NotificationCenter;

namespace {

// An observer is identified by its target's address, so a bare Ref is enough here.
class Target : public engine::Ref {
public:
    Target() = default;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The handlers capture this fixture by reference, so they are removed before its members
        // are destroyed.
        for (auto* t : {&a, &b, &c}) center->removeAllObservers(t);
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    Target a, b, c;
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, PostWithoutObserversDoesNothing) {
    center->postNotification("nobody_listens");
    center->postNotification("nobody_listens", engine::IntObject::create(3));
    SUCCEED();
}

TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderWithTheObject) {
    engine::Ref* seen = nullptr;
    // b registers before a, so the expected order "b", "a" can come from neither the names nor the
    // order of the members.
    center->addObserver(&b, "n", [&](engine::Ref* o) { calls.push_back("b"); seen = o; });
    center->addObserver(&a, "n", [&](engine::Ref*) { calls.push_back("a"); });
    center->addObserver(&c, "other", [&](engine::Ref*) { calls.push_back("c"); });
    // The RefPtr keeps the object alive until its address is compared below.
    engine::RefPtr<engine::IntObject> value(engine::IntObject::create(42));
    center->postNotification("n", value.get());
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(seen, value.get());
}

TEST_F(NotificationCenterTest, NestedPostIsDeliveredCompletelyBeforeOuterContinues) {
    int depth = 0;
    center->addObserver(&a, "n", [&](engine::Ref*) {
        calls.push_back("a" + std::to_string(depth));
        // Posting "n" calls this same handler again. The depth check lets the outer call alone
        // post, which ends the recursion.
        if (depth == 0) {
            ++depth;
            center->postNotification("n");  // same name, from inside an observer
            center->postNotification("inner");
            --depth;
        }
    });
    center->addObserver(&b, "n", [&](engine::Ref*) { calls.push_back("b" + std::to_string(depth)); });
    center->addObserver(&c, "inner", [&](engine::Ref*) { calls.push_back("inner"); });
    center->postNotification("n");
    // The outer post calls a at depth 0. Its nested post then runs through a and b at depth 1,
    // "inner" follows, and b gets the outer post last, when depth is back at 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "inner", "b0"}));
}

TEST_F(NotificationCenterTest, DuplicateRegistrationKeepsTheFirst) {
    EXPECT_TRUE(center->addObserver(&a, "n", [&](engine::Ref*) { calls.push_back("first"); }));
    // Target and name together form the key. A second registration returns false and does not
    // replace the handler.
    EXPECT_FALSE(center->addObserver(&a, "n", [&](engine::Ref*) { calls.push_back("second"); }));
    center->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(center->observerCount("n"), 1u);
}

TEST_F(NotificationCenterTest, RemoveOneAndRemoveAllOfATarget) {
    center->addObserver(&a, "x", [&](engine::Ref*) { calls.push_back("ax"); });
    center->addObserver(&a, "y", [&](engine::Ref*) { calls.push_back("ay"); });
    center->addObserver(&b, "x", [&](engine::Ref*) { calls.push_back("bx"); });
    center->removeObserver(&a, "x");
    center->postNotification("x");
    center->postNotification("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"bx", "ay"}));
    calls.clear();
    // The result is the number of observers removed. "x" of this target was already gone, so "y"
    // is the one left.
    EXPECT_EQ(center->removeAllObservers(&a), 1);
    center->postNotification("x");
    center->postNotification("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"bx"}));
    // After removal the target may register again.
    EXPECT_TRUE(center->addObserver(&a, "x", [&](engine::Ref*) { calls.push_back("ax2"); }));
}

TEST_F(NotificationCenterTest, RemovalDuringDeliveryIsHonoured) {
    center->addObserver(&a, "n", [&](engine::Ref*) {
        calls.push_back("a");
        center->removeAllObservers(&b);        // b comes later in this delivery
        center->removeObserver(&a, "n");       // removing itself is safe too
    });
    center->addObserver(&b, "n", [&](engine::Ref*) { calls.push_back("b"); });
    center->addObserver(&c, "n", [&](engine::Ref*) { calls.push_back("c"); });
    center->postNotification("n");
    center->postNotification("n");
    // The first post reaches a, which removes b and itself, and then still goes on to c. The
    // second post finds c alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "c"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringDeliveryGetsTheNextPost) {
    center->addObserver(&a, "n", [&](engine::Ref*) {
        calls.push_back("a");
        // On the second post a tries to register b again. That is refused as a duplicate, so b is
        // called once there.
        center->addObserver(&b, "n", [&](engine::Ref*) { calls.push_back("b"); });
    });
    center->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    center->postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, MemberHandlerForm) {
    struct Listener : engine::Ref {
        int got = -1;
        // The cast is unchecked, so this handler relies on the name being posted with an
        // IntObject.
        void onValue(engine::Ref* o) { got = static_cast<engine::IntObject*>(o)->getValue(); }
    } listener;
    center->addObserver(&listener, &Listener::onValue, "ntf_update_fan");
    engine::RefPtr<engine::IntObject> v(engine::IntObject::create(7));
    center->postNotification("ntf_update_fan", v.get());
    EXPECT_EQ(listener.got, 7);
    // The listener is a local that TearDown does not know, so it has to be removed before it goes
    // out of scope.
    center->removeAllObservers(&listener);
}

TEST_F(NotificationCenterTest, DestroyedNodeIsNoLongerCalled) {
    auto* node = engine::Node::create();
    node->retain();
    center->addObserver(node, "n", [&](engine::Ref*) { calls.push_back("node"); });
    // This undoes the retain above. The pool still holds the reference from create(), so the node
    // dies when the pool is cleared.
    node->release();
    engine::AutoreleasePool::getInstance().clear();  // the node's destructor drops its observers
    center->postNotification("n");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
