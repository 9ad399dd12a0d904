#include "game/app/FormatUtil.h"

#include <cmath>
#include <cstdio>

namespace qv {
namespace {

struct Duration {
    std::int64_t d = 0, h = 0, m = 0, s = 0;
};

// A clock set back can hand in a negative duration; it shows as zero rather than as "0-5".
Duration Split(std::int64_t t) {
    if (t < 0) t = 0;
    Duration r;
    r.d = t / 86400;
    t -= r.d * 86400;
    r.h = t / 3600;
    t -= r.h * 3600;
    r.m = t / 60;
    r.s = t - r.m * 60;
    return r;
}

std::string Padded(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

/// Tenths are what a compact amount shows (every hit redraws the best score): a float that is exactly the
/// nearest one to k / 10 with |k| under this prints as k / 10 in the general format too, as the tests check
/// for every such k.
constexpr float TENTHS_LIMIT = 1e5f;

/// "-12.3" for -123: the whole part, the point and the one digit.
std::string TenthsText(std::int32_t tenths) {
    char buf[16];
    char* end = buf + sizeof buf;
    char* p = end;
    const bool negative = tenths < 0;
    std::uint32_t n = negative ? static_cast<std::uint32_t>(-tenths) : static_cast<std::uint32_t>(tenths);
    *--p = static_cast<char>('0' + n % 10);
    *--p = '.';
    n /= 10;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if (negative) *--p = '-';
    return std::string(p, end);
}

}  // namespace

float FormatUtil::Floor2(float f) { return std::floor(f * 10.0f) / 10.0f; }

std::string FormatUtil::FormatFloat(float v) {
    if (v == 0) return "0";  // also -0
    // A whole number under ten million (every ball's number) is just its digits in the general
    // format too, and printing an integer costs a fraction of it.
    if (v == std::trunc(v) && std::fabs(v) < 1e7f) return std::to_string(static_cast<std::int32_t>(v));
    const float tenths = std::round(v * 10.0f);
    if (std::fabs(tenths) < TENTHS_LIMIT && tenths / 10.0f == v)
        return TenthsText(static_cast<std::int32_t>(tenths));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return buf;
}

std::string FormatUtil::FormatMoney(std::int64_t money) {
    struct Step {
        double limit;
        float divisor;
        const char* suffix;
    };
    static constexpr Step STEPS[] = {
        {1e12, 1e12f, "T"}, {1e9, 1e9f, "B"}, {1e6, 1e6f, "M"}, {1e3, 1e3f, "K"}};
    float v = static_cast<float>(money);
    const char* suffix = "";
    for (const Step& step : STEPS) {
        if (static_cast<double>(v) >= step.limit) {
            v /= step.divisor;
            suffix = step.suffix;
            break;
        }
    }
    return FormatFloat(Floor2(v)) + suffix;
}

std::string FormatUtil::FormatMoneyDetail(std::int64_t money) {
    if (money < 0) money = 0;
    // From the last digit back, a comma before every third: written once into a buffer, as every hit
    // shows the score this way.
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    auto n = static_cast<std::uint64_t>(money);
    for (int written = 0;; ++written) {
        if (written > 0 && written % 3 == 0) *--p = ',';
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
        if (n == 0) break;
    }
    return std::string(p, end);
}

std::string FormatUtil::FormatHighScore(std::int64_t score) {
    return score > 9999 ? FormatMoney(score) : FormatMoneyDetail(score);
}

std::string FormatUtil::FormatTime(std::int64_t timeSecond) {
    const Duration t = Split(timeSecond);
    if (t.d != 0) return std::to_string(t.d) + "D " + std::to_string(t.h) + "H";
    if (t.h == 0 && t.m == 0) return "00:" + Padded(t.s);
    if (t.h != 0) return Padded(t.h) + "H " + Padded(t.m) + "M";
    return Padded(t.m) + ":" + Padded(t.s);
}

std::string FormatUtil::FormatTimeLeagues(std::int64_t timeSecond) {
    const Duration t = Split(timeSecond);
    if (t.d != 0) return std::to_string(t.d) + "D " + std::to_string(t.h) + "H";
    if (t.h == 0 && t.m == 0) return std::to_string(t.s) + " SECOND";
    if (t.h != 0) return Padded(t.h) + "H " + std::to_string(t.m) + "M";
    return std::to_string(t.m) + " MINUTE";
}

}  // namespace qv
