// Every shape of bad server answer (failed transfer, error status, empty,
// not JSON, an array for an object, missing and wrong-typed members) to the
// order, the poll and the card charge: the failure message or, for the three
// shapes that end silently, nothing; never a credit, never a crash.
#include "game/commerce/CommerceFixture.h"

using commerce_test::CommerceFixture;

namespace {

// Feeds tables of malformed answers straight into the purchase handler's three response callbacks,
// without a server. Each table starts with the shapes in kBroken and adds those peculiar to one
// callback. A row goes through response() into the callback, and expect() then compares the
// diamonds and the result popups with the row's Outcome. Order and poll rows first need a purchase
// in the right state, which awaitOrder() and awaitPolls() set up; card rows need none. The last
// test takes the real network path instead, to a closed port.
enum class Outcome { Failure, Silent };

// One row of a table. The label is printed with a failed check, since the rows share the same
// lines of test code.
struct Answer {
    const char* label;
    // HTTP status; 0 stands for a transfer that failed before a status came back.
    long status;
    const char* error;
    const char* body;
    Outcome outcome;
};

// Builds the same kind of object the HTTP client would hand to the callback.
engine::HttpResponse response(const Answer& a) {
    engine::HttpResponse r;
    r.status = a.status;
    r.error = a.error;
    r.body = a.body;
    return r;
}

// Shapes that fail every answer alike.
const std::vector<Answer> kBroken = {
    {"failed transfer", 0, "Connection refused", "", Outcome::Failure},
    {"server error", 500, "", R"({"data":{"status":1,"card_amount":"20000","serial":"s-500","content":"c"}})",
     Outcome::Failure},
    {"empty body", 200, "", "", Outcome::Failure},
    {"not JSON", 200, "", "this is not JSON", Outcome::Failure},
    {"cut short", 200, "", R"({"data":{"status":1)", Outcome::Failure},
    {"array", 200, "", R"([{"data":{"status":1}}])", Outcome::Failure},
    {"a number", 200, "", "1", Outcome::Failure},
};

class BadAnswersTest : public CommerceFixture {
protected:
    void SetUp() override {
        // The base set-up clears Settings, so the address has to be set after it.
        CommerceFixture::SetUp();
        // Requests go nowhere useful: every answer of these tests is handed in by the test.
        useServer("http://127.0.0.1:" + std::to_string(loopback::closedPort()) + "/");
    }
    // A purchase waiting for its order answer.
    void awaitOrder() {
        // Drops the purchase of the previous row, so that a new one can start.
        handler->reset();
        // The host's questions about the connection and the vendor stay unanswered here; the test
        // supplies the order answer directly.
        handler->checkAndSend9029({}, "nova.glam.sms1");
        // Notifications from starting the purchase must not be counted with those the bad answer
        // causes.
        posted.clear();
    }
    // A purchase whose order was placed and which polls.
    void awaitPolls() {
        awaitOrder();
        engine::HttpResponse order;
        order.status = 200;
        order.body = R"({"data":{"order_id":"ord-7","content":"NOVA nova.glam.sms1 ord-7","to":"9029"}})";
        // A complete order answer moves the handler from waiting to polling.
        handler->onResponseOrderCode(order);
        // Without this check a purchase that never reached polling could make the poll rows pass
        // or fail for the wrong reason. A failure ends this helper, not the test.
        ASSERT_TRUE(handler->isPolling());
        posted.clear();
    }
    // A failure means exactly one result popup with the failure message, since the whole list is
    // compared. Silent means no result popup; other notifications are not looked at.
    void expect(const Answer& a, int diamondBefore) {
        EXPECT_EQ(diamond(), diamondBefore) << a.label;
        if (a.outcome == Outcome::Failure)
            EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE}) << a.label;
        else
            EXPECT_EQ(resultPopups(), 0) << a.label;
    }
};

// Data that is missing or null ends silently, while data of the wrong type or lacking a needed
// member is reported as a failure.
TEST_F(BadAnswersTest, OrderAnswers) {
    std::vector<Answer> answers = kBroken;
    answers.insert(
        answers.end(),
        {{"no data", 200, "", R"({"error":{"code":"x"}})", Outcome::Silent},
         {"null data", 200, "", R"({"data":null})", Outcome::Silent},
         {"data an array", 200, "", R"({"data":[]})", Outcome::Failure},
         {"data a text", 200, "", R"({"data":"ord-1"})", Outcome::Failure},
         {"no content", 200, "", R"({"data":{"order_id":"o","to":"9029"}})", Outcome::Failure},
         {"content a number", 200, "", R"({"data":{"order_id":"o","content":5,"to":"9029"}})",
          Outcome::Failure},
         {"no number to send to", 200, "", R"({"data":{"order_id":"o","content":"c"}})", Outcome::Failure},
         {"no order id", 200, "", R"({"data":{"content":"c","to":"9029"}})", Outcome::Failure},
         {"order id an object", 200, "", R"({"data":{"order_id":{},"content":"c","to":"9029"}})",
          Outcome::Failure}});
    // Taken once for the whole table, as no row may change the balance.
    int before = diamond();
    for (const Answer& a : answers) {
        awaitOrder();
        handler->onResponseOrderCode(response(a));
        expect(a, before);
        // The host is not replaced between rows, so a message sent for an earlier row would show
        // here too.
        EXPECT_EQ(host->count("sendSMS"), 0) << a.label;
        // A refused order must not leave the handler's timer running.
        EXPECT_FALSE(handler->isTicking()) << a.label;
    }
}

// Only a whole JSON number is accepted as status. A lenient reader would turn "1", 1.5 or true
// into 1, the value that the good answer below uses for paid, and would credit the purchase.
TEST_F(BadAnswersTest, PollAnswers) {
    // The 500 row in kBroken carries a body with status 1, so it shows that the HTTP status is
    // checked before the body counts.
    std::vector<Answer> answers = kBroken;
    answers.insert(answers.end(),
                   {{"no data", 200, "", R"({"ok":true})", Outcome::Silent},
                    {"data an array", 200, "", R"({"data":[1]})", Outcome::Failure},
                    {"no status", 200, "", R"({"data":{}})", Outcome::Failure},
                    {"status a text", 200, "", R"({"data":{"status":"1"}})", Outcome::Failure},
                    {"status a fraction", 200, "", R"({"data":{"status":1.5}})", Outcome::Failure},
                    {"status null", 200, "", R"({"data":{"status":null}})", Outcome::Failure},
                    {"status true", 200, "", R"({"data":{"status":true}})", Outcome::Failure}});
    int before = diamond();
    for (const Answer& a : answers) {
        awaitPolls();
        handler->onResponseCheckResult(response(a), "VT");
        expect(a, before);
        // The bad value must not be stored as the last status either.
        EXPECT_EQ(handler->getLastStatus(), 0) << a.label;
        // The failure is shown to the player, yet the purchase stays open, so a later good answer
        // can still credit it.
        EXPECT_TRUE(handler->isPolling()) << a.label << ": polling goes on";
    }
    // The same purchase is still credited by a good answer.
    engine::HttpResponse paid;
    paid.status = 200;
    paid.body = R"({"data":{"status":1}})";
    // Cleared so that the popup count at the end covers just the two good answers.
    posted.clear();
    handler->onResponseCheckResult(paid, "VT");
    // The purchase left open by the last row of the table is the one credited, with 10 diamonds.
    EXPECT_EQ(diamond(), before + 10);
    // Once credited, later answers are not read.
    handler->onResponseCheckResult(paid, "VT");
    EXPECT_EQ(diamond(), before + 10);
    EXPECT_EQ(resultPopups(), 1);
}

// Unlike the other two callbacks, missing data is a failure here, and a missing serial is the
// silent case.
TEST_F(BadAnswersTest, CardAnswers) {
    // The 500 row has a valid amount and serial, so reading its body in spite of the status would
    // credit diamonds.
    std::vector<Answer> answers = kBroken;
    answers.insert(
        answers.end(),
        {{"no data", 200, "", R"({"error":{"code":"bad_checksum"}})", Outcome::Failure},
         {"data an array", 200, "", R"({"data":[{"card_amount":"20000","serial":"s1"}]})", Outcome::Failure},
         {"data a text", 200, "", R"({"data":"20000"})", Outcome::Failure},
         {"no amount", 200, "", R"({"data":{"serial":"s2"}})", Outcome::Failure},
         {"amount a number", 200, "", R"({"data":{"card_amount":20000,"serial":"s3"}})", Outcome::Failure},
         {"amount not a number", 200, "", R"({"data":{"card_amount":"abc","serial":"s4"}})",
          Outcome::Failure},
         {"amount zero", 200, "", R"({"data":{"card_amount":"0","serial":"s5"}})", Outcome::Failure},
         {"amount negative", 200, "", R"({"data":{"card_amount":"-20000","serial":"s6"}})", Outcome::Failure},
         {"amount huge", 200, "", R"({"data":{"card_amount":"99999999999999","serial":"s7"}})",
          Outcome::Failure},
         {"odd face value", 200, "", R"({"data":{"card_amount":"30000","serial":"s8"}})", Outcome::Failure},
         {"serial a number", 200, "", R"({"data":{"card_amount":"20000","serial":9}})", Outcome::Failure},
         {"no serial", 200, "", R"({"data":{"card_amount":"20000"}})", Outcome::Silent}});
    // With the flag set, a wrongly accepted card would also use up the bonus, which gives a second
    // sign of a mistake.
    GV::firstCard = 1;
    int before = diamond();
    for (const Answer& a : answers) {
        posted.clear();
        // The callback needs no purchase started beforehand, so there is no reset between rows.
        handler->onResponseCardPurchaseFinish(response(a));
        expect(a, before);
        EXPECT_EQ(GV::firstCard, 1) << a.label;
    }
    // "20000abc" reads as 20000 by the leading-digits rule.
    engine::HttpResponse good;
    good.status = 200;
    good.body = R"({"data":{"card_amount":"20000abc","serial":"s-good"}})";
    handler->onResponseCardPurchaseFinish(good);
    // 20000 is worth 44 and the flag, still 1 after all the rows, doubles it to 88.
    EXPECT_EQ(diamond(), before + 88);
}

// Walks through the steps that the other tests skip: the handler asks the host whether it is
// online, then for the vendor, and then sends the order, which the closed port refuses.
TEST_F(BadAnswersTest, ARealFailedConnectionEndsTheSmsPurchase) {
    int before = diamond();
    handler->checkAndSend9029({}, "nova.glam.sms1");
    ASSERT_TRUE(host->answerLast("isOnline_CPP", {{"isOnline", "1"}}));
    // One frame of zero length lets the handler act on the answer and ask its next question
    // without moving its timers.
    step(1, 0);
    ASSERT_TRUE(host->answerLast("getVendorName", {{"type", "4"}, {"vendorId", "VT"}}));
    step(1, 0);
    waitAnswers();
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE});
    // The text message depends on the order answer, so none may go out when the order fails.
    EXPECT_EQ(host->count("sendSMS"), 0);
    EXPECT_EQ(diamond(), before);
}

}  // namespace
