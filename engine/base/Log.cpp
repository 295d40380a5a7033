/*
 * Turns printf-style calls into finished lines and hands them to one process-wide sink, or to
 * stderr when none is set. The formatting functions build the text first and then go through
 * logTagged, where the level filter and the choice of sink take place.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_logMutex;
LogSink g_sink;
LogLevel g_minimum = LogLevel::Debug;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "D";
        case LogLevel::Info: return "I";
        case LogLevel::Warn: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // This first pass only measures, and runs on a copy because reading a va_list uses it up. For
    // "hp %d" with 42, n is 5, the buffer gets 6 chars for the terminator, and 5 are returned.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return format;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    LogSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void setLogLevel(LogLevel minimum) { g_minimum = minimum; }

void logTagged(LogLevel level, const std::string& tag, const std::string& line) {
    if (level < g_minimum) return;
    LogSink sink;
    {
        // Copied under the lock but called outside it, so a sink that logs or calls setLogSink
        // itself does not deadlock on the non-recursive mutex.
        std::lock_guard<std::mutex> lock(g_logMutex);
        sink = g_sink;
    }
    if (sink) {
        sink(level, tag, line);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), line.c_str());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    logTagged(LogLevel::Info, kLogTag, line);
}

void logWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    logTagged(LogLevel::Warn, kLogTag, line);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    logTagged(LogLevel::Error, kLogTag, line);
}

void logAssert(const std::string& file, const std::string& function, int line, const std::string& message) {
    // With the minimum at Warn this line is filtered out and just the location line appears.
    logTagged(LogLevel::Info, kLogTag, "Assert failed: " + message);
    logTagged(LogLevel::Error, kAssertTag, file + " function:" + function + " line:" + std::to_string(line));
}

}  // namespace engine
