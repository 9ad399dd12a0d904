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

}  // namespace

float FormatUtil::Floor2(float f) { return std::floor(f * 10.0f) / 10.0f; }

std::string FormatUtil::FormatFloat(float v) {
    if (v == 0) return "0";  // also -0
    // A whole number under ten million (every ball's number) is just its digits in the general
    // format too, and printing an integer costs a fraction of it.
    if (v == std::trunc(v) && std::fabs(v) < 1e7f) return std::to_string(static_cast<std::int32_t>(v));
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
    const std::string digits = std::to_string(money);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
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
