// The engine's log: printf-style lines with a level and a tag, sent to a
// replaceable sink (stderr by default; tests capture it).
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

using LogSink = std::function<void(LogLevel level, const std::string& tag, const std::string& line)>;

// Replaces the sink; an empty function restores the default. Returns the previous sink.
LogSink setLogSink(LogSink sink);
void setLogLevel(LogLevel minimum);

// The game's plain log line (info level, tag "nova").
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(LogLevel level, const std::string& tag, const std::string& line);

// The assertion-style failure log: "Assert failed: <message>", then an
// error-level line "<file> function:<function> line:<line>" under the
// assertion tag. Never aborts.
void logAssert(const std::string& file, const std::string& function, int line, const std::string& message);

inline constexpr const char* kLogTag = "nova";
inline constexpr const char* kAssertTag = "nova assert";

}  // namespace engine
