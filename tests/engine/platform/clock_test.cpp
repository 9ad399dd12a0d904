#include "engine/platform/Clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

namespace qv {
namespace {

struct KnownMoment {
    int y, mo, d, h, mi, s;
    int64_t ticks;  // as DateTime(y, mo, d, h, mi, s).Ticks counts them
};

const KnownMoment MOMENTS[] = {
    {1, 1, 1, 0, 0, 0, 0},
    {1, 1, 2, 0, 0, 0, 864000000000},
    {1, 12, 31, 23, 59, 59, 315359990000000},
    {2, 1, 1, 0, 0, 0, 315360000000000},
    {1900, 2, 28, 0, 0, 0, 599316192000000000},  // 1900 is no leap year: the next day is 1 March
    {1900, 3, 1, 0, 0, 0, 599317056000000000},
    {1970, 1, 1, 0, 0, 0, 621355968000000000},
    {2000, 1, 1, 0, 0, 0, 630822816000000000},
    {2000, 2, 29, 0, 0, 0, 630873792000000000},  // 2000 is one (divisible by 400)
    {2000, 3, 1, 0, 0, 0, 630874656000000000},
    {2023, 12, 31, 23, 59, 59, 638396639990000000},
    {2024, 1, 1, 0, 0, 0, 638396640000000000},
    {2024, 2, 29, 12, 30, 15, 638448066150000000},
    {2024, 12, 31, 23, 59, 59, 638712863990000000},
    {9999, 12, 31, 23, 59, 59, 3155378975990000000},
};

TEST(Clock, TicksOfKnownDatesAndBack) {
    for (const auto& m : MOMENTS) {
        SCOPED_TRACE(::testing::Message()
                     << m.y << "-" << m.mo << "-" << m.d << " " << m.h << ":" << m.mi << ":" << m.s);
        EXPECT_EQ(Clock::Ticks(m.y, m.mo, m.d, m.h, m.mi, m.s), m.ticks);
        const DateTime dt = Clock::Split(m.ticks + 1234567);
        EXPECT_EQ(dt.Date, (CalendarDate{m.y, m.mo, m.d}));
        EXPECT_EQ(dt.Hour, m.h);
        EXPECT_EQ(dt.Minute, m.mi);
        EXPECT_EQ(dt.Second, m.s);
        EXPECT_EQ(dt.SubSecondTicks, 1234567);
    }
}

TEST(Clock, EveryDayOfFourCenturiesRoundTrips) {
    // 146 097 days make one full Gregorian cycle; walking them checks every month length and leap rule.
    const int64_t start = Clock::DayNumber(1999, 12, 31);
    CalendarDate prev = Clock::DateOf(start * Clock::TICKS_PER_DAY);
    for (int64_t day = start + 1; day <= start + 146097; ++day) {
        const CalendarDate d = Clock::DateOf(day * Clock::TICKS_PER_DAY + Clock::TICKS_PER_DAY - 1);
        ASSERT_EQ(Clock::DayNumber(d.Year, d.Month, d.Day), day);
        ASSERT_LT(prev, d);
        prev = d;
    }
}

TEST(Clock, CalendarDateChangesExactlyAtLocalMidnight) {
    TestClock clock;
    clock.Set(2024, 3, 9, 23, 59, 59);
    const CalendarDate before = clock.Today();
    clock.Advance(0.9999999);
    EXPECT_EQ(clock.Today(), before);
    clock.Advance(0.0000001);
    EXPECT_NE(clock.Today(), before);
    EXPECT_EQ(clock.Today(), (CalendarDate{2024, 3, 10}));
    EXPECT_LT(before, clock.Today());
    // A whole day later at the same time of day is another date; the same date at 00:00 and 23:59 is not.
    EXPECT_EQ(Clock::DateOf(Clock::Ticks(2024, 3, 10)), Clock::DateOf(Clock::Ticks(2024, 3, 10, 23, 59, 59)));
    EXPECT_NE(Clock::DateOf(Clock::Ticks(2024, 12, 31, 12)), Clock::DateOf(Clock::Ticks(2025, 1, 1, 12)));
}

TEST(Clock, TicksOutsideTheRangeAreClamped) {
    EXPECT_EQ(Clock::DateOf(-1), (CalendarDate{1, 1, 1}));
    EXPECT_EQ(Clock::DateOf(INT64_MIN), (CalendarDate{1, 1, 1}));
    EXPECT_EQ(Clock::DateOf(INT64_MAX), (CalendarDate{9999, 12, 31}));
    EXPECT_EQ(Clock::Split(Clock::MAX_TICKS).SubSecondTicks, 9999999);
}

TEST(Clock, SystemClockReadsLocalTime) {
    SystemClock clock;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The same clock the system clock reads: time() runs on the coarse clock, which can still show the
        // previous second for a few milliseconds after the fine clock has moved on.
        const auto realSeconds = [] {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            return ts.tv_sec;
        };
        const time_t now = realSeconds();
        std::tm local{};
        localtime_r(&now, &local);
        const DateTime dt = Clock::Split(clock.NowTicks());
        if (realSeconds() != now) continue;  // a second boundary passed in between; look again
        EXPECT_EQ(dt.Date, (CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}));
        EXPECT_EQ(dt.Hour, local.tm_hour);
        EXPECT_EQ(dt.Minute, local.tm_min);
        EXPECT_EQ(dt.Second, local.tm_sec);
        return;
    }
}

TEST(Clock, InstalledClockIsCurrentUntilReplaced) {
    TestClock test(Clock::Ticks(2030, 6, 1));
    const Clock* previous = Clock::Install(&test);
    EXPECT_EQ(Clock::Current().NowTicks(), Clock::Ticks(2030, 6, 1));
    test.Advance(60);
    EXPECT_EQ(Clock::Current().NowTicks(), Clock::Ticks(2030, 6, 1, 0, 1));
    EXPECT_EQ(Clock::Install(previous), &test);
    EXPECT_NE(&Clock::Current(), &test);
}

}  // namespace
}  // namespace qv
