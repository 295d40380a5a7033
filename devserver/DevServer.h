// The local game server for play and tests: user login, SMS orders and their
// polling, and scratch-card charges checked against the shared checksum key,
// over HTTP on 127.0.0.1 only. Every request is checked and logged (card
// numbers and checksums masked); malformed requests get a JSON error.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

struct TestCard {
    std::string code;
    std::string serial;
    std::string faceValue;  // sent as "card_amount"
};

struct DevServerConfig {
    std::string checksumKey;  // empty: card charges are refused
    int pollsUntilPaid = 3;   // polls answered with status 0 before status 1
    int firstUid = 1000;
    bool testRoutes = false;  // /debug/slow, /debug/status, /debug/text, /debug/echo
    // Serve https with this certificate and key (PEM files) instead of http.
    std::string tlsCertFile, tlsKeyFile;
    std::function<void(const std::string& line)> log;  // default: stdout
};

class DevServer {
public:
    explicit DevServer(DevServerConfig config);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1:port (0 = a free port) and serves on a thread of its own.
    // Returns the port, or -1 when it cannot bind.
    int start(int port);
    // Serves on the calling thread until stop() (after bind()).
    int bind(int port);
    void serve();
    void stop();
    int port() const { return _port; }
    int requestCount() const;
    // The most /debug/slow requests served at the same time so far.
    int slowPeak() const;

    // The cards the server knows: valid ones of every face value and one with
    // the odd face value "30000".
    static const std::vector<TestCard>& testCards();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::thread _thread;
    int _port = -1;
};

}  // namespace devserver
