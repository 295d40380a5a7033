// Captures engine log lines for the lifetime of the object (tests assert on them).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string tag;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // True when some line contains the piece.
    bool contains(const std::string& piece) const;
    size_t count(const std::string& piece) const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    engine::LogSink _previous;
};

}  // namespace testing_support
