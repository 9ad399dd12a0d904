/*
 * Converts between calendar dates and ticks counted from 1 January of year 1, and supplies the
 * current clock. Dates pass through a day count based on 1970, which is shifted by a constant to
 * the year 1 origin. An installed clock takes precedence over the system one, which reports local
 * time.
 */
#include "engine/platform/Clock.h"

#include <algorithm>
#include <ctime>

namespace qv {
namespace {

// Days between 1 January of year 1 and 1 January 1970 in the proleptic Gregorian calendar.
constexpr int64_t EPOCH_1970_DAYS = 719'162;

// Howard Hinnant's civil-date algorithms, counted from 1970-01-01; exact for every proleptic year.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start in March here, so a leap day comes last. 1970-01-01 becomes year 1969 with day
    // of year 306, and the result is 0.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1 and year
    // of era 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

CalendarDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing: day 1460 is a 29 February and must stay
    // in year 3, though 1460 / 365 is 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 is March, so 10 maps to January, which belongs to the next civil year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

const SystemClock& SystemInstance() {
    static const SystemClock clock;
    return clock;
}

const Clock* g_installed = nullptr;

}  // namespace

int64_t Clock::DayNumber(int year, int month, int day) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + EPOCH_1970_DAYS;
}

int64_t Clock::Ticks(int year, int month, int day, int hour, int minute, int second) {
    const int64_t seconds = int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DayNumber(year, month, day) * TICKS_PER_DAY + seconds * TICKS_PER_SECOND;
}

CalendarDate Clock::DateOf(int64_t ticks) { return Split(ticks).Date; }

DateTime Clock::Split(int64_t ticks) {
    // Clamping keeps the quotients and remainders below non-negative; negative ticks give midnight
    // on 1 January of year 1.
    ticks = std::clamp<int64_t>(ticks, 0, MAX_TICKS);
    DateTime out;
    const int64_t days = ticks / TICKS_PER_DAY;
    int64_t rest = ticks % TICKS_PER_DAY;
    out.Date = CivilFromDays(days - EPOCH_1970_DAYS);
    out.Hour = static_cast<int>(rest / (3600 * TICKS_PER_SECOND));
    rest %= 3600 * TICKS_PER_SECOND;
    out.Minute = static_cast<int>(rest / (60 * TICKS_PER_SECOND));
    rest %= 60 * TICKS_PER_SECOND;
    out.Second = static_cast<int>(rest / TICKS_PER_SECOND);
    out.SubSecondTicks = static_cast<int>(rest % TICKS_PER_SECOND);
    return out;
}

const Clock& Clock::Current() { return g_installed ? *g_installed : SystemInstance(); }

// The clock is not owned and must outlive its installation. Null brings back the system clock, and
// the returned pointer lets a caller restore the previous one.
const Clock* Clock::Install(const Clock* clock) {
    const Clock* previous = g_installed;
    g_installed = clock;
    return previous;
}

// Local time can jump, for example when daylight saving ends, so differences between readings are
// not reliable durations.
int64_t SystemClock::NowTicks() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const time_t seconds = ts.tv_sec;
    if (!localtime_r(&seconds, &local)) {
        // No time-zone data: UTC is the best there is.
        return (static_cast<int64_t>(ts.tv_sec) + EPOCH_1970_DAYS * 86'400) * TICKS_PER_SECOND +
               ts.tv_nsec / 100;
    }
    // A leap second (tm_sec 60) folds onto the next second, as .NET does.
    return Ticks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec) +
           ts.tv_nsec / 100;
}

}  // namespace qv
