// The desktop's simulated host: answers from its configuration after a delay
// of frame time, records every message, keeps the local notifications.
#include <gtest/gtest.h>

#include "desktop/SimulatedHost.h"
#include "engine/core/Director.h"
#include "engine/platform/HostBridge.h"
#include "game/native/SecretScan.h"

using engine::HostBridge;
using engine::ValueMap;

namespace {

// Each registered selector appends its own name and the parameters it got to answers, so a test
// can check by index both which answer came and in what order.
class SimulatedHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Director and HostBridge are process-wide singletons, so what an earlier test left in
        // them is cleared before the selectors are registered.
        engine::Director::getInstance()->reset();
        HostBridge::getInstance()->reset();
        // The lambda keeps the pointer s by value. That is enough because it points to a string
        // literal, which lives as long as the program.
        for (const char* s : {"response_getEmailAddress", "response_checkOnline", "SampleSelector",
                              "response_IAP", "responseShareLinkFb", "sms9029Sent"})
            HostBridge::getInstance()->addSelector("T", s, [this, s](const ValueMap& p) {
                answers.push_back({s, p});
            });
    }
    void TearDown() override {
        // The registered lambdas hold a pointer to this fixture, so the bridge is reset while the
        // fixture still exists.
        HostBridge::getInstance()->reset();
        engine::Director::getInstance()->reset();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->stepFrame(1.0f / 60);
    }
    void send(const std::string& name, const ValueMap& p) { HostBridge::getInstance()->sendMessage(name, p); }
    std::vector<std::pair<std::string, ValueMap>> answers;
};

TEST_F(SimulatedHostTest, AnswersAfterTheConfiguredDelayOfFrameTime) {
    SimulatedHost host;
    ASSERT_TRUE(host.loadConfigText(R"({"delaySeconds": 0.1})"));
    host.install();
    send("get_Email_IMEI_VENDOR", ValueMap{{"to_be_called", "response_getEmailAddress"}});
    // Three frames are 0.05 s, half of the configured 0.1 s, so the answer must still be pending.
    step(3);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(host.getPendingAnswerCount(), 1u);
    // Nine frames in total are 0.15 s. The margin over 0.1 s keeps float rounding of the frame
    // time from deciding the result.
    step(6);
    ASSERT_EQ(answers.size(), 1u);
    const ValueMap& p = answers[0].second;
    EXPECT_EQ(answers[0].first, "response_getEmailAddress");
    EXPECT_EQ(p.at("imei").asString(), "356938035643809");
    EXPECT_EQ(p.at("simNo").asString(), "1");
    EXPECT_EQ(p.at("isOnline").asString(), "1");
    EXPECT_EQ(host.getPendingAnswerCount(), 0u);
}

TEST_F(SimulatedHostTest, ConfigurationDrivesEveryAnswer) {
    SimulatedHost host;
    ASSERT_TRUE(host.loadConfigText(R"({
        "delaySeconds": 0, "online": false, "reportOnline": false, "vendorId": "MOBI",
        "device": {"simNo": 2, "vendor0": "VIETTEL", "vendor1": "MOBI"},
        "store": {"default": 0, "products": {"glam_2": 3}}, "share": 0,
        "backup": {"status": "1", "id": "b9"}})"));
    host.install();
    send("get_Email_IMEI_VENDOR", ValueMap{{"to_be_called", "response_getEmailAddress"}});
    send("isOnline_CPP", ValueMap{{"to_be_called", "response_checkOnline"}, {"nextType", "0"}});
    send("getVendorName", ValueMap{{"to_be_called", "SampleSelector"}});
    send("buyItem", ValueMap{{"id", "glam_2"}, {"to_be_called", "response_IAP"}});
    send("buyItem", ValueMap{{"id", "glam_1"}, {"to_be_called", "response_IAP"}});
    send("shareLink", ValueMap{{"to_be_called", "responseShareLinkFb"}});
    send("backupDB", ValueMap{{"to_be_called", "SampleSelector"}});
    // With a delay of 0 two frames are enough for the seven answers, which are then read by index
    // in the order of sending.
    step(2);
    ASSERT_EQ(answers.size(), 7u);
    const ValueMap& device = answers[0].second;
    // Turning reportOnline off leaves the key out altogether, which differs from the "0" that
    // isOnline_CPP gets below.
    EXPECT_EQ(device.count("isOnline"), 0u);
    EXPECT_EQ(device.at("vendor1").asString(), "MOBI");
    EXPECT_EQ(device.at("imei").asString(), "356938035643809");  // untouched members keep their defaults
    EXPECT_EQ(answers[1].second.at("isOnline").asString(), "0");
    EXPECT_EQ(answers[2].second.at("vendorId").asString(), "MOBI");
    // getVendorName and backupDB both answer to SampleSelector, so the receiver has to tell them
    // apart by type, "4" here and "5" for the backup.
    EXPECT_EQ(answers[2].second.at("type").asString(), "4");
    // glam_2 has its own entry and answers 3, while glam_1 is not listed and falls back to the
    // default of 0.
    EXPECT_EQ(answers[3].second.at("success").asString(), "3");
    EXPECT_EQ(answers[4].second.at("success").asString(), "0");
    EXPECT_EQ(answers[5].second.at("result").asString(), "0");
    EXPECT_EQ(answers[6].second.at("type").asString(), "5");
    EXPECT_EQ(answers[6].second.at("backupData").asValueMap().at("id").asString(), "b9");
    EXPECT_EQ(host.getMessages().size(), 7u);
}

TEST_F(SimulatedHostTest, KeepsLocalNotificationsAndSilentMessages) {
    SimulatedHost host;
    ASSERT_TRUE(host.loadConfigText(R"({"delaySeconds": 0, "silent": ["get_Email_IMEI_VENDOR"]})"));
    host.install();
    send("setNotification", ValueMap{{"type", "2"}, {"content", "Tràn đầy Calo."}, {"period", "900"}});
    // Notifications are keyed by type. This one is added and then removed, so that the removal can
    // be seen to leave type 2 alone.
    send("setNotification", ValueMap{{"type", "1"}, {"content", "x"}, {"period", "60"}});
    send("removeNotification", ValueMap{{"type", "1"}});
    send("get_Email_IMEI_VENDOR", ValueMap{{"to_be_called", "response_getEmailAddress"}});
    // The delay is 0, so after three frames the missing answer means silence and not a late
    // delivery.
    step(3);
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(host.getNotifications().size(), 1u);
    // The period is sent as the text "900" and kept as the number 900.
    EXPECT_EQ(host.getNotifications().at(2).seconds, 900);
    // A silent message is still recorded, though nothing answers it.
    EXPECT_EQ(host.count("get_Email_IMEI_VENDOR"), 1);
}

TEST_F(SimulatedHostTest, BadConfigurationKeepsTheDefaults) {
    SimulatedHost host;
    // The mark is taken before the two failing loads, so a "defaults kept" line logged by an
    // earlier test cannot satisfy the check.
    size_t from = secret_scan::mark();
    EXPECT_FALSE(host.loadConfigText("{not json"));
    EXPECT_FALSE(host.loadConfigFile("/nonexistent/host.json"));
    EXPECT_TRUE(secret_scan::containsSince(from, "defaults kept"));
    EXPECT_EQ(host.getConfig().at("online").asBool(), true);
}

TEST_F(SimulatedHostTest, AnswersOfAHostThatIsGoneAreNotDelivered) {
    {
        SimulatedHost host;
        host.loadConfigText(R"({"delaySeconds": 0.05})");
        host.install();
        send("shareLink", ValueMap{{"to_be_called", "responseShareLinkFb"}});
    }
    // Leaving the scope destroys the host, and the bridge must no longer point to it.
    EXPECT_EQ(HostBridge::getInstance()->getHost(), nullptr);
    // Ten frames are about 0.17 s, well past the 0.05 s delay, so an answer that outlived its host
    // would have arrived by now.
    step(10);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
