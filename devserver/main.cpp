// nova_devserver: the local game server beside the game (./run.sh) and for tests.
//   --port N          port on 127.0.0.1 (0 = a free one; the chosen port is printed)
//   --port-file FILE  also write the chosen port to FILE
//   --settings FILE   read NOVA_CHECKSUM_KEY from a settings file ("KEY=value" lines)
//   --polls N         order polls answered "not paid" before "paid" (default 3)
//   --test-routes     enable the /debug/ routes used by tests
// The checksum key comes from NOVA_CHECKSUM_KEY or the settings file, never the command line.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "devserver/DevServer.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: nova_devserver [--port N] [--port-file FILE] [--settings FILE] [--polls N] "
                 "[--test-routes]\n");
}

bool parseInt(const std::string& s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The checksum key of a settings file, "" when it has none.
bool readKey(const std::string& path, std::string& key) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = trim(line.substr(0, eq));
        if (name.rfind("export ", 0) == 0) name = trim(name.substr(7));
        std::string value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        if (name == "NOVA_CHECKSUM_KEY" || name == "checksum_key") key = value;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string portFile, settingsFile;
    devserver::DevServerConfig config;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--port" && value(v) && parseInt(v, 0, 65535, port)) continue;
        if (a == "--port-file" && value(portFile)) continue;
        if (a == "--settings" && value(settingsFile)) continue;
        if (a == "--polls" && value(v) && parseInt(v, 0, 1000, config.pollsUntilPaid)) continue;
        if (a == "--test-routes") {
            config.testRoutes = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        }
        std::fprintf(stderr, "nova_devserver: bad option %s\n", a.c_str());
        usage();
        return 2;
    }
    if (const char* k = std::getenv("NOVA_CHECKSUM_KEY")) config.checksumKey = k;
    if (!settingsFile.empty() && !readKey(settingsFile, config.checksumKey)) {
        std::fprintf(stderr, "nova_devserver: cannot read settings file %s\n", settingsFile.c_str());
        return 2;
    }
    if (config.checksumKey.empty())
        std::printf("nova_devserver: no checksum key (NOVA_CHECKSUM_KEY); card charges will be refused\n");

    // Signals are taken by a thread of their own, which stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::DevServer server(config);
    int bound = server.bind(port);
    if (bound < 0) {
        std::fprintf(stderr, "nova_devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (!portFile.empty()) {
        std::string temp = portFile + ".tmp";
        std::ofstream out(temp, std::ios::trunc);
        out << bound;
        out.close();
        if (!out || std::rename(temp.c_str(), portFile.c_str()) != 0) {
            std::fprintf(stderr, "nova_devserver: cannot write %s\n", portFile.c_str());
            return 1;
        }
    }
    std::printf("nova_devserver listening on 127.0.0.1:%d\n", bound);
    std::fflush(stdout);

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        std::printf("nova_devserver: stopping\n");
        std::fflush(stdout);
        server.stop();
    });
    server.serve();
    // serve() also returns on its own failure: wake the waiter so it can finish.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
