// Collects every log line a test program produces (the engine's log and the
// in-process dev server's request log) and, when the program ends, fails if
// any line carries a registered secret (checksum key, card code or serial) in
// the clear. Include it in every file of a suite that handles secrets.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace secret_scan {

struct Store {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> secrets;
};

inline Store& store() {
    static Store s;
    return s;
}

inline void record(const std::string& line) {
    std::lock_guard<std::mutex> lock(store().mutex);
    store().lines.push_back(line);
}

// Scans the lines recorded from now on too; short texts would match by chance, so they are refused.
inline void addSecret(const std::string& secret) {
    ASSERT_GE(secret.size(), 6u) << "secrets to scan for must be distinctive";
    std::lock_guard<std::mutex> lock(store().mutex);
    store().secrets.push_back(secret);
}

inline size_t mark() {
    std::lock_guard<std::mutex> lock(store().mutex);
    return store().lines.size();
}

inline std::vector<std::string> linesSince(size_t from) {
    std::lock_guard<std::mutex> lock(store().mutex);
    return std::vector<std::string>(
        store().lines.begin() + static_cast<long>(std::min(from, store().lines.size())), store().lines.end());
}

inline bool containsSince(size_t from, const std::string& piece) {
    for (const auto& l : linesSince(from))
        if (l.find(piece) != std::string::npos) return true;
    return false;
}

inline size_t countSince(size_t from, const std::string& piece) {
    size_t n = 0;
    for (const auto& l : linesSince(from)) n += l.find(piece) != std::string::npos;
    return n;
}

// Lines holding any of the secrets.
inline std::vector<std::string> findLeaks(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& secrets) {
    std::vector<std::string> leaks;
    for (const auto& l : lines)
        for (const auto& s : secrets)
            if (!s.empty() && l.find(s) != std::string::npos) leaks.push_back(l);
    return leaks;
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::setLogSink([](engine::LogLevel, const std::string& tag, const std::string& line) {
            record(tag + ": " + line);
        });
    }
    void TearDown() override {
        engine::setLogSink({});
        std::vector<std::string> leaks;
        size_t total = 0;
        {
            std::lock_guard<std::mutex> lock(store().mutex);
            leaks = findLeaks(store().lines, store().secrets);
            total = store().lines.size();
        }
        for (const auto& l : leaks) ADD_FAILURE() << "a log line carries a secret in the clear: " << l;
        std::printf("secret scan: %zu log lines checked, %zu leaks\n", total, leaks.size());
    }
};

inline const bool registered = (::testing::AddGlobalTestEnvironment(new Environment), true);

}  // namespace secret_scan
