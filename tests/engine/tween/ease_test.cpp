/*
 * Compares EvaluateEase, which works in float, with reference formulas kept here in double
 * precision. The first test runs a table of ease and formula pairs over one shared list of sample
 * times, then asks for exact results at and beyond both ends. The bounce reference is a lookup of
 * known values, so the sample times and that lookup must be changed together. The second test
 * scans the back ease for its overshoot and tries the optional third argument.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace qv {
namespace {

// Closed forms in double precision, written from the textbook definitions.
constexpr double C1 = 1.70158, C3 = C1 + 1;
// The bounce curve is piecewise; its values at the sampled points, worked out by hand.
double Bounce(double t) {
    // Up to 1/2.75 the curve is 7.5625 t², so 0.1 gives 0.075625 and 0.3 gives 0.680625.
    const std::pair<double, double> known[] = {
        {0, 0},        {0.1, 0.075625},    {0.25, 0.47265625}, {0.3, 0.680625},    {0.5, 0.765625},
        {0.6, 0.7725}, {0.75, 0.97265625}, {0.9, 0.988125},    {0.99, 0.99388125}, {1, 1}};
    // The sample times are floats widened to double: 0.9f is about 2.4e-8 below 0.9, so an exact
    // match would miss it.
    for (const auto& [at, value] : known)
        if (std::abs(t - at) < 1e-6) return value;
    // A sample time added without its value fails here instead of being compared with a made-up 0.
    ADD_FAILURE() << "no known bounce value at " << t;
    return 0;
}

struct EaseCase {
    Ease ease;
    const char* name;
    std::function<double(double)> formula;
};

TEST(Ease, EveryEaseMatchesItsClosedFormAndHitsTheEndsExactly) {
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", [](double t) { return t; }},
        {Ease::InQuad, "InQuad", [](double t) { return t * t; }},
        {Ease::OutQuad, "OutQuad", [](double t) { return 1 - (1 - t) * (1 - t); }},
        {Ease::InOutQuad, "InOutQuad",
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
        {Ease::InCubic, "InCubic", [](double t) { return t * t * t; }},
        {Ease::OutCubic, "OutCubic", [](double t) { return 1 - std::pow(1 - t, 3); }},
        {Ease::InQuart, "InQuart", [](double t) { return std::pow(t, 4); }},
        {Ease::OutQuart, "OutQuart", [](double t) { return 1 - std::pow(1 - t, 4); }},
        {Ease::InBack, "InBack", [](double t) { return C3 * t * t * t - C1 * t * t; }},
        {Ease::OutBack, "OutBack",
         [](double t) { return 1 + C3 * std::pow(t - 1, 3) + C1 * std::pow(t - 1, 2); }},
        {Ease::OutBounce, "OutBounce", Bounce},
    };
    const float points[] = {0.f, 0.1f, 0.25f, 0.3f, 0.5f, 0.6f, 0.75f, 0.9f, 0.99f, 1.f};
    for (const auto& c : cases) {
        for (float t : points)
            EXPECT_NEAR(EvaluateEase(c.ease, t), c.formula(t), 2e-6) << c.name << " at " << t;
        // The ends are compared exactly, because a small rounding residue here would leave a
        // finished tween beside its end value.
        EXPECT_EQ(EvaluateEase(c.ease, 0.f), 0.f) << c.name;
        EXPECT_EQ(EvaluateEase(c.ease, 1.f), 1.f) << c.name;
        // Out of range times clamp to the ends.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.f) << c.name;
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.f) << c.name;
    }
}

TEST(Ease, OutBackOvershootsByAboutTenPercentAndFollowsItsParameter) {
    float peak = 0, peakAt = 0;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.f;
        float v = EvaluateEase(Ease::OutBack, t);
        if (v > peak) {
            peak = v;
            peakAt = t;
        }
    }
    EXPECT_NEAR(peak, 1.0998, 1e-3);  // the well-known 10 % overshoot of s = 1.70158
    // The maximum lies at 1 - 2·C1 / (3·C3), about 0.58.
    EXPECT_GT(peakAt, 0.5f);
    EXPECT_LT(peakAt, 1.f);
    // No overshoot parameter: the curve becomes OutCubic; InBack dips below 0 before it rises.
    EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.4f, 0.f), EvaluateEase(Ease::OutCubic, 0.4f), 1e-6);
    // At 0.3 the formula gives 0.0729 - 0.1531, about -0.08.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.f);
}

}  // namespace
}  // namespace qv
