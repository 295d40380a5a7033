// NativeHandler: every message with its parameters, every answer with its
// effect, and answers that lack their parameters.
#include "game/native/NativeFixture.h"
#include "native/IapResultHandler.h"

using engine::ValueMap;
using native_test::NativeFixture;

namespace {

// Stands in for the purchase handler: records credits and the result message.
class FakePurchases : public engine::Ref, public IapResultHandler {
public:
    // Records whether the amount was to be doubled. The return value tells the handler if anything
    // was credited, and on false it must leave the first-purchase bonus open.
    bool setUserAmount(bool doubled) override {
        credits.push_back(doubled);
        return credits_ok;
    }
    bool credits_ok = true;
    void setResultMessage(const std::string& m) override { message = m; }
    // Returns itself, so a test can recognise the popup's payload by its address.
    engine::Ref* getPopupPayload() override { return this; }
    std::vector<bool> credits;
    std::string message;
};

// Puts the fake purchase handler behind the real NativeHandler. Most tests send a message first
// and then let the test host answer it, others call an answer method directly.
class NativeHandlerTest : public NativeFixture {
protected:
    void SetUp() override {
        NativeFixture::SetUp();
        NativeHandler::getInstance()->setIapResultHandler(&purchases);
    }
    void TearDown() override {
        // The handler is a singleton that outlives this fixture, so it has to let go of
        // "purchases" before the member is destroyed.
        NativeHandler::getInstance()->setIapResultHandler(nullptr);
        NativeFixture::TearDown();
    }
    // Lets the host answer the last message of that name through the bridge.
    void hostAnswers(const std::string& message, const ValueMap& params) {
        // A failed ASSERT leaves just this helper, not the test that called it. The frame after
        // the answer gives any delayed work a chance to run before the test looks at the results.
        ASSERT_TRUE(host->answerLast(message, params)) << message;
        step();
    }
    FakePurchases purchases;
};

TEST_F(NativeHandlerTest, IsASingletonWithItsStandingSelector) {
    NativeHandler* handler = NativeHandler::getInstance();
    EXPECT_EQ(handler, NativeHandler::getInstance());
    EXPECT_EQ(handler, NativeHandler::m_instance);
    EXPECT_TRUE(handler->isSelectorRegistered());
    EXPECT_TRUE(engine::HostBridge::getInstance()->hasSelector("SampleSelector"));
    // Created once in this program, with its two log lines.
    EXPECT_EQ(secret_scan::countSince(0, "NativeHandler::getInstance()"), 1u);
    EXPECT_EQ(secret_scan::countSince(0, "NativeHandler::NativeHandler()"), 1u);
}

// Each case sends one message and compares name and parameters in full. Numbers travel as text,
// for example 900 as "900", and an empty selector marks a message that expects no answer.
TEST_F(NativeHandlerTest, SendsEveryMessageWithItsParameters) {
    NativeHandler* h = NativeHandler::getInstance();
    struct Case {
        std::function<void()> send;
        std::string message;
        ValueMap params;
        std::string selector;  // registered before the message goes out
    };
    // The type picks the text: 2 sends this one, 1 the next one, and the unknown type 5 still
    // sends the message but with empty content.
    const std::string energy = "Tràn đầy Calo. Cùng Yara giải phóng năng lượng nào.";
    const std::string task = "Nhiệm vụ đã sẵn sàng. Yara sẽ giúp bạn hoàn thành.";
    // The caller names the selector itself here and the map goes out unchanged, whereas chargeIAP
    // adds "to_be_called" to the map it is given.
    ValueMap sms{{"to_be_called", "sms9029Sent"}, {"sms_content", "NOVA glam_1 ord-1"}, {"sms_to", "9029"}};
    std::vector<Case> cases = {
        {[&] { h->checkInternet(0); },
         "isOnline_CPP",
         {{"to_be_called", "response_checkOnline"}, {"nextType", "0"}},
         "response_checkOnline"},
        {[&] { h->getVendorId(); }, "getVendorName", {{"to_be_called", "SampleSelector"}}, "SampleSelector"},
        {[&] { h->sendSms9029(sms); }, "sendSMS", sms, "sms9029Sent"},
        {[&] {
             h->chargeIAP(ValueMap{{"id", "glam_1"}});
         },
         "buyItem",
         {{"id", "glam_1"}, {"to_be_called", "response_IAP"}},
         "response_IAP"},
        {[&] { h->get_Email_IMEI_VENDOR_info(); },
         "get_Email_IMEI_VENDOR",
         {{"to_be_called", "response_getEmailAddress"}},
         "response_getEmailAddress"},
        {[&] { h->backupDB(); }, "backupDB", {{"to_be_called", "SampleSelector"}}, "SampleSelector"},
        {[&] { h->shareLinkFB(); },
         "shareLink",
         {{"to_be_called", "responseShareLinkFb"}},
         "responseShareLinkFb"},
        {[&] { h->setNotification(2, 900); },
         "setNotification",
         {{"type", "2"}, {"content", energy}, {"period", "900"}},
         ""},
        {[&] { h->setNotification(1, 60); },
         "setNotification",
         {{"type", "1"}, {"content", task}, {"period", "60"}},
         ""},
        {[&] { h->setNotification(5, 30); },
         "setNotification",
         {{"type", "5"}, {"content", ""}, {"period", "30"}},
         ""},
        {[&] { h->removeNotification(1); }, "removeNotification", {{"type", "1"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Drops the previous case's message, so the size check below means exactly one per call.
        host->clear();
        c.send();
        ASSERT_EQ(host->getMessages().size(), 1u);
        EXPECT_EQ(host->getMessages()[0].name, c.message);
        EXPECT_EQ(host->getMessages()[0].params, c.params);
        if (!c.selector.empty()) {
            EXPECT_TRUE(engine::HostBridge::getInstance()->hasSelector(c.selector));
        }
    }
}

TEST_F(NativeHandlerTest, SetNotificationLogsTypeAndSeconds) {
    size_t from = secret_scan::mark();
    NativeHandler::getInstance()->setNotification(2, 900);
    EXPECT_TRUE(secret_scan::containsSince(from, "NativeHandler::setNotification: 2 - 900"));
}

// One selector serves several kinds of answer and chooses by "type". The lists are compared whole,
// so an extra post, a missing one or a changed order fails the case.
TEST_F(NativeHandlerTest, SampleSelectorDispatchesOnItsType) {
    struct Case {
        ValueMap answer;
        std::vector<std::string> posts;
        std::vector<std::string> messages;  // sent to the host in reply
    };
    // Answers that lack their parameter are ignored, except type 5: it posts "hide_loading" even
    // without "backupData", since otherwise the loading overlay would stay up. Type 7 posts
    // nothing and, when online, asks the host for the backup.
    std::vector<Case> cases = {
        {{{"type", "1"}, {"isOnline", "1"}}, {"internet_cheking"}, {}},
        {{{"type", "1"}}, {}, {}},
        {{{"type", "4"}, {"vendorId", "VINAPHONE"}}, {"vendor"}, {}},
        {{{"type", "4"}}, {}, {}},
        {{{"type", "5"}, {"backupData", ValueMap{{"status", "1"}, {"id", "b1"}}}},
         {"backup_done", "hide_loading"},
         {}},
        {{{"type", "5"}}, {"backup_done", "hide_loading"}, {}},
        {{{"type", "6"}, {"isExist", "1"}, {"fileUrl", "/sdcard/user_db2.db"}}, {"check_backup_db_done"}, {}},
        {{{"type", "7"}, {"isOnline", "0"}}, {}, {}},
        {{{"type", "7"}, {"isOnline", "1"}}, {}, {"backupDB"}},
        {{{"type", "7"}}, {}, {}},
        {{{"type", "9"}, {"isOnline", "1"}}, {}, {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::Value(c.answer).toJson());
        posted.clear();
        host->clear();
        // Goes through the bridge, so the registration of the selector is tested along with the
        // dispatch.
        engine::HostBridge::getInstance()->callSelector("SampleSelector", c.answer);
        step();
        EXPECT_EQ(names(), c.posts);
        std::vector<std::string> sent;
        for (const auto& m : host->getMessages()) sent.push_back(m.name);
        EXPECT_EQ(sent, c.messages);
    }
}

TEST_F(NativeHandlerTest, SampleSelectorCarriesTheAnswerValues) {
    size_t from = secret_scan::mark();
    host->answer("SampleSelector", {{"type", "4"}, {"vendorId", "VINAPHONE"}});
    host->answer("SampleSelector", {{"type", "5"}, {"backupData", ValueMap{{"status", "1"}, {"id", "b1"}}}});
    host->answer("SampleSelector", {{"type", "6"}, {"isExist", "0"}, {"fileUrl", "none"}});
    step();
    // Type 4 posts once, type 5 twice and type 6 once, which makes four. The backup result is
    // therefore at index 1, "hide_loading" at 2 and the file check at 3.
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[0].text, "VINAPHONE");
    // Type 5 passes on just the inner "backupData" map, so "id" is found at the top level. Type 6
    // passes on the whole answer, which is why "type" is still in it below.
    EXPECT_EQ(posted[1].map.at("id").asString(), "b1");
    EXPECT_EQ(posted[3].map.at("fileUrl").asString(), "none");
    EXPECT_EQ(posted[3].map.at("type").asString(), "6");
    EXPECT_TRUE(secret_scan::containsSince(from, "NativeHandler::SampleSelector: 4"));
    EXPECT_TRUE(secret_scan::containsSince(from, "NativeHandler::postNotification NOF_VENDOR"));
    EXPECT_TRUE(secret_scan::containsSince(from, "check user_db2.db exist: 0 - none"));
}

// Follows the full chain: the online answer makes the handler send "backupDB", and the host's
// reply to that comes back through the same selector as type 5.
TEST_F(NativeHandlerTest, BackupAfterOnlineCheckHidesTheLoadingOverlay) {
    host->answer("SampleSelector", {{"type", "7"}, {"isOnline", "1"}});
    step();
    ASSERT_EQ(host->count("backupDB"), 1);
    hostAnswers("backupDB", {{"type", "5"}, {"backupData", ValueMap{{"status", "1"}, {"id", "7"}}}});
    EXPECT_EQ(names(), (std::vector<std::string>{"backup_done", "hide_loading"}));
}

// Being offline also hides the loading overlay, as nothing more will come to do it. An answer
// without "isOnline" counts as neither state and posts nothing.
TEST_F(NativeHandlerTest, OnlineCheckAnswer) {
    NativeHandler::getInstance()->checkInternet(0);
    hostAnswers("isOnline_CPP", {{"isOnline", "1"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"internet_cheking"}));
    EXPECT_EQ(posted[0].text, "1");
    posted.clear();
    // The host can answer the same message again, so a single checkInternet call serves all three
    // answers.
    hostAnswers("isOnline_CPP", {{"isOnline", "0"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"internet_cheking", "hide_loading"}));
    posted.clear();
    hostAnswers("isOnline_CPP", {{"nextType", "0"}});
    EXPECT_TRUE(posted.empty());
}

// Any result tried here other than 0 counts as shared, so "2" is a success too, while a missing
// result is handled like 0 and reported as an error.
TEST_F(NativeHandlerTest, ShareAnswer) {
    const std::pair<ValueMap, std::string> cases[] = {
        {{{"result", "1"}}, "SHARE_FB_SUCCESS"},
        {{{"result", "2"}}, "SHARE_FB_SUCCESS"},
        {{{"result", "0"}}, "SHARE_FB_ERR"},
        {{}, "SHARE_FB_ERR"},
    };
    NativeHandler::getInstance()->shareLinkFB();
    for (const auto& [answer, expected] : cases) {
        posted.clear();
        hostAnswers("shareLink", answer);
        EXPECT_EQ(names(), std::vector<std::string>{expected});
    }
}

// Each failure code sets its own message and opens one result popup, with the purchase handler's
// object as payload. setUserAmount must not be called at all, so even an undoubled credit fails
// the test.
TEST_F(NativeHandlerTest, StorePurchaseFailuresShowTheirMessageAndCreditNothing) {
    const std::pair<std::string, std::string> cases[] = {
        {"0", "Quá trình nạp không thành công. Bạn nạp lại nhé!"},
        {"2", "Mã số thẻ sai hoặc giao dịch này đã bị huỷ bỏ."},
        {"3", "Mua vật phẩm không thành công."},
    };
    NativeHandler::getInstance()->chargeIAP(ValueMap{{"id", "glam_1"}});
    for (const auto& [success, message] : cases) {
        SCOPED_TRACE(success);
        posted.clear();
        // Without this a code that sets no message could pass on the text left by the case before.
        purchases.message.clear();
        hostAnswers("buyItem", {{"success", success}, {"itemId", "glam_1"}});
        EXPECT_EQ(purchases.message, message);
        EXPECT_TRUE(purchases.credits.empty());
        ASSERT_EQ(names(), std::vector<std::string>{"activity"});
        EXPECT_EQ(posted[0].activityType, Activity::OPEN_POPUP);
        EXPECT_EQ(posted[0].activityValue, "popup_purchase_result");
        EXPECT_EQ(posted[0].payload, static_cast<engine::Ref*>(&purchases));
    }
}

// The flag asks for a doubled amount, but it is cleared only after setUserAmount reports success.
// Otherwise a purchase that brought nothing would use up the player's one bonus.
TEST_F(NativeHandlerTest, AFirstStorePurchaseThatCreditsNothingKeepsTheBonus) {
    GV::firstIap = 1;
    purchases.credits_ok = false;  // e.g. a product key missing from the product table
    NativeHandler::getInstance()->chargeIAP(ValueMap{{"id", "glam_1"}});
    hostAnswers("buyItem", {{"success", "1"}, {"itemId", "glam_1"}});
    EXPECT_EQ(purchases.credits, (std::vector<bool>{true}));
    EXPECT_EQ(GV::firstIap, 1);
}

// The first answer finds firstIap at 1, credits with true, then sets the flag to 0 and writes the
// file. The second finds 0 and credits with false.
TEST_F(NativeHandlerTest, FirstStorePurchaseIsDoubledOnceAndRemembered) {
    GV::firstIap = 1;
    // Starts at 1 instead of the fixture's 0, to show that a store purchase leaves the card bonus
    // alone in memory and in the file.
    GV::firstCard = 1;
    NativeHandler::getInstance()->chargeIAP(ValueMap{{"id", "glam_1"}});
    hostAnswers("buyItem", {{"success", "1"}, {"itemId", "glam_1"}});
    hostAnswers("buyItem", {{"success", "1"}, {"itemId", "glam_1"}});
    EXPECT_EQ(purchases.credits, (std::vector<bool>{true, false}));
    EXPECT_EQ(GV::firstIap, 0);
    EXPECT_EQ(GV::firstCard, 1);
    EXPECT_EQ(readFile("chkpmnt.txt"), R"({"firstIap":0,"firstCard":1})");
    EXPECT_EQ(count("activity"), 0) << "crediting opens the result popup itself";
}

// With no purchase handler set, an answer must be logged and not crash. Both outcomes are tried,
// and between them they open a single popup.
TEST_F(NativeHandlerTest, StorePurchaseAnswerWithoutAPurchaseHandlerIsLogged) {
    NativeHandler::getInstance()->setIapResultHandler(nullptr);
    size_t from = secret_scan::mark();
    NativeHandler::getInstance()->response_IAP({{"success", "1"}});
    NativeHandler::getInstance()->response_IAP({{"success", "3"}});
    EXPECT_EQ(secret_scan::countSince(from, "no purchase handler"), 2u);
    EXPECT_EQ(names(), std::vector<std::string>{"activity"});
}

// The two per-slot vendors are stored only when "simNo" is 2. With "1" or an empty text, which
// reads as 0, they stay empty although the host sent both.
TEST_F(NativeHandlerTest, DeviceDetailsFillTheIdentity) {
    struct Case {
        std::string simNo;
        bool bothSims;
    };
    for (const Case& c : {Case{"2", true}, Case{"1", false}, Case{"", false}}) {
        SCOPED_TRACE(c.simNo);
        // Clears the vendors that the two-SIM case stored, which would otherwise still be there in
        // the next round.
        GiftCodeSystem::getInstance()->reset();
        size_t from = secret_scan::mark();
        // Leaves out "isOnline" on purpose, so filling in the details does not start a login as
        // well.
        NativeHandler::getInstance()->response_getEmailAddress({{"emails", "a@b.vn,c@d.vn"},
                                                                {"imei", "356938035643809"},
                                                                {"vendor", "VIETTEL"},
                                                                {"simNo", c.simNo},
                                                                {"vendor0", "VIETTEL"},
                                                                {"vendor1", "MOBI"},
                                                                {"clientVersion", "17"},
                                                                {"partner_id", "p9"}});
        GiftCodeSystem* id = GiftCodeSystem::getInstance();
        EXPECT_EQ(id->m_emails, "a@b.vn,c@d.vn");
        EXPECT_EQ(id->m_imei, "356938035643809");
        EXPECT_EQ(id->m_vendor, "VIETTEL");
        EXPECT_EQ(id->m_simNo, std::atoi(c.simNo.c_str()));
        EXPECT_EQ(id->m_clientVersion, 17);
        EXPECT_EQ(id->m_partnerId, "p9");
        EXPECT_EQ(id->m_vendor0, c.bothSims ? "VIETTEL" : "");
        EXPECT_EQ(id->m_vendor1, c.bothSims ? "MOBI" : "");
        EXPECT_TRUE(secret_scan::containsSince(
            from, "NativeHandler::response_getEmailAddress: " + std::to_string(id->m_simNo) + " - VIETTEL"));
    }
}

// A missing flag keeps m_isOnline at true but sends no login request and posts no
// "internet_cheking", so the game starts at once.
TEST_F(NativeHandlerTest, DeviceDetailsWithoutOnlineFlagStartTheGameWithoutLogin) {
    NativeHandler::getInstance()->get_Email_IMEI_VENDOR_info();
    hostAnswers("get_Email_IMEI_VENDOR", {{"imei", "1"}, {"simNo", "1"}, {"vendor", "VIETTEL"}});
    EXPECT_EQ(names(), std::vector<std::string>{"START_GAME_SCENE"});
    EXPECT_TRUE(GiftCodeSystem::getInstance()->m_isOnline);
    EXPECT_EQ(GiftCodeSystem::getInstance()->getLoginRequestCount(), 0);
    // Extra frames make sure that no second start follows later.
    step(5);
    EXPECT_EQ(count("START_GAME_SCENE"), 1);
}

// Offline, the state is posted before the start notification, so listeners know it when the game
// begins. No login is tried, the id stays 0 and no file is made.
TEST_F(NativeHandlerTest, DeviceDetailsOfflineStartTheGameAtOnce) {
    NativeHandler::getInstance()->get_Email_IMEI_VENDOR_info();
    hostAnswers("get_Email_IMEI_VENDOR", {{"imei", "1"}, {"simNo", "1"}, {"isOnline", "0"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"internet_cheking", "START_GAME_SCENE"}));
    EXPECT_EQ(posted[0].text, "0");
    EXPECT_FALSE(GiftCodeSystem::getInstance()->m_isOnline);
    EXPECT_EQ(GiftCodeSystem::getInstance()->getLoginRequestCount(), 0);
    EXPECT_EQ(GiftCodeSystem::getInstance()->m_uid, 0);
    EXPECT_FALSE(exists("uid.txt"));
}

// Calls the answer methods with empty maps to pin down what each missing value reads as. A missing
// detail becomes an empty text or 0 and never stops the game from starting.
TEST_F(NativeHandlerTest, AnswersWithoutTheirParameters) {
    NativeHandler* h = NativeHandler::getInstance();
    h->response_IAP({});  // "success" missing reads as 0: a failed top-up
    EXPECT_EQ(purchases.message, "Quá trình nạp không thành công. Bạn nạp lại nhé!");
    EXPECT_TRUE(purchases.credits.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"activity"});
    posted.clear();
    h->response_IAP({{"success", "5"}});  // an unknown outcome keeps the message, still one popup
    // The message was deliberately not cleared after the first call, so this text is the earlier
    // one left untouched.
    EXPECT_EQ(purchases.message, "Quá trình nạp không thành công. Bạn nạp lại nhé!");
    EXPECT_EQ(names(), std::vector<std::string>{"activity"});
    posted.clear();
    h->response_getEmailAddress({});
    GiftCodeSystem* id = GiftCodeSystem::getInstance();
    EXPECT_EQ(id->m_imei, "");
    EXPECT_EQ(id->m_simNo, 0);
    EXPECT_EQ(id->m_clientVersion, 0);
    EXPECT_TRUE(id->m_isOnline);
    EXPECT_EQ(names(), std::vector<std::string>{"START_GAME_SCENE"});
    posted.clear();
    // These two have nothing to report without parameters, so they must stay silent and not post a
    // default state.
    h->sms9029Sent({});
    h->response_checkOnline({});
    EXPECT_TRUE(posted.empty());
}

// The message has to be sent first, because the host needs one to answer and finds the selector in
// its "to_be_called".
TEST_F(NativeHandlerTest, SmsSentAnswerOnlyLogs) {
    size_t from = secret_scan::mark();
    NativeHandler::getInstance()->sendSms9029({{"to_be_called", "sms9029Sent"}});
    hostAnswers("sendSMS", {});
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(secret_scan::containsSince(from, "NativeHandler::sms9029Sent"));
}

}  // namespace
