// The HTTP client against the dev server on a loopback port: answers of every
// kind, all delivered on the main thread; limits; quitting with transfers in flight.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "tools/devserver/Loopback.h"

using engine::HttpClient;
using engine::HttpResponse;

namespace {

// Holds a loopback server for each test and puts the shared client into a known state. TearDown
// runs before the members are destroyed, so the client has stopped before the server goes away.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // The total limit of 5 s makes a hanging transfer fail its test soon.
        client()->setTimeouts(HttpClient::kDefaultConnectTimeout, 5);
        client()->setMaxConcurrent(HttpClient::kDefaultMaxConcurrent);
        // 8u << 20 is 8 MiB, or 8,388,608 bytes.
        client()->setMaxBodyBytes(8u << 20);
        mainThread = std::this_thread::get_id();
    }
    void TearDown() override {
        // Pending callbacks refer to vectors local to the tests, so the client is stopped before
        // anything else happens.
        client()->shutdown();
        // The client is a singleton, so the limits changed by a test must not stay behind.
        client()->setTimeouts(HttpClient::kDefaultConnectTimeout, HttpClient::kDefaultTotalTimeout);
        engine::Director::getInstance()->reset();
    }
    static HttpClient* client() { return HttpClient::getInstance(); }

    // A callback that keeps the answer and checks the thread it runs on.
    HttpClient::Callback keep(std::vector<HttpResponse>& into) {
        // The callback keeps a reference to into, so that vector has to live until the answer has
        // come or the client has dropped it.
        return [this, &into](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << "answers must run on the main thread";
            into.push_back(r);
        };
    }
    HttpResponse fetch(const std::string& url) {
        std::vector<HttpResponse> got;
        client()->get(url, keep(got));
        EXPECT_EQ(got.size(), 0u) << "an answer must never arrive synchronously";
        EXPECT_TRUE(loopback::pumpUntil([&] { return !got.empty(); }));
        // If no answer came, an empty response goes back. The caller's checks then fail in the
        // normal way instead of reading from an empty vector.
        return got.empty() ? HttpResponse{} : got.front();
    }

    loopback::Server server;
    std::thread::id mainThread;
};

TEST_F(HttpClientTest, GetAndPostReachTheServer) {
    ASSERT_GT(server.port, 0);
    HttpResponse get = fetch(server.base() + "debug/echo?x=1&y=%2B");
    EXPECT_TRUE(get.succeeded());
    EXPECT_EQ(get.status, 200);
    bool ok = false;
    engine::Value echo = engine::Value::fromJson(get.body, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(echo.asValueMap().at("data").asValueMap().at("method").asString(), "GET");
    // The query comes back with %2B still encoded, which shows that the client passes the URL on
    // unchanged.
    EXPECT_EQ(echo.asValueMap().at("data").asValueMap().at("query").asString(), "x=1&y=%2B");

    std::vector<HttpResponse> got;
    client()->post(server.base() + "debug/echo", "partner_id=p&imei=1", keep(got));
    ASSERT_TRUE(loopback::pumpUntil([&] { return !got.empty(); }));
    echo = engine::Value::fromJson(got[0].body, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(echo.asValueMap().at("data").asValueMap().at("method").asString(), "POST");
    EXPECT_EQ(echo.asValueMap().at("data").asValueMap().at("body").asString(), "partner_id=p&imei=1");
}

TEST_F(HttpClientTest, HttpsVerifiesTheServerCertificate) {
    // A self-signed certificate for 127.0.0.1: refused by default, accepted once trusted.
    auto dir = std::filesystem::temp_directory_path() / ("nova-tls-" + std::to_string(::getpid()));
    // The process id in the directory name keeps test runs at the same time from overwriting each
    // other's certificate.
    std::filesystem::create_directories(dir);
    std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The URL names the host by its address, so the certificate needs that address as an IP entry
    // in subjectAltName to match.
    std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "
        "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a test certificate";
    devserver::DevServerConfig config;
    config.testRoutes = true;
    config.tlsCertFile = cert;
    config.tlsKeyFile = key;
    config.log = [](const std::string& line) { secret_scan::record(line); };
    devserver::DevServer tls(config);
    // Port 0 lets the system choose a free port, and start returns the one it got.
    int port = tls.start(0);
    ASSERT_GT(port, 0);
    std::string url = "https://127.0.0.1:" + std::to_string(port) + "/debug/echo";
    HttpResponse refused = fetch(url);
    // Verification fails before any HTTP is exchanged, so there is no status and the reason is in
    // error.
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
    client()->setCaFile(cert);
    HttpResponse trusted = fetch(url);
    // The client outlives this test and the certificate is deleted below, so the setting is taken
    // back right after the fetch.
    client()->setCaFile("");
    EXPECT_TRUE(trusted.succeeded()) << trusted.error;
    tls.stop();
    std::filesystem::remove_all(dir);
}

TEST_F(HttpClientTest, ServerErrorIsACompletedTransferWithItsStatus) {
    HttpResponse r = fetch(server.base() + "debug/status?code=500");
    EXPECT_EQ(r.status, 500);
    // A status of 500 means the transfer itself worked, so error stays empty. succeeded() is false
    // because of the status, and the body is still available.
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(r.succeeded());
    EXPECT_NE(r.body.find("status 500"), std::string::npos);
}

TEST_F(HttpClientTest, NonJsonBodyArrivesAsItIs) {
    HttpResponse r = fetch(server.base() + "debug/text");
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.body, "this is not JSON");
    // ok starts as true, so the false below must have been set by fromJson.
    bool ok = true;
    engine::Value::fromJson(r.body, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(HttpClientTest, ClosedPortIsAFailedAnswer) {
    HttpResponse r = fetch("http://127.0.0.1:" + std::to_string(loopback::closedPort()) + "/user/login");
    // Without a connection there is no HTTP status. Status 0 with a text in error is how a failed
    // transfer is told from a server's error answer.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, SlowAnswerPastTheLimitIsAFailedAnswer) {
    // The connect limit is 2 s and the total limit 0.3 s, so the total limit ends this transfer.
    client()->setTimeouts(2, 0.3);
    auto started = std::chrono::steady_clock::now();
    HttpResponse r = fetch(server.base() + "debug/slow?ms=5000");
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // The server would take 5 s. Less than 4 s shows that the client gave up by itself, with
    // plenty of room for a slow machine.
    EXPECT_LT(waited, 4.0);
    // An answer within the limit still succeeds.
    client()->setTimeouts(2, 5);
    EXPECT_TRUE(fetch(server.base() + "debug/slow?ms=10").succeeded());
}

TEST_F(HttpClientTest, ListenerThatNeverAnswersTimesOut) {
    // The connection is accepted here, unlike on a closed port, so it is again the total limit
    // that must end the wait.
    loopback::SilentListener silent;
    client()->setTimeouts(2, 0.3);
    HttpResponse r = fetch(silent.base() + "user/login");
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.status, 0);
}

TEST_F(HttpClientTest, RunsAtMostTheConfiguredTransfersAtOnce) {
    client()->setMaxConcurrent(2);
    std::vector<HttpResponse> got;
    // Six answers of 80 ms, two at a time, need at least three rounds, so there is time for a
    // third transfer to show up if the limit did not hold.
    for (int i = 0; i < 6; ++i) client()->get(server.base() + "debug/slow?ms=80", keep(got));
    ASSERT_TRUE(loopback::pumpUntil([&] { return got.size() == 6; }));
    for (const auto& r : got) EXPECT_TRUE(r.succeeded());
    // The lower bound shows that the server's counter saw the slow requests at all; without it the
    // upper bound would also hold for a count of 0.
    EXPECT_GE(server.server->slowPeak(), 1);
    EXPECT_LE(server.server->slowPeak(), 2);
}

TEST_F(HttpClientTest, OversizedAnswerFails) {
    // The body "this is not JSON" has 16 bytes, twice the limit.
    client()->setMaxBodyBytes(8);
    HttpResponse r = fetch(server.base() + "debug/text");
    EXPECT_EQ(r.error, "answer too large");
}

TEST_F(HttpClientTest, ShutdownWithTransfersInFlightDropsTheirAnswers) {
    std::vector<HttpResponse> got;
    for (int i = 0; i < 3; ++i) client()->get(server.base() + "debug/slow?ms=3000", keep(got));
    for (int i = 0; i < 3; ++i) client()->get(server.base() + "debug/echo", keep(got));  // some still queued
    // Waiting for three requests at the server makes sure that shutdown meets transfers that are
    // really running.
    ASSERT_TRUE(loopback::pumpUntil([&] { return server.server->requestCount() >= 3; }));
    auto started = std::chrono::steady_clock::now();
    client()->shutdown();
    // The slow answers take 3 s, so returning within 2 s means that shutdown breaks them off and
    // does not wait for them.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2.0);
    // Answers are delivered by frames, so these ten give one that was wrongly kept the chance to
    // appear.
    for (int i = 0; i < 10; ++i) engine::Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(client()->getPendingCount(), 0);
    // The client starts again on the next request.
    EXPECT_TRUE(fetch(server.base() + "debug/echo").succeeded());
}

TEST_F(HttpClientTest, ProcessExitWithTransfersInFlightIsClean) {
    // No worker thread may exist across fork(): neither the client's nor the dev server's (the
    // child would inherit memory only that thread can reach, which the leak checker then reports).
    // The child's transfers go to a listener that takes the connections and never answers.
    client()->shutdown();
    server.server->stop();
    loopback::SilentListener silent;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The callback is null because no answer is expected; the transfers just have to be
        // running when the process ends.
        for (int i = 0; i < 3; ++i) client()->get(silent.base() + "debug/slow?ms=5000", nullptr);
        for (int i = 0; i < 5; ++i) engine::Director::getInstance()->stepFrame(1.0f / 60);
        // std::exit runs static destructors but does not unwind the stack, so silent stays open
        // and the transfers are still waiting while the client is destroyed.
        std::exit(0);  // static destruction stops the client with its transfers running
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash or a hang broken by a signal would make this false. A complaint from a leak checker
    // shows up in the exit status below.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(HttpClientTest, CancelAllDropsQueuedAndRunningTransfers) {
    std::vector<HttpResponse> got;
    client()->get(server.base() + "debug/slow?ms=3000", keep(got));
    client()->get(server.base() + "debug/echo", keep(got));
    client()->cancelAll();
    for (int i = 0; i < 10; ++i) engine::Director::getInstance()->stepFrame(1.0f / 60);
    // A running transfer may need a moment to notice the cancel, so the count gets up to 3 s to
    // fall to 0.
    EXPECT_TRUE(loopback::pumpUntil([&] { return client()->getPendingCount() == 0; }, 3));
    EXPECT_TRUE(got.empty());
    // Unlike shutdown, cancelAll is meant to be followed by further requests, and this one must go
    // through as usual.
    EXPECT_TRUE(fetch(server.base() + "debug/echo").succeeded());
}

TEST_F(HttpClientTest, AnswerFromAnotherThreadWaitsForTheNextFrame) {
    std::vector<HttpResponse> got;
    client()->get(server.base() + "debug/echo", keep(got));
    // Without frames nothing is delivered, however long the transfer has been done.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // Polls the server without stepping a frame, for 300 ms at most, until the request has
    // arrived.
    while (std::chrono::steady_clock::now() < until && server.server->requestCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Another 20 ms let the answer travel back to the client, so it is most likely waiting there
    // when got is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(loopback::pumpUntil([&] { return !got.empty(); }));
}

}  // namespace
