/*
 * Checks how FormatUtil writes amounts, scores and durations. Short tables fix the exact text at
 * the points where the form changes, such as 999 to 1000 or 59 to 60 seconds. Long loops then
 * compare the results over wide ranges with a plain reference, either the C library's %.7G format
 * or a simple digit grouping, so that special handling of whole numbers or tenths cannot drift
 * from the general rule unnoticed.
 */
#include "game/app/FormatUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qv {
namespace {

struct Case {
    std::int64_t in;
    const char* out;
};

// Amounts from 1000 up are divided by powers of a thousand and cut, not rounded, to one decimal:
// 1999 is 1.999 and becomes 1.9K. A zero decimal is left out, as in 10K.
TEST(FormatUtil, FormatMoney) {
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1050, "1K"},  // 1.05 is cut down to 1.0
        {1234, "1.2K"},
        {1999, "1.9K"},
        {9999, "9.9K"},
        {10000, "10K"},
        {999500, "999.5K"},
        {999999, "999.9K"},  // stays in thousands
        {1000000, "1M"},
        {1234567, "1.2M"},
        {9999999, "9.9M"},
        {2000000000, "2B"},
        {1500000000000, "1.5T"},
        {1000000000000, "1000B"},  // 10^12 as a float is just below 10^12
        {9223372036854775807, "9223372T"},
        {-500, "-500"},  // negative amounts are never divided
        {-1234, "-1234"},
        {-9999999, "-9999999"},
        {-10000000, "-1E+07"},  // beyond seven digits the general format turns to exponents
        {-12345678, "-1.234568E+07"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatUtil::FormatMoney(c.in), c.out) << c.in;
}

// Seven significant digits are kept and the last is rounded, so 12345678 becomes 1.234568E+07.
// Negative zero is written without its sign.
TEST(FormatUtil, FormatFloatIsTheGeneralFormatWithSevenDigits) {
    struct FloatCase {
        float in;
        const char* out;
    };
    for (FloatCase c :
         {FloatCase{0, "0"}, FloatCase{-0.0f, "0"}, FloatCase{999.5f, "999.5"}, FloatCase{1000, "1000"},
          FloatCase{10000, "10000"}, FloatCase{1.2f, "1.2"}, FloatCase{999.9f, "999.9"},
          FloatCase{9999999, "9999999"}, FloatCase{10000000, "1E+07"}, FloatCase{12345678, "1.234568E+07"},
          FloatCase{-2.5f, "-2.5"}}) {
        EXPECT_EQ(FormatUtil::FormatFloat(c.in), c.out) << c.in;
    }
}

TEST(FormatUtil, FormatFloatOfWholeNumbersMatchesTheGeneralFormat) {
    auto general = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
        return std::string(buf);
    };
    // The first range runs from -20000 to 20000 in steps of 7. The other two go one by one across
    // plus and minus ten million, where the text turns to exponents. Whole numbers of this size
    // are exact in a float.
    for (float start : {-20000.f, 9990000.f, -10000010.f})
        for (int i = 0; i <= 40000; i += (start < -1e6f || start > 1e6f) ? 1 : 7) {
            const float v = start + static_cast<float>(i);
            if (v != 0) {
                EXPECT_EQ(FormatUtil::FormatFloat(v), general(v)) << v;
            }
        }
}

TEST(FormatUtil, FormatFloatOfTenthsMatchesTheGeneralFormat) {
    // Every k / 10 a compact amount can show, and the floats just beside some of them (not tenths).
    auto general = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
        return std::string(buf);
    };
    // This covers the tenths from -11000 to 11000. For every 97th one the next float on either
    // side is tried as well, which must not be mistaken for the tenth itself.
    for (int k = -110000; k <= 110000; ++k) {
        const float v = static_cast<float>(k) / 10.0f;
        if (v == 0) continue;
        ASSERT_EQ(FormatUtil::FormatFloat(v), general(v)) << k;
        if (k % 97 != 0) continue;
        for (float near : {std::nextafter(v, -1e9f), std::nextafter(v, 1e9f)}) {
            ASSERT_EQ(FormatUtil::FormatFloat(near), general(near)) << k;
        }
    }
}

TEST(FormatUtil, FormatMoneyDetailGroupsEveryLength) {
    auto grouped = [](std::int64_t v) {
        const std::string digits = std::to_string(v);
        std::string out;
        for (size_t i = 0; i < digits.size(); ++i) {
            // A comma goes before a digit when the number of digits from there to the end is a
            // multiple of three: 1234567 gets one with six left and one with three left.
            if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
            out += digits[i];
        }
        return out;
    };
    for (std::int64_t base = 1;; base *= 10) {  // every length up to 19 digits
        for (std::int64_t v : {base - 1, base, base + 1, base * 7 + 3, INT64_MAX - base})
            EXPECT_EQ(FormatUtil::FormatMoneyDetail(v), grouped(v)) << v;
        // The loop leaves before the multiplication could overflow. The last base is 10^18, where
        // base * 7 + 3 still fits into 64 bits.
        if (base > INT64_MAX / 10) break;
    }
    for (std::int64_t v = 0; v < 20000; v += 3) ASSERT_EQ(FormatUtil::FormatMoneyDetail(v), grouped(v)) << v;
}

// Negative amounts show as 0. The smallest 64-bit value is written as a subtraction because its
// digits without the sign do not fit the type.
TEST(FormatUtil, FormatMoneyDetail) {
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {9223372036854775807, "9,223,372,036,854,775,807"},
        {-1234, "0"},
        {-9223372036854775807 - 1, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatUtil::FormatMoneyDetail(c.in), c.out) << c.in;
}

// Up to 9999 the grouped form is used and above it the compact one. A negative score takes the
// grouped form and so shows 0, where FormatMoney would keep the sign.
TEST(FormatUtil, FormatHighScoreSwitchesFormAbove9999) {
    const Case cases[] = {{0, "0"}, {9999, "9,999"}, {10000, "10K"}, {12345, "12.3K"}, {-5, "0"}};
    for (const Case& c : cases) EXPECT_EQ(FormatUtil::FormatHighScore(c.in), c.out) << c.in;
}

// Smaller units are dropped as the time grows: 3725 seconds lose their 5 seconds, and 90061, a
// day, an hour, a minute and a second, keeps day and hour only. The leagues form names a single
// unit below an hour and does not pad the minutes, so 01H 02M becomes 01H 2M.
TEST(FormatUtil, TimeFormats) {
    struct TimeCase {
        std::int64_t seconds;
        const char* time;
        const char* leagues;
    };
    const TimeCase cases[] = {
        {0, "00:00", "0 SECOND"},    {5, "00:05", "5 SECOND"},    {59, "00:59", "59 SECOND"},
        {60, "01:00", "1 MINUTE"},   {65, "01:05", "1 MINUTE"},   {3599, "59:59", "59 MINUTE"},
        {3600, "01H 00M", "01H 0M"}, {3725, "01H 02M", "01H 2M"}, {86399, "23H 59M", "23H 59M"},
        {86400, "1D 0H", "1D 0H"},   {90061, "1D 1H", "1D 1H"},   {10 * 86400 + 5 * 3600, "10D 5H", "10D 5H"},
        {-5, "00:00", "0 SECOND"},  // a clock set back shows zero, not "0-5"
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(FormatUtil::FormatTime(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(FormatUtil::FormatTimeLeagues(c.seconds), c.leagues) << c.seconds;
    }
}

}  // namespace
}  // namespace qv
