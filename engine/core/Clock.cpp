/*
 * Answers time queries through one replaceable Clock held in a shared slot, so installing another
 * clock changes now and localDate everywhere at once.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
std::shared_ptr<Clock>& slot() {
    // Built on first use, so it works even during static initialization.
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

int64_t SystemClock::seconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t Clock::now() { return slot()->seconds(); }

LocalDate Clock::localDateAt(int64_t seconds) {
    time_t t = static_cast<time_t>(seconds);
    struct tm tm {};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0: 125 and 11 become 2025 and 12.
    return LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

LocalDate Clock::localDate() { return localDateAt(now()); }

// Null restores the system clock, so the slot is not left empty.
void Clock::install(std::shared_ptr<Clock> clock) { slot() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

void Clock::useSystemClock() { slot() = std::make_shared<SystemClock>(); }

Clock& Clock::current() { return *slot(); }

}  // namespace engine
