/*
 * Checks the pair of functions that turn a float into its shortest text and back. One large table
 * of floats drives the round trip and, where the standard library offers its own formatter, a
 * byte-for-byte comparison with it. Small hand-written tables then fix the notation of the output
 * and the texts the parser must refuse. Values are compared by bit pattern, because 0 and -0 are
 * equal as floats.
 */
#include "game/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace qv {
namespace {

float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A few hundred thousand finite floats: an even stride through every bit pattern, and a band of
// neighbours around every power of two (where the read-back interval is lopsided), every power of ten,
// the subnormal range, the largest floats and the integers around 2^24.
std::vector<float> FloatTable() {
    std::vector<float> out;
    // Walks count steps from the centre towards zero and as many away from it, storing the outward
    // half negated so that both signs are covered. Near the largest float the outward walk reaches
    // infinity, which the filter at the end removes.
    auto band = [&](float centre, int count) {
        float lo = centre, hi = centre;
        for (int i = 0; i < count; ++i) {
            out.push_back(lo);
            out.push_back(-hi);
            lo = std::nextafter(lo, 0.0f);
            hi = std::nextafter(hi, INFINITY);
        }
    };
    // The counter needs 64 bits: a 32-bit one would wrap before reaching 2^32 and the loop would
    // never end. The stride yields about 150,000 values.
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 28657)
        out.push_back(FromBits(uint32_t(bits)));
    for (int e = -149; e <= 127; ++e) band(std::ldexp(1.0f, e), 120);
    for (int e = -45; e <= 38; ++e) band(std::strtof(("1e" + std::to_string(e)).c_str(), nullptr), 120);
    for (uint32_t bits = 1; bits < 4000; ++bits) out.push_back(FromBits(bits));  // smallest subnormals
    band(std::numeric_limits<float>::max(), 2000);
    band(16777216.0f, 2000);
    std::vector<float> finite;
    for (float f : out)
        if (std::isfinite(f)) finite.push_back(f);
    return finite;
}

TEST(FloatText, ShortestTextReadsBackBitForBit) {
    for (float v : FloatTable()) {
        const std::string text = ShortestFloatText(v);
        const std::optional<float> back = ParseFloatText(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(BitsOf(*back), BitsOf(v)) << text;
    }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Records written by builds that used the standard formatter must not change by a byte.
TEST(FloatText, SameBytesAsTheStandardFormatter) {
    for (float v : FloatTable()) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(ShortestFloatText(v), std::string(buf, r.ptr)) << std::hexfloat << v;
    }
}
#endif

// The shorter notation wins and a tie goes to the plain one: 10000 and 1e+04 both take five
// characters, so 10000 stays, while 100000 takes six and becomes 1e+05.
TEST(FloatText, KnownTexts) {
    struct Case {
        float v;
        const char* text;
    };
    for (Case c : {Case{0.0f, "0"}, Case{-0.0f, "-0"}, Case{1.1f, "1.1"}, Case{20, "20"}, Case{1e4f, "10000"},
                   Case{1e5f, "1e+05"}, Case{1e-5f, "1e-05"}, Case{0.001f, "0.001"}, Case{0.0001f, "1e-04"},
                   Case{123456792.0f, "123456792"}, Case{3.4028235e38f, "3.4028235e+38"},
                   Case{1.0e-45f, "1e-45"}, Case{-2.5f, "-2.5"}})
        EXPECT_EQ(ShortestFloatText(c.v), c.text) << c.text;
}

// A nonzero number that would round to zero is refused like one that is too large: 7e-46 lies just
// under half the smallest subnormal, about 1.4e-45. A zero mantissa passes with any exponent, as
// 0e999 shows.
TEST(FloatText, ParsesOnlyPlainDecimalsInRange) {
    struct Case {
        const char* text;
        bool ok;
        float v;
    };
    for (Case c : {Case{"1.5", true, 1.5f},    Case{".5", true, 0.5f},      Case{"5.", true, 5.0f},
                   Case{"-.5", true, -0.5f},   Case{"00.1", true, 0.1f},    Case{"1E5", true, 1e5f},
                   Case{"2e-3", true, 0.002f}, Case{"1e-40", true, 1e-40f}, Case{"3.4e38", true, 3.4e38f},
                   Case{"-0", true, -0.0f},    Case{"0e999", true, 0.0f},   Case{"", false, 0},
                   Case{"-", false, 0},        Case{".", false, 0},         Case{"1e", false, 0},
                   Case{"1e+", false, 0},      Case{"+1", false, 0},        Case{" 1", false, 0},
                   Case{"1 ", false, 0},       Case{"1,5", false, 0},       Case{"0x1p3", false, 0},
                   Case{"inf", false, 0},      Case{"-INF", false, 0},      Case{"nan", false, 0},
                   Case{"1e39", false, 0},     Case{"3.5e38", false, 0},    Case{"1e-50", false, 0},
                   Case{"7e-46", false, 0},    Case{"1.5.2", false, 0}}) {
        const std::optional<float> v = ParseFloatText(c.text);
        ASSERT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(BitsOf(*v), BitsOf(c.v)) << c.text;
        }
    }
}

}  // namespace
}  // namespace qv
