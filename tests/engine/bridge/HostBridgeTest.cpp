// The host bridge: messages reach the host; answers run on the main thread at
// the next frame, by selector name, and groups are removed as a whole.
#include <gtest/gtest.h>

#include <thread>

#include "desktop/TestHost.h"
#include "engine/core/Director.h"
#include "engine/platform/HostBridge.h"
#include "game/native/SecretScan.h"

using engine::HostBridge;
using engine::ValueMap;

namespace {

// Both singletons are reset before and after each test, so no selector or waiting answer carries
// over. This matters because handlers capture test locals by reference and must not run once the
// test body has returned.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        HostBridge::getInstance()->reset();
    }
    void TearDown() override {
        HostBridge::getInstance()->reset();
        engine::Director::getInstance()->reset();
    }
    // Advances one frame, which is when waiting answers are delivered.
    void step() { engine::Director::getInstance()->stepFrame(1.0f / 60); }
    HostBridge* bridge() { return HostBridge::getInstance(); }
};

TEST_F(HostBridgeTest, MessagesReachTheHostWithTheirParameters) {
    TestHost host;
    bridge()->sendMessage("isOnline_CPP",
                          ValueMap{{"to_be_called", "response_checkOnline"}, {"nextType", "0"}});
    // Stops the test if nothing arrived, since last() is dereferenced on the next line.
    ASSERT_EQ(host.count("isOnline_CPP"), 1);
    EXPECT_EQ(host.last("isOnline_CPP")->params.at("nextType").asString(), "0");
}

TEST_F(HostBridgeTest, MessageWithoutHostIsDroppedWithALogLine) {
    // Marks the current place in the log, so only lines written from here on can satisfy the
    // check.
    size_t from = secret_scan::mark();
    bridge()->sendMessage("shareLink", ValueMap{});
    EXPECT_TRUE(secret_scan::containsSince(from, "no host application, message shareLink dropped"));
}

TEST_F(HostBridgeTest, AnswerRunsAtTheNextFrameOnTheMainThread) {
    std::vector<std::string> seen;
    auto mainThread = std::this_thread::get_id();
    bridge()->addSelector("G", "response_x", [&](const ValueMap& p) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        seen.push_back(p.at("v").asString());
    });
    std::thread host([&] { bridge()->callSelector("response_x", ValueMap{{"v", "from host thread"}}); });
    // Joining first means seen is not read while the other thread may still be running. It is
    // still empty afterwards because callSelector() only queues the answer.
    host.join();
    EXPECT_TRUE(seen.empty());
    step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "from host thread");
}

TEST_F(HostBridgeTest, AnswersKeepTheirOrderAndUnknownSelectorsAreDropped) {
    std::vector<std::string> seen;
    bridge()->addSelector("G", "a", [&](const ValueMap&) { seen.push_back("a"); });
    bridge()->addSelector("G", "b", [&](const ValueMap&) { seen.push_back("b"); });
    size_t from = secret_scan::mark();
    bridge()->callSelector("b", {});
    bridge()->callSelector("nobody", {});
    bridge()->callSelector("a", {});
    step();
    // The order is that of the calls, b then a, not that of registration; the unknown name between
    // them does not hold up the rest.
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(secret_scan::containsSince(from, "no selector nobody"));
}

TEST_F(HostBridgeTest, RemovingAGroupRemovesOnlyItsSelectors) {
    int calls = 0;
    bridge()->addSelector("NativeHandler2", "a", [&](const ValueMap&) { ++calls; });
    bridge()->addSelector("NativeHandler2", "b", [&](const ValueMap&) { ++calls; });
    // Adding 10 instead of 1 makes the total show who ran: exactly 10 means only this handler did.
    bridge()->addSelector("Other", "c", [&](const ValueMap&) { calls += 10; });
    EXPECT_EQ(bridge()->removeSelectorsInGroup("NativeHandler2"), 2);
    EXPECT_FALSE(bridge()->hasSelector("a"));
    bridge()->callSelector("a", {});
    bridge()->callSelector("c", {});
    step();
    EXPECT_EQ(calls, 10);
}

// The selector is looked up at delivery, not when the answer is queued, so removing the group in
// between is enough to silence it.
TEST_F(HostBridgeTest, SelectorRemovedBeforeItsAnswerArrivesIsNotCalled) {
    int calls = 0;
    bridge()->addSelector("G", "a", [&](const ValueMap&) { ++calls; });
    bridge()->callSelector("a", {});
    bridge()->removeSelectorsInGroup("G");
    step();
    EXPECT_EQ(calls, 0);
}

// Two answers wait when the frame starts. The first runs the old handler, which replaces itself
// while still executing; the second, in the same frame, already finds the new one, giving 1, 2.
TEST_F(HostBridgeTest, HandlerMayReplaceItsOwnRegistration) {
    std::vector<int> seen;
    bridge()->addSelector("G", "a", [&](const ValueMap&) {
        seen.push_back(1);
        bridge()->addSelector("G", "a", [&](const ValueMap&) { seen.push_back(2); });
    });
    bridge()->callSelector("a", {});
    bridge()->callSelector("a", {});
    step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(HostBridgeTest, JsonAnswersAreParsedAndBadOnesDropped) {
    ValueMap got;
    int calls = 0;
    bridge()->addSelector("G", "a", [&](const ValueMap& p) {
        got = p;
        ++calls;
    });
    bridge()->callSelectorWithJson("a", R"({"type":"5","backupData":{"status":"1","id":"b7"}})");
    // Valid JSON, but an array has no named parameters, so it is dropped just like the malformed
    // text after it.
    bridge()->callSelectorWithJson("a", "[1,2]");
    bridge()->callSelectorWithJson("a", "{broken");
    step();
    EXPECT_EQ(calls, 1);
    // Nested objects arrive as nested maps, and string values keep their text.
    EXPECT_EQ(got.at("backupData").asValueMap().at("id").asString(), "b7");
}

}  // namespace
