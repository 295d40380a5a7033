// Device identity: the user id through login against the dev server and
// "uid.txt", failed and missing logins, the keyed checksum and the
// first-purchase flags in "chkpmnt.txt".
#include "engine/crypto/Base64.h"
#include "game/native/NativeFixture.h"
#include "tools/devserver/Loopback.h"

using engine::ValueMap;
using native_test::kChecksumKey;
using native_test::kClientId;
using native_test::NativeFixture;

namespace {

// Covers both sides of the identity object: the user id kept in memory and in "uid.txt", and the
// checksum and purchase flags. The fixture gives each test an empty directory, a reset identity
// and no server address, so a login test calls useServer before it reports the device details.
class GiftCodeSystemTest : public NativeFixture {
protected:
    // The identity is a process-wide singleton, so whatever a test leaves in it would reach the
    // next one without the reset in the fixture's SetUp.
    GiftCodeSystem* id() { return GiftCodeSystem::getInstance(); }
    // The host reports the device details, online.
    void deviceDetailsOnline() {
        // Calls the answer method directly, so no message to the host has to come first. The
        // "isOnline" entry matters: without it the handler starts the game with no login at all,
        // as NativeHandlerTest shows.
        NativeHandler::getInstance()->response_getEmailAddress({{"imei", "356938035643809"},
                                                                {"partner_id", "p1"},
                                                                {"simNo", "1"},
                                                                {"vendor", "VIETTEL"},
                                                                {"isOnline", "1"}});
    }
    // The base must end in a slash, since the path "user/login" is joined straight onto it.
    void useServer(const std::string& base) { engine::Settings::getInstance()->setApiBase(base); }
};

// Plays two starts of the game against one server. The first finds no file and logs in, the second
// must get by on the file the first one wrote.
TEST_F(GiftCodeSystemTest, FreshInstallOnlineLogsInOnceAndTheNextStartSendsNothing) {
    loopback::Server server;
    useServer(server.base());
    size_t from = secret_scan::mark();
    deviceDetailsOnline();
    // The request is counted inside the call, but its answer is handled only while frames are
    // pumped. That gap is what lets the next line see the game still waiting.
    EXPECT_EQ(id()->getLoginRequestCount(), 1);
    EXPECT_EQ(count("START_GAME_SCENE"), 0) << "the game waits for the login";
    ASSERT_TRUE(loopback::pumpUntil([&] { return count("START_GAME_SCENE") > 0; }));
    // A new server hands out 1000 first and counts up from there, so the expected id depends on
    // this test having a server of its own.
    EXPECT_EQ(id()->m_uid, 1000);
    EXPECT_EQ(readFile("uid.txt"), "1000");
    EXPECT_TRUE(secret_scan::containsSince(from, "GiftCodeSystem::getUID-tfile == nullptr"));
    EXPECT_TRUE(secret_scan::containsSince(
        from, "GiftCodeSystem::getUID - " + server.base() +
                  "user/login -- data: partner_id=p1&imei=356938035643809&client_id=" + kClientId));
    EXPECT_TRUE(secret_scan::containsSince(from, "write to uid.txt: 1000 - " + path("uid.txt")));
    EXPECT_TRUE(secret_scan::containsSince(from, "Writing file to writable path succeed."));
    EXPECT_EQ(server.server->requestCount(), 1);

    // The next start: the file answers, nothing is sent, the game starts at once.
    id()->reset();
    // Forgets the notifications of the first start, so the count of 1 below belongs to the second.
    // The id was reset as well, which leaves the file as the source of the 1000.
    posted.clear();
    from = secret_scan::mark();
    deviceDetailsOnline();
    EXPECT_EQ(count("START_GAME_SCENE"), 1);
    EXPECT_EQ(id()->m_uid, 1000);
    EXPECT_EQ(id()->getLoginRequestCount(), 0);
    EXPECT_TRUE(secret_scan::containsSince(from, "GiftCodeSystem::getUID-tfile != nullptr"));
    EXPECT_TRUE(secret_scan::containsSince(from, "read content 1000"));
    // Runs a few extra frames, so that a late request or a second start notification would still
    // be caught by the two checks below.
    step(5);
    EXPECT_EQ(server.server->requestCount(), 1);
    EXPECT_EQ(count("START_GAME_SCENE"), 1);
}

// With the argument false the login stores the id but posts no start notification, even after a
// good answer.
TEST_F(GiftCodeSystemTest, LoginWithoutStartAfterLoginStoresTheIdQuietly) {
    loopback::Server server;
    useServer(server.base());
    id()->requestGetUID(false);
    ASSERT_TRUE(loopback::pumpUntil([&] { return exists("uid.txt"); }));
    // The file can appear before the frame is over, so one more frame runs before the absence of a
    // notification is checked.
    step();
    EXPECT_EQ(count("START_GAME_SCENE"), 0);
    EXPECT_TRUE(id()->checkUIDexist());
    // A second device gets the next id.
    std::filesystem::remove(path("uid.txt"));
    // The old file had to go first: with it in place the wait below would end at once and the test
    // would read 1000 again. The request is sent although an id is already in memory.
    id()->requestGetUID(false);
    ASSERT_TRUE(loopback::pumpUntil([&] { return exists("uid.txt"); }));
    EXPECT_EQ(readFile("uid.txt"), "1001");
}

// A login can fail by refused connection, by an error status or by silence. In each case the game
// must start exactly once, with no file written and the id left at 0, or the player would be stuck
// on the loading scene.
TEST_F(GiftCodeSystemTest, FailedLoginReleasesTheWaitingLoadingScene) {
    loopback::Server server;
    loopback::SilentListener silent;
    // The second value is the limit for the whole request. Cut to 0.3, it ends the case that never
    // answers quickly; TearDown puts the defaults back for the tests that follow.
    engine::HttpClient::getInstance()->setTimeouts(2, 0.3);
    const std::pair<const char*, std::string> bases[] = {
        {"closed port", "http://127.0.0.1:" + std::to_string(loopback::closedPort()) + "/"},
        {"error answer", server.base() + "nowhere/"},
        {"never answers", silent.base()},
    };
    for (const auto& [what, base] : bases) {
        SCOPED_TRACE(what);
        posted.clear();
        id()->reset();
        useServer(base);
        deviceDetailsOnline();
        // Even a refused connection is not reported from inside the call, so callers can count on
        // the notification arriving in a later frame.
        EXPECT_EQ(count("START_GAME_SCENE"), 0);
        ASSERT_TRUE(loopback::pumpUntil([&] { return count("START_GAME_SCENE") > 0; }));
        // Three more frames would show a second release, for example one from the failure and
        // another from a timeout.
        step(3);
        EXPECT_EQ(count("START_GAME_SCENE"), 1);
        EXPECT_FALSE(exists("uid.txt"));
        EXPECT_EQ(id()->m_uid, 0);
    }
}

// The fixture clears the settings, so no address is set here. The failure still waits for the next
// frame, which keeps the same order of events as a real network failure.
TEST_F(GiftCodeSystemTest, LoginWithoutServerAddressFailsLaterAndReleasesTheGame) {
    size_t from = secret_scan::mark();
    deviceDetailsOnline();
    EXPECT_EQ(count("START_GAME_SCENE"), 0);
    step();
    EXPECT_EQ(count("START_GAME_SCENE"), 1);
    EXPECT_TRUE(secret_scan::containsSince(from, "no game server address configured"));
}

// Hands answers straight to onResponseGetUID, without a server. The status is 200 throughout, so
// it is the body alone that decides: a text or fractional uid is refused just like broken JSON.
TEST_F(GiftCodeSystemTest, OnlyAnAnswerWithAUserIdChangesAnything) {
    const char* bad[] = {"",
                         "not json",
                         "[]",
                         "{}",
                         R"({"data":null})",
                         R"({"data":[]})",
                         R"({"data":{}})",
                         R"({"data":{"uid":"abc"}})",
                         R"({"data":{"uid":1.5}})"};
    for (const char* body : bad) {
        SCOPED_TRACE(body);
        posted.clear();
        engine::HttpResponse response;
        response.status = 200;
        response.body = body;
        // No request has run, so the flag is set by hand. The same body is tried with both values,
        // and the count of exactly 1 further down comes from the second call.
        id()->m_startAfterLogin = false;
        id()->onResponseGetUID(response);
        EXPECT_TRUE(posted.empty()) << "without start after login a failure posts nothing";
        id()->m_startAfterLogin = true;
        id()->onResponseGetUID(response);
        EXPECT_EQ(count("START_GAME_SCENE"), 1);
        EXPECT_FALSE(exists("uid.txt"));
        EXPECT_EQ(id()->m_uid, 0);
    }
    engine::HttpResponse good;
    good.status = 200;
    good.body = R"({"data":{"uid":42}})";
    id()->m_startAfterLogin = false;
    id()->onResponseGetUID(good);
    EXPECT_EQ(readFile("uid.txt"), "42");
    EXPECT_EQ(id()->m_uid, 42);
}

// A directory named "uid.txt" makes opening the file for writing fail on any platform, whatever
// rights the test runs with.
TEST_F(GiftCodeSystemTest, UnwritableUidFileIsAnAssertionLine) {
    std::filesystem::create_directory(path("uid.txt"));  // a folder in the way
    size_t from = secret_scan::mark();
    engine::HttpResponse good;
    good.status = 200;
    good.body = R"({"data":{"uid":7}})";
    id()->m_startAfterLogin = true;
    id()->onResponseGetUID(good);
    EXPECT_TRUE(secret_scan::containsSince(from, "Assert failed: "));
    // The expected text includes the function name and the number 298, so the logged line has to
    // stay exactly like this.
    EXPECT_TRUE(secret_scan::containsSince(
        from, "jni/../../Classes/systems/GiftCodeSystem function:onResponseGetUID line:298"));
    // A failed write must not hold the player back: the start notification is posted all the same.
    EXPECT_EQ(count("START_GAME_SCENE"), 1);
}

// Here saveUIDtoLocal loads the file into m_uid. Leading digits count, so "77abc" gives 77, and an
// empty file gives 0, but sixty nines do not fit and leave the old value 5 in place.
TEST_F(GiftCodeSystemTest, ReadingUidFile) {
    const std::pair<std::string, int> cases[] = {
        {"123", 123}, {"77abc", 77}, {"", 0}, {std::string(60, '9'), 5}, {"-4", -4},
    };
    for (const auto& [content, expected] : cases) {
        SCOPED_TRACE(content);
        // Starting from 5 tells a value that was kept apart from one that was set to 0.
        id()->m_uid = 5;
        writeFile("uid.txt", content);
        id()->saveUIDtoLocal();
        EXPECT_EQ(id()->m_uid, expected);
    }
    std::filesystem::remove(path("uid.txt"));
    id()->m_uid = 5;
    size_t from = secret_scan::mark();
    id()->saveUIDtoLocal();
    EXPECT_EQ(id()->m_uid, 5);
    EXPECT_TRUE(secret_scan::containsSince(from, "can not open file " + path("uid.txt")));
    // The answer follows the file and not the memory: m_uid is still 5, yet without a file no id
    // exists.
    EXPECT_FALSE(id()->checkUIDexist());
    EXPECT_TRUE(secret_scan::containsSince(from, "checkUIDexist: 5"));
}

// Runs the published HMAC-SHA1 vectors. The result is Base64 of the digest's hex text, not of its
// 20 raw bytes: 40 characters make 13 groups of three and one left over, so 14 times 4 = 56
// characters ending in "==".
TEST_F(GiftCodeSystemTest, ChecksumMatchesRfc2202ThroughTheKeySetting) {
    std::string key4;
    // Builds the key of bytes 1 to 25 in a loop, as these are control characters that read badly
    // in a literal.
    for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<char>(i));
    const struct {
        std::string key, data, hex;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        // The key is changed between calls, so getHmac has to read the setting each time and must
        // not keep an earlier key.
        engine::Settings::getInstance()->setChecksumKey(c.key);
        std::string checksum = id()->getHmac(c.data);
        EXPECT_EQ(checksum.size(), 56u);
        EXPECT_EQ(checksum.substr(54), "==");
        // A checksum that does not decode becomes an empty text here, which fails the comparison
        // instead of throwing.
        EXPECT_EQ(engine::Base64::decode(checksum).value_or(""), c.hex);
    }
}

TEST_F(GiftCodeSystemTest, ChecksumOfTheEmptyTextAndOfACardUnderTheDeploymentKey) {
    // Values computed independently for the 40-character key in its text form.
    size_t from = secret_scan::mark();
    EXPECT_EQ(id()->getHmac(""), "ZWVlOGU1MTJmMjE2OTE2YzRkNzVhN2ZmNDhjZTJkOGI3Y2Q1MDMwOA==");
    EXPECT_TRUE(secret_scan::containsSince(from, "sha1 string: eee8e512f216916c4d75a7ff48ce2d8b7cd50308"));
    // Ties the two log lines together: "ZWVlOGU1" is Base64 for "eee8e5", the first six characters
    // of the hex text above.
    EXPECT_TRUE(secret_scan::containsSince(from, "base64 done: ZWVlOGU1"));
    secret_scan::addSecret("100000000001");
    secret_scan::addSecret("10000001");
    // The parts are joined without separators, so their order is part of the checksum. The lengths
    // 4 + 20 + 12 + 8 + 7 give the 51 characters that the log line reports in place of the text.
    std::string input = std::string("1000") + kClientId + "100000000001" + "10000001" + "VIETTEL";
    EXPECT_EQ(id()->getHmac(input), "ZmM2MjY2NDc1N2VjODY4MGYxNGE4ZDFmNzVmMDBjOWU3Zjc2YTg1OA==");
    EXPECT_TRUE(
        secret_scan::containsSince(from, "input string: (" + std::to_string(input.size()) + " characters)"));
}

TEST_F(GiftCodeSystemTest, WithoutAKeyTheChecksumIsEmpty) {
    engine::Settings::getInstance()->setChecksumKey("");
    size_t from = secret_scan::mark();
    EXPECT_FALSE(id()->hasChecksumKey());
    EXPECT_EQ(id()->getHmac("anything"), "");
    EXPECT_TRUE(secret_scan::containsSince(from, "no checksum key configured"));
    // The missing line shows that getHmac returns before it hashes anything.
    EXPECT_FALSE(secret_scan::containsSince(from, "sha1 string"));
}

// A flag of 1 means the bonus is still open. When the file is missing or cannot be parsed as an
// object both flags become 1, even if part of the text was readable; when one member is missing or
// of the wrong kind, just that one does.
TEST_F(GiftCodeSystemTest, FirstPurchaseFlagsFromTheFile) {
    struct Case {
        const char* what;
        const char* content;  // null: no file
        int iap, card;
    };
    const Case cases[] = {
        {"no file", nullptr, 1, 1},
        {"store bonus used", R"({"firstIap":0,"firstCard":1})", 0, 1},
        {"both used", R"({"firstIap":0,"firstCard":0})", 0, 0},
        {"damaged", R"({"firstIap":0,"firs)", 1, 1},
        {"empty", "", 1, 1},
        {"not an object", "[0,0]", 1, 1},
        {"member missing", R"({"firstIap":0})", 0, 1},
        {"member of another kind", R"({"firstIap":[0],"firstCard":0})", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path("chkpmnt.txt"));
        if (c.content) writeFile("chkpmnt.txt", c.content);
        // No case expects 7, so a flag the call forgot to set would show up.
        GV::firstIap = 7;
        GV::firstCard = 7;
        size_t from = secret_scan::mark();
        id()->checkFirstPurchase();
        EXPECT_EQ(GV::firstIap, c.iap);
        EXPECT_EQ(GV::firstCard, c.card);
        if (!c.content) {
            EXPECT_TRUE(secret_scan::containsSince(from, "can not open file " + path("chkpmnt.txt")));
        }
    }
    writeFile("chkpmnt.txt", R"({"firstIap":0,"firstCard":1})");
    size_t from = secret_scan::mark();
    id()->checkFirstPurchase();
    EXPECT_TRUE(secret_scan::containsSince(
        from, R"(GiftCodeSystem::checkFirstPurchase: {"firstIap":0,"firstCard":1})"));
    EXPECT_TRUE(secret_scan::containsSince(from, "checked-firstPayment: 0 - 1"));
}

// Each call clears the flag of its own type and writes both flags to the file, so the first call
// leaves firstIap at 1.
TEST_F(GiftCodeSystemTest, ClearingFlagsWritesTheFileAndSurvivesARestart) {
    GV::firstIap = 1;
    GV::firstCard = 1;
    size_t from = secret_scan::mark();
    id()->saveFirstPurchase(GiftCodeSystem::TYPE_CARD);
    EXPECT_EQ(readFile("chkpmnt.txt"), R"({"firstIap":1,"firstCard":0})");
    EXPECT_TRUE(secret_scan::containsSince(from, R"(saveFirstPurchase: {"firstIap":1,"firstCard":0})"));
    id()->saveFirstPurchase(GiftCodeSystem::TYPE_IAP);
    EXPECT_EQ(readFile("chkpmnt.txt"), R"({"firstIap":0,"firstCard":0})");
    id()->saveFirstPurchase(9);  // no such type: flags kept, file rewritten the same
    EXPECT_EQ(readFile("chkpmnt.txt"), R"({"firstIap":0,"firstCard":0})");
    // Puts the flags back to their open state, as a new process might have them, so the zeros
    // below must come from the file.
    GV::firstIap = 1;
    GV::firstCard = 1;
    id()->checkFirstPurchase();
    EXPECT_EQ(GV::firstIap, 0);
    EXPECT_EQ(GV::firstCard, 0);
}

TEST_F(GiftCodeSystemTest, UnwritableFlagsFileIsAnAssertionLine) {
    std::filesystem::create_directory(path("chkpmnt.txt"));
    size_t from = secret_scan::mark();
    id()->saveFirstPurchase(GiftCodeSystem::TYPE_IAP);
    EXPECT_TRUE(secret_scan::containsSince(
        from, "jni/../../Classes/systems/GiftCodeSystem function:saveFirstPurchase line:113"));
    EXPECT_FALSE(secret_scan::containsSince(from, "Writing file to writable path succeed."));
}

// Needs no fixture, since findLeaks takes its lines and secrets as arguments. It returns the whole
// offending line, and a line that gives just a length passes.
TEST(SecretScan, FindsASecretInALine) {
    auto leaks =
        secret_scan::findLeaks({"charge code=100000000001 ok", "checksum=(56 chars)"}, {"100000000001"});
    ASSERT_EQ(leaks.size(), 1u);
    EXPECT_EQ(leaks[0], "charge code=100000000001 ok");
}

}  // namespace
