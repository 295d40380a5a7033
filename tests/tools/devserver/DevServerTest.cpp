// The local game server: login, SMS orders and polling, card charges checked
// against the checksum key, JSON errors for every malformed request, masked
// request logs, the program's options, and 1,000 random and malformed requests.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/base/Value.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "tools/devserver/Loopback.h"

using devserver::DevServer;
using engine::HttpResponse;
using engine::Url;
using engine::Value;

namespace {

// Drives the game server over real loopback connections, in-process for most tests and as a child
// program for two of them. A test first calls startServer(), or sets base itself, because
// request() sends to base and then pumps until the answer is in. data() and errorCode() take the
// JSON answer apart for the checks. checksum() and cardQuery() use the same client id, so a
// signature matches its query unless a test changes one of the two on purpose. The random-request
// test goes around the HTTP client with rawExchange(), since it has to send bytes that are not
// valid HTTP.
const std::string kKey = "9c1d3e5f7a9b3f2a9c7d1e5b4a6f8c0d2e4f6a8b";
const std::string kClient = "0123456789abcdef0123";

// Joins the fields with no separator in the order uid, client id, code, serial, operator, and
// signs them with HMAC-SHA1. The hexadecimal text is what gets encoded, not the raw digest: 20
// bytes become 40 digits, and those become 56 Base64 characters.
std::string checksum(const std::string& uid, const std::string& code, const std::string& serial,
                     const std::string& op, const std::string& key = kKey) {
    return engine::Base64::encode(
        engine::Digest::toHex(engine::Digest::hmacSha1(key, uid + kClient + code + serial + op)));
}

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        secret_scan::addSecret(kKey);
        for (const auto& card : DevServer::testCards()) {
            secret_scan::addSecret(card.code);
            secret_scan::addSecret(card.serial);
        }
    }
    // The server is a member and is destroyed with the fixture object after this method, so the
    // client shuts down while the server still exists.
    void TearDown() override {
        engine::HttpClient::getInstance()->shutdown();
        engine::Director::getInstance()->reset();
    }
    // Fills in kKey when the caller's configuration has no key, unless noKey is set, so noKey has
    // to be set before the call. The poll count is overwritten with 2 whatever the caller passed.
    void startServer(devserver::DevServerConfig config = {}) {
        if (config.checksumKey.empty() && !noKey) config.checksumKey = kKey;
        config.pollsUntilPaid = 2;
        server = std::make_unique<loopback::Server>(std::move(config));
        ASSERT_GT(server->port, 0);
        base = server->base();
    }
    // The client answers through a callback, so the call is made synchronous by pumping until the
    // vector is filled. With no answer it records a failure and returns a default response. Any
    // method other than "POST" goes out as GET, and targets have no leading slash because base
    // ends with one.
    HttpResponse request(const std::string& method, const std::string& target, const std::string& body = "") {
        engine::HttpRequest r;
        r.method = method == "POST" ? engine::HttpRequest::Method::Post : engine::HttpRequest::Method::Get;
        r.url = base + target;
        r.body = body;
        std::vector<HttpResponse> got;
        engine::HttpClient::getInstance()->send(r, [&](const HttpResponse& a) { got.push_back(a); });
        EXPECT_TRUE(loopback::pumpUntil([&] { return !got.empty(); }));
        return got.empty() ? HttpResponse{} : got[0];
    }
    // The answer's "data" object (empty when missing).
    static engine::ValueMap data(const HttpResponse& r) {
        bool ok = false;
        Value v = Value::fromJson(r.body, &ok);
        if (!ok || v.getType() != Value::Type::Map || !v.asValueMap().count("data")) return {};
        return v.asValueMap().at("data").asValueMap();
    }
    // A JSON error answer: status, {"error": {"code": ...}} and no "data".
    static std::string errorCode(const HttpResponse& r) {
        bool ok = false;
        Value v = Value::fromJson(r.body, &ok);
        // The texts in parentheses match no expected code, so a comparison with one fails and its
        // message shows what arrived instead.
        if (!ok || v.getType() != Value::Type::Map) return "(not JSON: " + r.body + ")";
        if (v.asValueMap().count("data")) return "(has data)";
        return v.asValueMap().at("error").asValueMap().at("code").asString();
    }
    // The checksum is a separate argument so that a test can send one that was signed for other
    // values. The query is built by Url::buildQuery, which escapes characters such as "=".
    std::string cardQuery(const std::string& code, const std::string& serial, const std::string& uid,
                          const std::string& sum, const std::string& op = "VIETTEL") {
        return "v1.1/card/charge?" + Url::buildQuery({{"code", code},
                                                      {"op", op},
                                                      {"serial", serial},
                                                      {"uid", uid},
                                                      {"client_id", kClient},
                                                      {"checksum", sum}});
    }

    std::unique_ptr<loopback::Server> server;
    std::string base;  // where request() sends to
    bool noKey = false;
};

TEST_F(DevServerTest, LoginAssignsIncreasingUserIds) {
    startServer();
    // A new server counts from 1000, and the same partner id and IMEI get a new id at each login.
    for (int expected : {1000, 1001, 1002}) {
        HttpResponse r =
            request("POST", "user/login", "partner_id=p1&imei=356938035643809&client_id=" + kClient);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(data(r).at("uid").asInt(), expected);
    }
    // An empty partner id and IMEI are allowed (a host that reported none).
    EXPECT_EQ(request("POST", "user/login", "partner_id=&imei=&client_id=" + kClient).status, 200);
}

TEST_F(DevServerTest, MalformedRequestsGetJsonErrors) {
    startServer();
    // Three codes divide the 400 answers. bad_request is for a query or form that breaks the rules
    // as a whole: an unknown name, a repeated name or an invalid escape such as %zz.
    // missing_parameter is for an absent name. bad_parameter is for a value that decodes but is
    // not accepted, such as 65 characters of IMEI, 17 of operator or a uid of 99999999999.
    const struct {
        const char* method;
        std::string target, body;
        int status;
        const char* code;
    } cases[] = {
        {"GET", "user/login", "", 405, "method_not_allowed"},
        {"POST", "user/login", "partner_id=p&imei=1", 400, "missing_parameter"},
        {"POST", "user/login", "partner_id=p&imei=1&client_id=a&extra=1", 400, "bad_request"},
        {"POST", "user/login", "partner_id=p&imei=1&client_id=a&client_id=b", 400, "bad_request"},
        {"POST", "user/login", "partner_id=p&imei=1&client_id=%zz", 400, "bad_request"},
        {"POST", "user/login", "partner_id=p&imei=1&client_id=a%20b", 400, "bad_parameter"},
        {"POST", "user/login", "partner_id=p&imei=" + std::string(65, '1') + "&client_id=a", 400,
         "bad_parameter"},
        {"GET", "v1/order/gen?client_id=a&op=VIETTEL&item=glam_1", "", 400, "missing_parameter"},
        {"GET", "v1/order/gen?client_id=a&op=VIETTEL&item=glam_1&uid=abc", "", 400, "bad_parameter"},
        {"GET", "v1/order/gen?client_id=a&op=VIETTEL&item=glam_1&uid=99999999999", "", 400, "bad_parameter"},
        {"GET", "v1/order/gen?client_id=a&op=VIETTEL&item=GLAM&uid=1", "", 400, "bad_parameter"},
        {"GET", "v1/order/gen?client_id=a&op=" + std::string(17, 'V') + "&item=g&uid=1", "", 400,
         "bad_parameter"},
        {"POST", "v1/order/gen?client_id=a&op=VIETTEL&item=g&uid=1", "", 405, "method_not_allowed"},
        {"GET", "v1/order/polling?order_id=ord-1&uid=1", "", 400, "missing_parameter"},
        {"GET", "v1.1/card/charge?code=1&op=V&serial=2&uid=3&client_id=a&checksum=short", "", 400,
         "bad_parameter"},
        {"GET", "v1.1/card/charge?code=1&op=V&serial=2&uid=3&client_id=a", "", 400, "missing_parameter"},
        {"GET", "nowhere", "", 404, "not_found"},
        {"GET", "debug/echo", "", 200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target + " " + c.body);
        HttpResponse r = request(c.method, c.target, c.body);
        EXPECT_EQ(r.status, c.status);
        // The debug/echo row is the one success in the table. Its answer is no error object, so
        // only the status is compared.
        if (c.status != 200) {
            EXPECT_EQ(errorCode(r), c.code);
        }
    }
}

TEST_F(DevServerTest, DebugRoutesNeedTheTestOption) {
    devserver::DevServerConfig config;
    config.checksumKey = kKey;
    // Built directly instead of through loopback::Server, where the same route answers 200 in the
    // test above. The key is set by hand because startServer() is not used.
    DevServer plain(config);
    int port = plain.start(0);
    ASSERT_GT(port, 0);
    std::vector<HttpResponse> got;
    engine::HttpClient::getInstance()->get("http://127.0.0.1:" + std::to_string(port) + "/debug/echo",
                                           [&](const HttpResponse& r) { got.push_back(r); });
    ASSERT_TRUE(loopback::pumpUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got[0].status, 404);
}

TEST_F(DevServerTest, OrderIsPaidAfterTheConfiguredPolls) {
    startServer();
    HttpResponse gen =
        request("GET", "v1/order/gen?client_id=" + kClient + "&op=VIETTEL&item=glam_1&uid=1000");
    ASSERT_EQ(gen.status, 200);
    engine::ValueMap order = data(gen);
    std::string id = order.at("order_id").asString();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(order.at("to").asString(), "9029");
    EXPECT_NE(order.at("content").asString().find("glam_1"), std::string::npos);
    std::string poll = "v1/order/polling?order_id=" + id + "&uid=1000&client_id=" + kClient;
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i) statuses.push_back(data(request("GET", poll)).at("status").asInt());
    // With pollsUntilPaid at 2, the first two polls answer 0 and the third answers 1. The fourth
    // shows that a paid order stays paid.
    EXPECT_EQ(statuses, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(errorCode(request("GET", "v1/order/polling?order_id=ord-999&uid=1000&client_id=" + kClient)),
              "unknown_order");
    // The order exists but belongs to uid 1000, and another uid gets the same answer as for an
    // order that was never made.
    EXPECT_EQ(errorCode(request("GET", "v1/order/polling?order_id=" + id + "&uid=1001&client_id=" + kClient)),
              "unknown_order");
    // A second order has its own count.
    std::string id2 =
        data(request("GET", "v1/order/gen?client_id=" + kClient + "&op=MOBI&item=xu_1&uid=1000"))
            .at("order_id")
            .asString();
    EXPECT_NE(id2, id);
    // The first order has been polled past its limit by now, so a count shared between orders
    // would give 1 here.
    EXPECT_EQ(data(request("GET", "v1/order/polling?order_id=" + id2 + "&uid=1000&client_id=" + kClient))
                  .at("status")
                  .asInt(),
              0);
}

TEST_F(DevServerTest, CardChargeChecksTheChecksum) {
    startServer();
    for (const auto& card : DevServer::testCards()) {
        SCOPED_TRACE(card.faceValue);
        HttpResponse r = request("GET", cardQuery(card.code, card.serial, "1000",
                                                  checksum("1000", card.code, card.serial, "VIETTEL")));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(data(r).at("card_amount").asString(), card.faceValue);
        EXPECT_EQ(data(r).at("serial").asString(), card.serial);
    }
    const auto& card = DevServer::testCards()[1];
    // Each of these sums has the normal length and form, so the refusal comes from comparing it
    // with the expected one and not from the parameter checks. The query itself stays the same:
    // uid 1000 and operator VIETTEL.
    const std::pair<std::string, std::string> rejected[] = {
        {"wrong key", checksum("1000", card.code, card.serial, "VIETTEL", std::string(40, 'f'))},
        {"other user", checksum("1001", card.code, card.serial, "VIETTEL")},
        {"other operator", checksum("1000", card.code, card.serial, "MOBI")},
    };
    for (const auto& [what, sum] : rejected) {
        SCOPED_TRACE(what);
        HttpResponse r = request("GET", cardQuery(card.code, card.serial, "1000", sum));
        EXPECT_EQ(r.status, 403);
        EXPECT_EQ(errorCode(r), "bad_checksum");
    }
    // The sum is signed correctly for these numbers, so the checksum cannot be the reason for the
    // refusal.
    HttpResponse unknown = request("GET", cardQuery("999999999999", "99999999", "1000",
                                                    checksum("1000", "999999999999", "99999999", "VIETTEL")));
    EXPECT_EQ(errorCode(unknown), "unknown_card");
}

TEST_F(DevServerTest, ChecksumPaddingArrivesIntactWhenEncoded) {
    startServer();
    const auto& card = DevServer::testCards()[0];
    std::string sum = checksum("1000", card.code, card.serial, "VIETTEL");
    // 40 is 13 groups of 3 plus 1 byte. The groups give 52 characters and the last byte gives 2
    // more, so the padding starts at index 54.
    ASSERT_EQ(sum.substr(54), "==");  // 40 hexadecimal characters always end in "=="
    std::string query = cardQuery(card.code, card.serial, "1000", sum);
    EXPECT_NE(query.find("%3D%3D"), std::string::npos);
    EXPECT_EQ(request("GET", query).status, 200);
    // A typed code with a space or "+" is refused as such, not misread.
    EXPECT_EQ(errorCode(request("GET", cardQuery("1000 0000", card.serial, "1000", sum))), "bad_parameter");
    // The sum was signed for the real code and does not fit this one. Getting bad_parameter and
    // not bad_checksum shows that the form of the code is checked before the signature.
    EXPECT_EQ(errorCode(request("GET", cardQuery("1000+0000", card.serial, "1000", sum))), "bad_parameter");
}

TEST_F(DevServerTest, WithoutAKeyCardChargesAreRefused) {
    // Has to come before startServer(), which would otherwise put kKey into the configuration. The
    // charge below is signed with kKey and still gets 503.
    noKey = true;
    startServer();
    const auto& card = DevServer::testCards()[0];
    HttpResponse r = request(
        "GET", cardQuery(card.code, card.serial, "1", checksum("1", card.code, card.serial, "VIETTEL")));
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(errorCode(r), "not_configured");
}

TEST_F(DevServerTest, RequestLogMasksCardNumbersAndChecksums) {
    startServer();
    const auto& card = DevServer::testCards()[2];
    std::string sum = checksum("1000", card.code, card.serial, "VIETTEL");
    // The sum is known only now, so it joins the secrets registered in SetUp() before the first
    // request can log it.
    secret_scan::addSecret(sum);
    // Marks the place in the log before the first request, so that lines from the server's start
    // are left out of the count below.
    size_t from = secret_scan::mark();
    request("GET", cardQuery(card.code, card.serial, "1000", sum));
    request("GET", cardQuery(card.code, card.serial, "1000", "%zz"));
    auto lines = secret_scan::linesSince(from);
    std::vector<std::string> serverLines;
    for (const auto& l : lines)
        if (l.rfind("devserver: ", 0) == 0) serverLines.push_back(l);
    // One log line for each request, the refused one included.
    ASSERT_EQ(serverLines.size(), 2u);
    EXPECT_NE(serverLines[0].find("GET /v1.1/card/charge"), std::string::npos);
    // The log gives the length of a value in place of the value: 12 for this card's code and 56
    // for a checksum.
    EXPECT_NE(serverLines[0].find("code=(12 chars)"), std::string::npos);
    EXPECT_NE(serverLines[0].find("checksum=(56 chars)"), std::string::npos);
    EXPECT_NE(serverLines[0].find("-> 200"), std::string::npos);
    EXPECT_NE(serverLines[1].find("-> 400"), std::string::npos);
    // Searches all captured lines and not only the server's, so what the client logs about the
    // same requests is covered as well.
    EXPECT_TRUE(secret_scan::findLeaks(lines, {card.code, card.serial, sum}).empty());
}

// The program: --port 0 picks a port, prints it and writes it to the port file; SIGTERM stops it.
TEST_F(DevServerTest, ProgramWritesItsPortAndStopsOnSignal) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("nova-devserver-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string portFile = (dir / "port").string(), out = (dir / "out").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child only sets up its environment and output and then becomes the server program. If
    // the exec fails, _exit() ends it without running the exit handlers copied from the test
    // process, and without going on with the test a second time.
    if (pid == 0) {
        // The key goes to the program through the environment, so it does not appear among the
        // arguments.
        setenv("NOVA_CHECKSUM_KEY", kKey.c_str(), 1);
        FILE* f = freopen(out.c_str(), "w", stdout);
        (void)f;
        execl(NOVA_DEVSERVER_EXE, NOVA_DEVSERVER_EXE, "--port", "0", "--port-file", portFile.c_str(),
              nullptr);
        _exit(127);
    }
    int port = 0;
    // Reading a number fails while the file is absent or still empty, so both cases simply count
    // as not ready and the file is opened again on the next try.
    ASSERT_TRUE(loopback::pumpUntil([&] {
        std::ifstream in(portFile);
        return static_cast<bool>(in >> port);
    }));
    // Stands in for startServer(), which would start an in-process server. The slash at the end is
    // needed because request() appends the target directly.
    base = "http://127.0.0.1:" + std::to_string(port) + "/";
    HttpResponse r = request("POST", "user/login", "partner_id=p&imei=1&client_id=" + kClient);
    EXPECT_EQ(data(r).at("uid").asInt(), 1000);
    kill(pid, SIGTERM);
    int status = 0;
    // Waiting comes before the output file is read: once the program has ended, its buffered
    // output has been written. The wait also collects the child process.
    waitpid(pid, &status, 0);
    // Separates a program that handles SIGTERM and returns from one that the signal kills, for
    // which WIFEXITED is false.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream printed(out);
    std::string text((std::istreambuf_iterator<char>(printed)), {});
    EXPECT_NE(text.find("listening on 127.0.0.1:" + std::to_string(port)), std::string::npos);
    EXPECT_NE(text.find("devserver: POST /user/login"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(DevServerTest, ProgramRefusesBadOptions) {
    // A port above 65535, an option without its value and an unknown option.
    for (std::vector<const char*> args :
         {std::vector<const char*>{"--port", "70000"}, {"--port"}, {"--bogus"}}) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FILE* f = freopen("/dev/null", "w", stderr);
            (void)f;
            // By convention the first argument is the program's own path, and execv() needs a null
            // pointer to end the list.
            std::vector<const char*> argv{NOVA_DEVSERVER_EXE};
            argv.insert(argv.end(), args.begin(), args.end());
            argv.push_back(nullptr);
            execv(NOVA_DEVSERVER_EXE, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        // 2 is told apart from 127, which the child returns when the program could not be started
        // at all.
        EXPECT_EQ(WEXITSTATUS(status), 2) << args[0];
    }
}

// Sends raw bytes on a fresh connection and returns the answer: its head and
// as much body as its Content-Length says (or what came before the close or
// 0.5 s: a request announcing a body it never sends waits for the server's read timeout).
// Requests carry a length (0 when they have no body): without one the server
// would rightly read a body until the connection closes.
std::string rawExchange(int port, const std::string& bytes, bool headOnly) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // 500,000 microseconds. The limit holds for each single send or receive, so an answer that
    // arrives in pieces may take longer in total.
    timeval tv{0, 500000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    std::string answer;
    // When the connection fails the answer stays empty, and the caller passes over it like any
    // request without an answer.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buf[4096];
        // The loop ends when the server closes the connection (0) or when the timeout or an error
        // strikes (-1). What has arrived until then is still returned.
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) {
            answer.append(buf, static_cast<size_t>(n));
            size_t head = answer.find("\r\n\r\n");
            // The head may arrive split over several reads, so nothing is parsed before its
            // closing blank line is there.
            if (head == std::string::npos) continue;
            size_t cl = answer.find("Content-Length: ");
            // The match has to lie before the end of the head, or the same words in a body would
            // be taken for the header. 16 is the length of "Content-Length: ", so the number is
            // read from just behind it.
            size_t length = cl != std::string::npos && cl < head
                                ? std::strtoul(answer.c_str() + cl + 16, nullptr, 10)
                                : 0;
            // With the blank line at 80 and a length of 20, the answer is complete at 104 bytes. A
            // HEAD answer may state a length without sending a body, so it is complete with its
            // head.
            if (headOnly || answer.size() >= head + 4 + length) break;
        }
    }
    ::close(fd);
    return answer;
}

TEST_F(DevServerTest, SurvivesAThousandRandomAndMalformedRequests) {
    startServer();
    // The fixed seed makes another run of the same build send the same requests, so the request
    // number in a failure message can be found again.
    std::mt19937 rng(20261222);
    auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    // Gives 0 to max bytes of any value, so zero bytes and line breaks can occur in the middle of
    // the text.
    auto randomText = [&](size_t max) {
        std::string s(rng() % (max + 1), '\0');
        for (char& c : s) c = static_cast<char>(rng() % 256);
        return s;
    };
    const std::vector<std::string> methods = {"GET",  "POST",    "PUT",  "DELETE", "PATCH",
                                              "HEAD", "OPTIONS", "BREW", ""};
    const std::vector<std::string> paths = {
        "/user/login",       "/v1/order/gen", "/v1/order/polling",  "/v1.1/card/charge", "/",
        "/v1/../etc/passwd", "/%00",          "//v1.1/card/charge", "/debug/status"};
    const std::vector<std::string> names = {"client_id", "op",     "item",     "uid",        "order_id",
                                            "code",      "serial", "checksum", "partner_id", "imei",
                                            "x",         "",       "%",        "code%00"};
    const std::vector<std::string> values = {
        "1",   "-1", "99999999999999999999", "%",       "%zz",   "%41",      "+",
        "a b", "",   std::string(200, 'A'),  "VIETTEL", "ord-1", "\xff\xfe", "%00"};
    int answered = 0, jsonAnswers = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string bytes;
        switch (rng() % 4) {
            case 0:  // noise, ended like a header block so the server reads no further
                bytes = randomText(300) + "\r\n\r\n";
                break;
            case 1: {  // a request line with random parameters
                std::string query;
                for (int k = rng() % 8; k > 0; --k) query += pick(names) + "=" + pick(values) + "&";
                bytes = pick(methods) + " " + pick(paths) + "?" + query +
                        " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                break;
            }
            case 2: {  // a form body, sometimes with a length that falls short of it
                std::string body;
                for (int k = rng() % 8; k > 0; --k) body += pick(names) + "=" + pick(values) + "&";
                // About one non-empty body in three gets a length from 1 to its real size. For 10
                // bytes, a remainder of 9 announces 1 and a remainder of 0 announces all 10. The
                // length is never too large, so the server does not wait for bytes that never
                // come.
                size_t length =
                    rng() % 3 == 0 && !body.empty() ? body.size() - rng() % body.size() : body.size();
                bytes = "POST " + pick(paths) +
                        " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
                        "application/x-www-form-urlencoded\r\nContent-Length: " +
                        std::to_string(length) + "\r\n\r\n" + body;
                break;
            }
            default: {  // broken framing: odd versions, huge or garbage headers
                // All five candidates are built before one is picked, so randomText() advances the
                // generator even when its text is not used.
                std::string header = pick({"Content-Length: -5", "Content-Length: 99999999999",
                                           "Content-Length: x", std::string(9000, 'H'), randomText(40)});
                // A header that is not a Content-Length gets a length of 0 added, so that the
                // random bytes at the end are not read as a body lasting until the connection
                // closes.
                if (header.rfind("Content-Length", 0) != 0) header += "\r\nContent-Length: 0";
                bytes = pick(methods) + " " + pick(paths) + " HTTP/" + std::to_string(rng() % 3) + "." +
                        std::to_string(rng() % 3) + "\r\n" + header + "\r\nConnection: close\r\n\r\n" +
                        randomText(30);
                break;
            }
        }
        bool headOnly = bytes.rfind("HEAD ", 0) == 0;
        std::string answer = rawExchange(server->port, bytes, headOnly);
        // A dropped connection or a reply without this status line is accepted for broken input.
        // The counts after the loop make sure that this does not happen to most of the requests
        // that should be answered.
        if (answer.rfind("HTTP/1.1 ", 0) != 0) continue;
        ++answered;
        // The first answer only: a kept-alive connection may carry more behind it.
        size_t head = answer.find("\r\n\r\n");
        size_t cl = answer.find("Content-Length: ");
        // Works out the length as rawExchange() does, and substr() then cuts off whatever follows
        // the first answer.
        size_t length =
            cl != std::string::npos && cl < head ? std::strtoul(answer.c_str() + cl + 16, nullptr, 10) : 0;
        std::string body = head == std::string::npos ? "" : answer.substr(head + 4, length);
        if (headOnly || body.empty()) continue;  // HEAD answers carry no body
        bool ok = false;
        Value::fromJson(body, &ok);
        EXPECT_TRUE(ok) << "non-JSON answer to request " << i << ": " << answer.substr(0, 300)
                        << "\nREQUEST: " << bytes.substr(0, 300);
        jsonAnswers += ok;
    }
    // Without these minimums a server that died early would pass, because the loop skips requests
    // that get no answer.
    EXPECT_GT(answered, 300);
    EXPECT_GT(jsonAnswers, 300);
    // Still serving, with its state intact.
    HttpResponse r = request("POST", "user/login", "partner_id=p&imei=1&client_id=" + kClient);
    EXPECT_EQ(r.status, 200);
    // A random request may have been a valid login and used up an id, so only the lower bound is
    // certain.
    EXPECT_GE(data(r).at("uid").asInt(), 1000);
}

}  // namespace
