// Scratch cards against the dev server: every face value with and without
// the first-card flag, the same card twice, the odd face value, a build
// without a checksum key, typed values that need percent-encoding, and no
// card number or checksum key in the log.
#include "game/commerce/CommerceFixture.h"

using commerce_test::CommerceFixture;

namespace {

// Runs card charges through the real HTTP client against a dev server on the loopback address. A
// test starts the server, points the handler at it with useServer(), picks a card by face value
// with card() and sends it with charge(), which returns after the answers are in. The effects are
// then read from the balance, the saved files, the first-card flag and the recorded popups. The
// server must be given the same checksum key that the fixture puts in Settings, or its check of
// the signature fails.
class CardPurchaseTest : public CommerceFixture {
protected:
    void SetUp() override {
        CommerceFixture::SetUp();
        for (const auto& card : devserver::DevServer::testCards()) {
            // Registered before the first charge, so that the scan knows the card values by the
            // time anything about them could be logged.
            secret_scan::addSecret(card.code);
            secret_scan::addSecret(card.serial);
        }
    }
    const devserver::TestCard& card(const std::string& faceValue) {
        for (const auto& c : devserver::DevServer::testCards())
            if (c.faceValue == faceValue) return c;
        // Marks the test as failed but does not stop it, so a card still has to be returned below.
        ADD_FAILURE() << "no test card of " << faceValue;
        return devserver::DevServer::testCards().front();
    }
    void charge(const devserver::TestCard& c, const std::string& carrier = "VT") {
        // The code goes before the serial; both are plain strings, so the compiler would not
        // notice a swap.
        handler->cardPurchaseFinished2(carrier, c.code, c.serial);
        waitAnswers();
    }
};

// The flag doubles cards from 20000 up and is then used up: 20000 gives 44 or 88, and 500000 gives
// 1500 or 3000. A 10000 card gives 20 either way and leaves the flag as it was.
TEST_F(CardPurchaseTest, EveryFaceValueCreditsItsAmountAndTheFirstBigCardIsDoubled) {
    devserver::DevServerConfig config;
    config.checksumKey = commerce_test::kChecksumKey;
    loopback::Server server(config);
    useServer(server.base());
    struct Case {
        std::string face;
        int firstCard;
        int credited;
        int flagAfter;
    };
    const std::vector<Case> cases = {{"10000", 0, 20, 0},   {"10000", 1, 20, 1},   {"20000", 1, 88, 0},
                                     {"20000", 0, 44, 0},   {"50000", 1, 240, 0},  {"50000", 0, 120, 0},
                                     {"100000", 1, 520, 0}, {"100000", 0, 260, 0}, {"500000", 1, 3000, 0},
                                     {"500000", 0, 1500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face + " first card " + std::to_string(c.firstCard));
        // Neighbouring rows use the same card. Without the reset the second would count as a
        // repeat and credit nothing.
        handler->reset();
        posted.clear();
        GV::firstCard = c.firstCard;
        int before = diamond();
        charge(card(c.face));
        EXPECT_EQ(diamond(), before + c.credited);
        EXPECT_EQ(GV::firstCard, c.flagAfter);
        EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_SUCCESS});
        // Read back from the database file, so the credit must be on disk and not just in memory.
        EXPECT_EQ(saved("diamond"), std::to_string(before + c.credited));
        EXPECT_EQ(handler->getLastCreditedSerial(), card(c.face).serial);
        if (c.firstCard == 1 && c.flagAfter == 0) {
            // The file is checked only in rows where the flag falls from 1 to 0, the change that
            // has to be saved. firstIap is 0 from the fixture.
            EXPECT_EQ(readFile("chkpmnt.txt"), R"({"firstIap":0,"firstCard":0})");
        }
    }
}

// The handler remembers just the last credited serial, so the rule covers repeats that follow
// directly.
TEST_F(CardPurchaseTest, TheSameSerialTwiceInARowCreditsOnce) {
    devserver::DevServerConfig config;
    config.checksumKey = commerce_test::kChecksumKey;
    loopback::Server server(config);
    useServer(server.base());
    GV::firstCard = 1;
    int before = diamond();
    charge(card("20000"));
    EXPECT_EQ(diamond(), before + 88);
    charge(card("20000"));
    EXPECT_EQ(diamond(), before + 88) << "the same card is never credited twice in a row";
    // The popups were never cleared, so a count of 1 means that the repeat ended without a message
    // of its own.
    EXPECT_EQ(resultPopups(), 1);
    // Another card between them makes the first one new again (the server's own rules decide).
    charge(card("10000"));
    charge(card("20000"));
    // 88 for the doubled card, 20 for the one between, then 44 because the bonus is gone: 152 in
    // total.
    EXPECT_EQ(diamond(), before + 88 + 20 + 44);
}

// The order matters: the refused 30000 card comes first, so the 88 after it proves that the flag
// survived.
TEST_F(CardPurchaseTest, TheOddFaceValueFailsAndKeepsTheFirstCardBonus) {
    devserver::DevServerConfig config;
    config.checksumKey = commerce_test::kChecksumKey;
    loopback::Server server(config);
    useServer(server.base());
    GV::firstCard = 1;
    int before = diamond();
    charge(card("30000"));
    EXPECT_EQ(diamond(), before);
    EXPECT_EQ(GV::firstCard, 1) << "a card that credited nothing keeps the bonus";
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE});
    EXPECT_EQ(handler->getLastCreditedSerial(), "");
    // The bonus still applies to the next good card.
    charge(card("20000"));
    EXPECT_EQ(diamond(), before + 88);
}

TEST_F(CardPurchaseTest, TheRequestIsSignedAndEveryValueEncoded) {
    devserver::DevServerConfig config;
    config.checksumKey = commerce_test::kChecksumKey;
    loopback::Server server(config);
    useServer(server.base());
    // Marks the present end of the log, so the search below cannot match a line from before this
    // charge.
    size_t from = secret_scan::mark();
    charge(card("10000"), "MOBI");
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_SUCCESS})
        << "the server checked the checksum";
    // The code, serial and checksum appear in the log by length, while the carrier, user and
    // client id are written out.
    EXPECT_TRUE(secret_scan::containsSince(
        from, "cardPurchaseFinished2: " + server.base() +
                  "v1.1/card/charge?code=(12 chars)&op=MOBI&serial=(8 chars)&uid=4242&client_id=" +
                  commerce_test::kClientId + "&checksum=(56 chars)"));
    // A typed code with spaces and signs reaches the server intact and is refused there, not mangled here.
    posted.clear();
    int before = diamond();
    // Left unencoded, the & would start a new parameter and the # would cut the query off.
    handler->cardPurchaseFinished2("VT", "1234 5678+/=&x", "ser?#1");
    waitAnswers();
    EXPECT_EQ(diamond(), before);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE});
    // Empty fields go out as they are.
    posted.clear();
    handler->cardPurchaseFinished2("", "", "");
    waitAnswers();
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE});
}

// The server is up and its address is set, so a request would get through. The zero request count
// shows that the handler gives up before sending.
TEST_F(CardPurchaseTest, WithoutAChecksumKeyNothingIsSent) {
    loopback::Server server;
    useServer(server.base());
    engine::Settings::getInstance()->setChecksumKey("");
    handler->cardPurchaseFinished2("VT", card("20000").code, card("20000").serial);
    waitAnswers();
    EXPECT_EQ(server.server->requestCount(), 0);
    EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE});
}

// Two ways to have no server: a port where nobody listens, and no address at all. The player sees
// the same failure message for both.
TEST_F(CardPurchaseTest, FailedConnectionsAndAMissingServerAddressFail) {
    for (const std::string& base :
         {"http://127.0.0.1:" + std::to_string(loopback::closedPort()) + "/", std::string()}) {
        posted.clear();
        useServer(base);
        int before = diamond();
        handler->cardPurchaseFinished2("VT", card("20000").code, card("20000").serial);
        // Returns after one frame if no request is pending, so it suits both rounds.
        waitAnswers();
        EXPECT_EQ(diamond(), before) << base;
        EXPECT_EQ(resultMessages(), std::vector<std::string>{PurchaseHandler::MSG_FAILURE}) << base;
    }
}

}  // namespace
