// Wall-clock time for the game: whole seconds since 1970 and the local date.
// Tests and scripted play install a settable clock.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

struct LocalDate {
    int year, month, day;      // month 1..12
    int hour, minute, second;
    int weekday;               // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t seconds() const = 0;

    // The clock in use (the system clock unless one was installed).
    static int64_t now();
    static LocalDate localDate();
    static LocalDate localDateAt(int64_t seconds);
    static void install(std::shared_ptr<Clock> clock);
    static void useSystemClock();
    static Clock& current();
};

class SystemClock : public Clock {
public:
    int64_t seconds() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t start = 1766448000) : _seconds(start) {}
    int64_t seconds() const override { return _seconds; }
    void set(int64_t s) { _seconds = s; }
    void advance(int64_t delta) { _seconds += delta; }

private:
    int64_t _seconds;
};

}  // namespace engine
