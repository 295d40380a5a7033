// SMS top-ups against the dev server and the test host: the order, the SMS,
// polling every 2 s until paid or the eighth tick, the late poll that still
// credits, the second SIM's retry and the SIM swap, and the guards before an
// order is placed. Time moves only by stepped frames.
#include "game/commerce/CommerceFixture.h"
#include "game/commerce/ScriptedServer.h"

using commerce_test::CommerceFixture;
using commerce_test::kClientId;
using commerce_test::ScriptedServer;
using engine::ValueMap;

namespace {

// Takes purchases through the handler while playing the other parties: the fixture's host gives
// the phone's answers, and a local HTTP server answers orders and polls. startSms brings a
// purchase up to the sent SMS; a test then advances 2 s for polling to start and calls nextTick
// once per poll. Where a test must look between a tick and the answer to its poll, it uses advance
// alone and calls waitAnswers later. Results are read from the diamond balance, the posted popups
// and the log lines since a mark.
class SmsPurchaseTest : public CommerceFixture {
protected:
    // Starts an SMS purchase; the host answers the online check and the vendor, and the order is answered.
    void startSms(const std::string& key, const std::string& vendor = "VT") {
        // The vendor is asked for only after the online check is answered, and the order goes out
        // only after the vendor is known, so each host answer is followed by a step before the
        // next one is given.
        handler->checkAndSend9029(ValueMap{{"to_be_called", "addMoneyAfterIAP"}, {"id", key}}, key);
        ASSERT_TRUE(host->answerLast("isOnline_CPP", {{"isOnline", "1"}}));
        step(1, 0);
        ASSERT_TRUE(host->answerLast("getVendorName", {{"type", "4"}, {"vendorId", vendor}}));
        step(1, 0);
        waitAnswers();
    }
    // One polling interval passes and the poll it sent is answered.
    void nextTick() {
        advance(PurchaseHandler::POLL_INTERVAL);
        waitAnswers();
    }
    // Counts log lines written when a poll is sent, so a poll still waiting for its answer is
    // included. The mark must be taken before the purchase starts.
    size_t polls(size_t from) const { return secret_scan::countSince(from, "m_requestCheckResult "); }
    GiftCodeSystem* identity() { return GiftCodeSystem::getInstance(); }
};

TEST_F(SmsPurchaseTest, APollAnsweringPaidOnTheThirdTickCreditsAtOnce) {
    devserver::DevServerConfig config;
    // Two polls answer unpaid and the third paid, well before the eighth tick.
    config.pollsUntilPaid = 2;
    loopback::Server server(config);
    useServer(server.base());
    size_t from = secret_scan::mark();
    int before = diamond();

    startSms("nova.glam.sms3");
    EXPECT_TRUE(secret_scan::containsSince(from, "PurchaseHandler::getOrder_9029 - " + server.base() +
                                                     "v1/order/gen?client_id=" + kClientId +
                                                     "&op=VT&item=nova.glam.sms3&uid=4242"));
    const TestHost::Message* sms = host->last("sendSMS");
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->params.at("to_be_called").asString(), "sms9029Sent");
    EXPECT_EQ(sms->params.at("sms_to").asString(), "9029");
    // The order id closes the SMS text, which ties the message to the order just placed.
    EXPECT_EQ(sms->params.at("sms_content").asString(), "NOVA nova.glam.sms3 " + handler->getOrderId());
    EXPECT_TRUE(handler->isPolling());
    EXPECT_GE(count("show_loading"), 1);

    advance(2);  // polling starts 2 s after the SMS; the first tick comes 2 s later
    EXPECT_EQ(polls(from), 0u);
    nextTick();
    nextTick();
    EXPECT_EQ(polls(from), 2u);
    EXPECT_EQ(resultPopups(), 0);
    EXPECT_EQ(diamond(), before);

    nextTick();
    EXPECT_EQ(polls(from), 3u);
    EXPECT_EQ(diamond(), before + 35);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_SUCCESS});
    // The popup carries the handler itself; the cast brings it to the base type before the
    // pointers are compared.
    EXPECT_EQ(popups("popup_purchase_result")[0]->payload, static_cast<engine::Ref*>(handler));
    EXPECT_FALSE(handler->isPolling());
    EXPECT_FALSE(handler->isTicking());
    EXPECT_EQ(saved("diamond"), std::to_string(before + 35));
    EXPECT_TRUE(secret_scan::containsSince(from, "PurchaseHandler::setUserAmount glam - 35"));
    EXPECT_TRUE(secret_scan::containsSince(from, "purchase sms done."));

    // No deadline decision follows.
    advance(30);
    // The 30 s reach far past the 16 s at which the eighth tick would have decided. A timer left
    // running would show as a fourth poll or a second popup.
    waitAnswers();
    EXPECT_EQ(polls(from), 3u);
    EXPECT_EQ(resultPopups(), 1);
    EXPECT_EQ(diamond(), before + 35);
}

// The failure shown at the deadline is not the last word: the poll sent by the same tick is
// answered afterwards and credits 10, so both popups appear, failure first.
TEST_F(SmsPurchaseTest, TheDeadlineFailsASingleSimAndTheLastPollStillCredits) {
    devserver::DevServerConfig config;
    config.pollsUntilPaid = 7;  // the eighth poll, sent by the deciding tick, says paid
    loopback::Server server(config);
    useServer(server.base());
    size_t from = secret_scan::mark();
    int before = diamond();

    startSms("nova.glam.sms1");
    advance(2);
    for (int tick = 1; tick <= 7; ++tick) nextTick();
    EXPECT_EQ(polls(from), 7u);
    EXPECT_EQ(resultPopups(), 0);

    // Taken just before the deciding tick, so the hide_loading calls of earlier steps do not count
    // for the deadline.
    int hides = count("hide_loading");
    advance(PurchaseHandler::POLL_INTERVAL);  // the eighth tick decides, then polls once more
    // Eight ticks of 2 s; the 2 s before polling starts are not part of the elapsed time.
    EXPECT_FLOAT_EQ(handler->getElapsed(), 16);
    EXPECT_EQ(polls(from), 8u);
    // At least one, because the late answer may already have added its own popup; index 0 is the
    // one from the deadline.
    ASSERT_GE(resultPopups(), 1);
    EXPECT_EQ(resultMessages()[0], PurchaseHandler::MSG_FAILURE);
    EXPECT_GT(count("hide_loading"), hides);
    EXPECT_FALSE(handler->isTicking());

    waitAnswers();
    EXPECT_EQ(diamond(), before + 10) << "the late answer says paid: credited after all";
    EXPECT_EQ(resultMessages(),
              (std::vector<std::string>{PurchaseHandler::MSG_FAILURE, PurchaseHandler::MSG_SUCCESS}));
    advance(20);
    waitAnswers();
    EXPECT_EQ(polls(from), 8u);
}

TEST_F(SmsPurchaseTest, AnyNonZeroStatusAtTheDeadlineCountsAsPaid) {
    devserver::DevServerConfig config;
    // The server does not report paid within eight polls, so a credit can only come from the
    // statuses handed in below.
    config.pollsUntilPaid = 100;
    loopback::Server server(config);
    useServer(server.base());
    int before = diamond();
    startSms("nova.glam.sms2");
    advance(2);
    nextTick();
    engine::HttpResponse pending;
    pending.status = 200;
    pending.body = R"({"data":{"status":2}})";
    // Calling the response method directly gives the handler a status this server does not send.
    handler->onResponseCheckResult(pending, "VT");
    EXPECT_EQ(handler->getLastStatus(), 2);
    EXPECT_EQ(diamond(), before) << "only 1 credits before the deadline";
    // The next polls answer 0 again; the status of the last answer before the deadline decides.
    for (int tick = 2; tick <= 7; ++tick) nextTick();
    // Polls 2 to 7 have set the last status back to 0, so the 2 must be handed in again right
    // before the eighth tick. That tick finds a non-zero status and credits the 22 of sms2.
    handler->onResponseCheckResult(pending, "VT");
    advance(PurchaseHandler::POLL_INTERVAL);
    EXPECT_EQ(diamond(), before + 22);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_SUCCESS});
    // The poll sent by the eighth tick still answers 0, and it must not add a failure popup after
    // the success.
    waitAnswers();
    EXPECT_EQ(resultPopups(), 1);
}

// Orders of the operator "VT" are never paid; "MOBI" orders are paid on their second poll.
ScriptedServer::Reply twoOperators(const ScriptedServer::Request& r, std::map<std::string, int>& pollsByOrder,
                                   bool mobiPays) {
    // at() throws on a missing parameter and nothing on the server's thread catches it, which
    // would end the whole test program. Requests must therefore carry op and item here, and
    // order_id below.
    if (r.path == "/v1/order/gen") {
        // The number is the count of orders so far plus one: a VT order followed by a MOBI order
        // gives "ord-VT-1" and "ord-MOBI-2". The operator has to be in the id, since the polling
        // branch has nothing else to tell the two apart.
        std::string id = "ord-" + r.query.at("op") + "-" + std::to_string(pollsByOrder.size() + 1);
        pollsByOrder[id] = 0;
        return {200, R"({"data":{"order_id":")" + id + R"(","content":"NOVA )" + r.query.at("item") +
                         R"(","to":"9029"}})"};
    }
    if (r.path == "/v1/order/polling") {
        const std::string& id = r.query.at("order_id");
        // Counted per order, so polls for the first SIM do not bring the second SIM's order closer
        // to paid. With mobiPays set, a MOBI order answers 0 at n = 1 and 1 from n = 2 on.
        int n = ++pollsByOrder[id];
        bool paid = mobiPays && id.find("MOBI") != std::string::npos && n >= 2;
        return {200, std::string(R"({"data":{"status":)") + (paid ? "1" : "0") + "}}"};
    }
    return {404, R"({"error":{"code":"not_found"}})"};
}

TEST_F(SmsPurchaseTest, TwoSimsTheSecondPaysAndIsTriedFirstNextTime) {
    // Declared before the server so that it is destroyed after it: the script updates this map
    // from the server's thread.
    std::map<std::string, int> pollsByOrder;
    ScriptedServer server(
        [&](const ScriptedServer::Request& r) { return twoOperators(r, pollsByOrder, true); });
    useServer(server.base());
    identity()->m_simNo = 2;
    identity()->m_vendor = "VT";
    identity()->m_vendor0 = "VT";
    identity()->m_vendor1 = "MOBI";
    int before = diamond();

    startSms("nova.glam.sms4");
    EXPECT_EQ(handler->getCurrentCarrier(), "VT");
    // Reads 1 while the first SIM's order runs and 2 once the retry has moved to the second SIM.
    EXPECT_EQ(handler->getOtherSimState(), 1);
    advance(2);
    // The eighth nextTick also waits for the retry's order to be answered, which is why the second
    // SMS is already out in the checks below.
    for (int tick = 1; tick <= 8; ++tick) nextTick();
    // The first SIM failed: no popup, a new order on the second SIM, a second SMS.
    EXPECT_EQ(resultPopups(), 0);
    EXPECT_EQ(handler->getOtherSimState(), 2);
    EXPECT_EQ(handler->getCurrentCarrier(), "MOBI");
    // This is a copy, so the loop over it needs no lock.
    auto requests = server.requests();
    std::vector<std::string> orderOps;
    for (const auto& r : requests)
        if (r.path == "/v1/order/gen") orderOps.push_back(r.query.at("op"));
    EXPECT_EQ(orderOps, (std::vector<std::string>{"VT", "MOBI"}));
    EXPECT_EQ(host->count("sendSMS"), 2);
    EXPECT_EQ(diamond(), before);

    // The retry has its own 2 s delay before polling, and its second poll is the one the script
    // answers as paid.
    advance(2);
    nextTick();
    nextTick();
    EXPECT_EQ(diamond(), before + 50);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_SUCCESS});
    EXPECT_EQ(identity()->m_vendor0, "MOBI") << "the SIM that paid comes first";
    EXPECT_EQ(identity()->m_vendor1, "VT");

    // The next purchase orders on the SIM that paid.
    startSms("nova.glam.sms1");
    // startSms again has the host report "VT", yet the order goes to MOBI: the swapped m_vendor0
    // decides, not the host's vendor answer.
    EXPECT_EQ(handler->getCurrentCarrier(), "MOBI");
    // The order is still the last request, because no polling time has passed since it was sent.
    EXPECT_EQ(server.requests().back().query.at("op"), "MOBI");
}

TEST_F(SmsPurchaseTest, TwoSimsBothFailingShowTheFailureOnce) {
    std::map<std::string, int> pollsByOrder;
    ScriptedServer server(
        [&](const ScriptedServer::Request& r) { return twoOperators(r, pollsByOrder, false); });
    useServer(server.base());
    identity()->m_simNo = 2;
    identity()->m_vendor0 = "VT";
    identity()->m_vendor1 = "MOBI";
    int before = diamond();
    startSms("nova.glam.sms4");
    advance(2);
    for (int tick = 1; tick <= 8; ++tick) nextTick();
    // The deadline of the first SIM stays silent while a second SIM is left to try; only the
    // retry's own deadline shows the failure.
    EXPECT_EQ(resultPopups(), 0);
    advance(2);
    for (int tick = 1; tick <= 8; ++tick) nextTick();
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE});
    EXPECT_EQ(diamond(), before);
    EXPECT_EQ(identity()->m_vendor0, "VT") << "nothing paid: no swap";
    // Longer than another start delay and polling round together (2 + 16 s), so a third attempt
    // would have shown up as an SMS or a popup.
    advance(20);
    waitAnswers();
    EXPECT_EQ(resultPopups(), 1);
    EXPECT_EQ(host->count("sendSMS"), 2) << "one retry only";
}

TEST_F(SmsPurchaseTest, ALatePaidAnswerForTheFirstSimSettlesThePurchaseAndStopsTheRetry) {
    // The script pays neither operator in this test, so the credit of 65 can only come from the
    // answer handed in by hand.
    std::map<std::string, int> pollsByOrder;
    ScriptedServer server(
        [&](const ScriptedServer::Request& r) { return twoOperators(r, pollsByOrder, false); });
    useServer(server.base());
    identity()->m_simNo = 2;
    identity()->m_vendor0 = "VT";
    identity()->m_vendor1 = "MOBI";
    int before = diamond();
    startSms("nova.glam.sms5");
    advance(2);
    for (int tick = 1; tick <= 7; ++tick) nextTick();
    // No waitAnswers follows, because the retry's order must still be open when the paid answer is
    // handed in.
    advance(PurchaseHandler::POLL_INTERVAL);  // the deadline: a retry order goes out on the second SIM
    ASSERT_EQ(handler->getCurrentCarrier(), "MOBI");
    // The first SIM's last poll comes back paid before the retry's order.
    engine::HttpResponse paid;
    paid.status = 200;
    paid.body = R"({"data":{"status":1}})";
    // "VT" marks the answer as the first SIM's although the current carrier is already MOBI. The
    // retry's order is answered during the wait that follows and must then send no SMS.
    handler->onResponseCheckResult(paid, "VT");
    waitAnswers();
    EXPECT_EQ(diamond(), before + 65);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_SUCCESS});
    EXPECT_EQ(host->count("sendSMS"), 1) << "no second SMS for a purchase already paid";
    EXPECT_EQ(identity()->m_vendor0, "VT") << "the first SIM paid: no swap";
    advance(30);
    waitAnswers();
    EXPECT_EQ(resultPopups(), 1);
}

TEST_F(SmsPurchaseTest, NoUsableSimOrNoInternetEndsBeforeAnyOrder) {
    loopback::Server server;
    useServer(server.base());

    // The SIM is checked first, so this purchase ends before the host is asked whether it is
    // online.
    identity()->m_vendor = "";
    handler->checkAndSend9029({}, "nova.glam.sms1");
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_CHECK_SIM});
    EXPECT_EQ(host->count("isOnline_CPP"), 0);
    EXPECT_GE(count("hide_loading"), 1);

    identity()->m_vendor = "VT";
    // Drops the first popup, so the message list and the final count of 1 cover only the offline
    // case and the stray answers.
    posted.clear();
    handler->checkAndSend9029({}, "nova.glam.sms1");
    ASSERT_TRUE(host->answerLast("isOnline_CPP", {{"isOnline", "0"}}));
    step(1, 0);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_NEED_INTERNET});
    EXPECT_EQ(host->count("getVendorName"), 0);

    // Answers nobody asked for place no order: an online check of someone else, a stray vendor.
    engine::NotificationCenter::getInstance()->postNotification("internet_cheking",
                                                                engine::StringObject::create("1"));
    engine::NotificationCenter::getInstance()->postNotification("vendor", engine::StringObject::create("VT"));
    waitAnswers();
    EXPECT_EQ(host->count("getVendorName"), 0);
    EXPECT_EQ(server.server->requestCount(), 0);
    EXPECT_EQ(resultPopups(), 1);
}

TEST_F(SmsPurchaseTest, WithoutAUserIdThePurchaseWaitsFiveSecondsOnTheStage) {
    loopback::Server server;
    useServer(server.base());
    std::filesystem::remove(path("uid.txt"));
    // The saved file and the field are both cleared, so no earlier id is left to order with and a
    // login has to be requested.
    identity()->m_uid = 0;
    handler->checkAndSend9029({}, "nova.glam.sms1");
    EXPECT_EQ(identity()->getLoginRequestCount(), 1);
    EXPECT_EQ(count("show_loading"), 1);
    waitAnswers();
    EXPECT_EQ(identity()->m_uid, 1000) << "the login answer keeps the new id";

    // Off the stage the handler's timers stand still.
    scene->removeChild(handler, false);
    advance(10);
    EXPECT_EQ(host->count("isOnline_CPP"), 0);
    scene->addChild(handler);
    // 4.8 s and then 0.3 s put the 5 s mark between the two checks. The 10 s spent off the stage
    // did not count, but the wait itself was kept and went on after the handler returned.
    advance(4.8f);
    EXPECT_EQ(host->count("isOnline_CPP"), 0);
    advance(0.3f);
    EXPECT_EQ(host->count("isOnline_CPP"), 1);
    ASSERT_TRUE(host->answerLast("isOnline_CPP", {{"isOnline", "1"}}));
    step(1, 0);
    ASSERT_TRUE(host->answerLast("getVendorName", {{"type", "4"}, {"vendorId", "VT"}}));
    // Marked just before the step that places the order, so the logged uid=1000 belongs to the
    // order: the id is read when the order is built, not when the purchase began with 0.
    size_t from = secret_scan::mark();
    step(1, 0);
    EXPECT_TRUE(secret_scan::containsSince(from, "&uid=1000"));
    waitAnswers();
    EXPECT_EQ(host->count("sendSMS"), 1);
}

TEST_F(SmsPurchaseTest, PollingStopsWhenThePopupTakesTheHandlerAway) {
    devserver::DevServerConfig config;
    config.pollsUntilPaid = 100;
    loopback::Server server(config);
    useServer(server.base());
    size_t from = secret_scan::mark();
    startSms("nova.glam.sms1");
    advance(2);
    nextTick();
    EXPECT_EQ(polls(from), 1u);
    handler->removeFromParent();  // the top-up popup closed with its children
    // 40 s would cover the remaining polls and the deadline at 16 s, so a handler that has left
    // its parent must neither poll again nor announce a failure.
    advance(40);
    waitAnswers();
    EXPECT_EQ(polls(from), 1u);
    EXPECT_EQ(resultPopups(), 0);
}

}  // namespace
