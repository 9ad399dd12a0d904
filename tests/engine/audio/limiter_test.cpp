// The mix's headroom and limiter: busy moments stay under full scale, a lone sound keeps its level, and the
// gain recovers after a peak.
#include "engine/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {
namespace {

constexpr int RATE = 44100;

/// `voices` sines of `level` (fraction of full scale) at their own pitches, summed with the mixer's
/// saturation, `seconds` long, mono.
std::vector<int16_t> Mix(int voices, float level, float gain, float seconds) {
    std::vector<int16_t> out(static_cast<size_t>(seconds * RATE));
    for (size_t i = 0; i < out.size(); ++i) {
        float sum = 0;
        for (int v = 0; v < voices; ++v)
            sum +=
                level * gain * std::sin(2 * 3.14159265f * (220.f + 97.f * v) * static_cast<float>(i) / RATE);
        out[i] = static_cast<int16_t>(std::clamp(sum * 32767.f, -32768.f, 32767.f));
    }
    return out;
}

int FullScale(const std::vector<int16_t>& s) {
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [](int16_t v) { return v >= 32767 || v <= -32767; }));
}
int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

TEST(Limiter, FiveEffectsPeakingTogetherNeverReachFullScale) {
    const std::vector<int16_t> plain = Mix(5, 0.8f, 1.f, 1.f);  // without headroom: cut flat
    ASSERT_GT(FullScale(plain), 1000);
    std::vector<int16_t> mixed = Mix(5, 0.8f, Limiter::HEADROOM, 1.f);
    Limiter limiter(RATE);
    limiter.Process(mixed.data(), mixed.size(), 1);
    EXPECT_EQ(FullScale(mixed), 0);
    EXPECT_LE(Peak(mixed), static_cast<int>(Limiter::CEILING * 32767) + 1);
    EXPECT_GT(Peak(mixed), static_cast<int>(0.8f * 32767)) << "limited, not muted";
}

TEST(Limiter, ALoneSoundKeepsItsLevelAndTheGainRecoversAfterAPeak) {
    Limiter limiter(RATE);
    std::vector<int16_t> quiet = Mix(1, 0.5f, Limiter::HEADROOM, 0.1f);
    const int before = Peak(quiet);
    limiter.Process(quiet.data(), quiet.size(), 1);
    EXPECT_NEAR(Peak(quiet), before * Limiter::MAKEUP, 2.f);  // makeup undoes the headroom's drop

    std::vector<int16_t> burst = Mix(6, 1.f, Limiter::HEADROOM, 0.05f);
    limiter.Process(burst.data(), burst.size(), 1);
    EXPECT_LT(limiter.Gain(), Limiter::MAKEUP * 0.9f);
    std::vector<int16_t> after = Mix(1, 0.3f, Limiter::HEADROOM, Limiter::RELEASE_SECONDS * 1.5f);
    limiter.Process(after.data(), after.size(), 1);
    EXPECT_FLOAT_EQ(limiter.Gain(), Limiter::MAKEUP);
}

TEST(Limiter, StereoFramesShareOneGain) {
    Limiter limiter(RATE);
    std::vector<int16_t> frames = {30000, 1000, -30000, -1000};
    limiter.Process(frames.data(), 2, 2);
    // The loud left channel sets the gain; the right one keeps its share of the picture.
    EXPECT_NEAR(static_cast<float>(frames[1]) / frames[0], 1000.f / 30000.f, 1e-3f);
    EXPECT_LE(std::abs(frames[0]), static_cast<int>(Limiter::CEILING * 32767) + 1);
}

}  // namespace
}  // namespace qv
