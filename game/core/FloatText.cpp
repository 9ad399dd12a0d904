#include "game/core/FloatText.h"

#include <locale.h>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qv {
namespace {

// printf and strtof follow the process locale; the record is always written with '.' whatever a library
// may have set, so both run under the "C" locale for the duration of one call.
class CLocaleScope {
public:
    CLocaleScope() {
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (c) _old = ::uselocale(c);
    }
    ~CLocaleScope() {
        if (_old) ::uselocale(_old);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t _old = static_cast<locale_t>(0);
};

// A decimal d0.d1d2… × 10^exponent with no trailing zero digits (digits "0" for zero).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Splits printf's "%.*e" text ("-1.2345e+07") into digits and exponent; the sign is dropped.
Decimal FromExponentText(const char* text) {
    Decimal d;
    const char* p = text;
    if (*p == '-') ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits.push_back(*p);
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string ExponentForm(const Decimal& d, bool negative) {
    std::string s = negative ? "-" : "";
    s += d.digits[0];
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return s + tail;
}

// Plain decimal of the same digits; whole numbers beyond the digits print the float's exact value, as
// printf("%.0f") does and the standard formatter follows.
std::string PlainForm(const Decimal& d, float v, bool negative) {
    const int n = static_cast<int>(d.digits.size());
    std::string s = negative ? "-" : "";
    if (d.exponent < 0) return s + "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 >= n) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(v)));
        return s + buf;
    }
    return s + d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent) + 1);
}

size_t PlainLength(const Decimal& d, bool negative) {
    const int n = static_cast<int>(d.digits.size());
    size_t len = negative ? 1 : 0;
    if (d.exponent < 0) return len + 1 + static_cast<size_t>(-d.exponent) + static_cast<size_t>(n);
    if (d.exponent + 1 >= n) return len + static_cast<size_t>(d.exponent) + 1;
    return len + static_cast<size_t>(n) + 1;
}

// Adds `step` (+1 or -1) to the last digit of `d`, carrying; the result has as many digits or one more.
std::optional<Decimal> Neighbour(Decimal d, size_t width, int step) {
    d.digits.resize(width, '0');
    int i = static_cast<int>(width) - 1;
    while (i >= 0) {
        int digit = d.digits[static_cast<size_t>(i)] - '0' + step;
        if (digit >= 0 && digit <= 9) {
            d.digits[static_cast<size_t>(i)] = static_cast<char>('0' + digit);
            break;
        }
        d.digits[static_cast<size_t>(i)] = step > 0 ? '0' : '9';
        --i;
    }
    if (i < 0) {
        if (step < 0) return std::nullopt;
        d.digits.insert(d.digits.begin(), '1');
        d.exponent += 1;
    }
    if (d.digits[0] == '0') return std::nullopt;  // 1000 - 1 has fewer digits: not this width
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

double ValueOf(const Decimal& d, bool negative) {
    std::string text = (negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
                       std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

bool ReadsBackAs(const Decimal& d, bool negative, float v) {
    return static_cast<float>(ValueOf(d, negative)) == v &&
           std::strtof(ExponentForm(d, negative).c_str(), nullptr) == v;
}

// The fewest significant digits that read back as v; among those, the one nearest to v. The correctly
// rounded candidate of each width is nearest, but next to a power of two the interval that reads back is
// lopsided, so the candidates one unit up and down get a look too.
Decimal ShortestDigits(float v, bool negative) {
    for (int width = 1; width <= 9; ++width) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*e", width - 1, static_cast<double>(v));
        const Decimal rounded = FromExponentText(buf);
        if (ReadsBackAs(rounded, negative, v)) return rounded;
        std::optional<Decimal> best;
        double bestDistance = 0;
        for (int step : {1, -1}) {
            std::optional<Decimal> c = Neighbour(rounded, static_cast<size_t>(width), step);
            if (!c || !ReadsBackAs(*c, negative, v)) continue;
            const double distance = std::fabs(ValueOf(*c, negative) - static_cast<double>(v));
            if (!best || distance < bestDistance) {
                best = c;
                bestDistance = distance;
            }
        }
        if (best) return *best;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.8e", static_cast<double>(v));
    return FromExponentText(buf);
}

}  // namespace

std::string ShortestFloatText(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    const bool negative = std::signbit(v);
    if (v == 0) return negative ? "-0" : "0";
    CLocaleScope locale;
    const Decimal d = ShortestDigits(v, negative);
    const std::string exponentForm = ExponentForm(d, negative);
    if (PlainLength(d, negative) <= exponentForm.size()) return PlainForm(d, v, negative);
    return exponentForm;
}

std::optional<float> ParseFloatText(std::string_view text) {
    // Check the shape first: strtof alone would also take blanks, '+', hex, "inf" and "nan".
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t mantissaDigits = 0;
    auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    while (digit(i)) ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i)) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digit(i)) return std::nullopt;
        while (digit(i)) ++i;
    }
    if (i != text.size()) return std::nullopt;

    const std::string owned(text);
    CLocaleScope locale;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(owned.c_str(), &end);
    const bool outOfRange = errno == ERANGE && (std::isinf(v) || v == 0);
    if (end != owned.c_str() + owned.size() || outOfRange || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace qv
