#pragma once
// Local date and time as ticks of 100 ns since midnight, 1 January of year 1 (proleptic Gregorian calendar),
// the unit the saved record stores moments in.
#include <compare>
#include <cstdint>

namespace qv {

/// A day of the proleptic Gregorian calendar.
struct CalendarDate {
    int Year = 1;
    int Month = 1;  // 1..12
    int Day = 1;    // 1..31
    auto operator<=>(const CalendarDate&) const = default;
};

/// A local date and time split into its fields.
struct DateTime {
    CalendarDate Date;
    int Hour = 0, Minute = 0, Second = 0;
    int SubSecondTicks = 0;  // 0..9 999 999, in 100 ns
};

/// The source of the current local time. The game reads Clock::Current(); tests install a TestClock.
class Clock {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    /// Last tick of 31 December 9999, the end of the range ticks are defined for.
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    virtual ~Clock() = default;
    /// The current local date and time, in ticks.
    virtual int64_t NowTicks() const = 0;

    /// The current local date.
    CalendarDate Today() const { return DateOf(NowTicks()); }

    /// Ticks of a local date and time; fields outside their ranges are not checked (use valid dates).
    static int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Calendar date of any tick value; values outside 0..MAX_TICKS are clamped into it first.
    static CalendarDate DateOf(int64_t ticks);
    /// All fields of any tick value (clamped like DateOf).
    static DateTime Split(int64_t ticks);
    /// Days from 1 January of year 1 to the given date (may be used for day differences).
    static int64_t DayNumber(int year, int month, int day);

    /// The clock the game reads: the one installed last, or the system clock.
    static const Clock& Current();
    /// Makes `clock` (not owned; null for the system clock) current; returns the one it replaces.
    static const Clock* Install(const Clock* clock);
};

/// The operating system's wall clock in the local time zone.
class SystemClock : public Clock {
public:
    int64_t NowTicks() const override;
};

/// A clock that stands still until told otherwise (tests, replays).
class TestClock : public Clock {
public:
    explicit TestClock(int64_t ticks = 0) : _ticks(ticks) {}
    int64_t NowTicks() const override { return _ticks; }
    void SetTicks(int64_t ticks) { _ticks = ticks; }
    void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        _ticks = Ticks(year, month, day, hour, minute, second);
    }
    /// Moves the clock on by seconds (may be negative).
    void Advance(double seconds) { _ticks += static_cast<int64_t>(seconds * TICKS_PER_SECOND); }

private:
    int64_t _ticks;
};

}  // namespace qv
