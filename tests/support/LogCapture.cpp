/*
 * Collects log lines by installing its own sink for as long as the object lives, with a mutex
 * around the list because lines may come from several threads.
 */
#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    _previous = engine::setLogSink([this](engine::LogLevel level, const std::string& tag, const std::string& text) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back({level, tag, text});
    });
}

// Captures that overlap must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() { engine::setLogSink(_previous); }

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

// Takes no lock itself: count does, and std::mutex cannot be locked twice by one thread.
bool LogCapture::contains(const std::string& piece) const { return count(piece) > 0; }

size_t LogCapture::count(const std::string& piece) const {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (const auto& l : _lines)
        if (l.text.find(piece) != std::string::npos) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

}  // namespace testing_support
