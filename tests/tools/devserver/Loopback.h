// Test helpers for suites that talk to the dev server: an in-process server
// on a free loopback port, a port where nothing listens, a listener that never
// answers, and stepping frames until an answer has arrived.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "devserver/DevServer.h"
#include "engine/core/Director.h"
#include "game/native/SecretScan.h"

namespace loopback {

struct Server {
    explicit Server(devserver::DevServerConfig config = {}) {
        config.testRoutes = true;
        if (!config.log) config.log = [](const std::string& line) { secret_scan::record(line); };
        server = std::make_unique<devserver::DevServer>(std::move(config));
        port = server->start(0);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::unique_ptr<devserver::DevServer> server;
    int port = -1;
};

// Binds a loopback socket (listening or not) and reports its port.
inline int bindLoopback(int fd) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A port that was free a moment ago and has nothing listening on it.
inline int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = bindLoopback(fd);
    ::close(fd);
    return port;
}

// Accepts connections into its backlog and never answers.
struct SilentListener {
    SilentListener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        port = bindLoopback(fd);
        ::listen(fd, 16);
    }
    ~SilentListener() { ::close(fd); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    int fd = -1;
    int port = -1;
};

// Steps frames (with a short real pause for the network) until done() or the deadline.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Director::getInstance()->stepFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace loopback
