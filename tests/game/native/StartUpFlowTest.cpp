// The whole start-up identity flow as the desktop plays it: the simulated host
// reports the device details, the identity logs in to the dev server, the game
// is released; a second start reads "uid.txt" and sends nothing.
#include "desktop/SimulatedHost.h"
#include "game/native/NativeFixture.h"
#include "tools/devserver/Loopback.h"

using native_test::NativeFixture;

namespace {

class StartUpFlowTest : public NativeFixture {
protected:
    void SetUp() override {
        NativeFixture::SetUp();
        host.reset();  // the simulated host takes the test host's place
    }
};

TEST_F(StartUpFlowTest, SimulatedHostAndDevServerGiveTheDeviceItsUserId) {
    loopback::Server server;
    engine::Settings::getInstance()->setApiBase(server.base());
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "fresh install" : "next start");
        GiftCodeSystem::getInstance()->reset();
        posted.clear();
        SimulatedHost simulated;
        ASSERT_TRUE(simulated.loadConfigText(R"({"delaySeconds": 0.05, "device": {"partner_id": "desk"}})"));
        simulated.install();
        NativeHandler::getInstance()->get_Email_IMEI_VENDOR_info();
        ASSERT_TRUE(loopback::pumpUntil([&] { return count("START_GAME_SCENE") > 0; }));
        EXPECT_EQ(GiftCodeSystem::getInstance()->m_uid, 1000);
        EXPECT_EQ(GiftCodeSystem::getInstance()->m_partnerId, "desk");
        EXPECT_EQ(GiftCodeSystem::getInstance()->getLoginRequestCount(), start == 0 ? 1 : 0);
        EXPECT_EQ(simulated.count("get_Email_IMEI_VENDOR"), 1);
    }
    EXPECT_EQ(readFile("uid.txt"), "1000");
    EXPECT_EQ(server.server->requestCount(), 1);
}

}  // namespace
