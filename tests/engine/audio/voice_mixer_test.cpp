// The engine's mixer, driven directly (no device): voices sum at their volumes, end or loop, hold while
// paused, and the music stream is replaced, loops and ends; ids of ended voices stay ended.
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

constexpr int FULL = VoiceMixer::FULL_VOLUME;

StereoSamples Constant(int16_t value, size_t frames) { return StereoSamples(frames * 2, value); }

// The first sample of each of `frames` mixed frames.
std::vector<int> Mixed(VoiceMixer& mixer, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer.Mix(out.data(), frames);
    std::vector<int> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    return left;
}

/// A stream of `frames` frames of one value; counts rewinds.
class Source : public SampleSource {
public:
    Source(int16_t value, size_t frames, int* rewinds = nullptr)
        : _value(value), _left(frames * 2), _all(frames * 2), _rewinds(rewinds) {}
    size_t Pull(int16_t* out, size_t count) override {
        const size_t n = std::min(count, _left);
        std::fill_n(out, n, _value);
        _left -= n;
        return n;
    }
    bool Rewind() override {
        if (_rewinds) ++*_rewinds;
        _left = _all;
        return true;
    }

private:
    int16_t _value;
    size_t _left, _all;
    int* _rewinds;
};

TEST(VoiceMixer, VoicesSumAtTheirVolumes) {
    const StereoSamples a = Constant(1000, 64), b = Constant(2000, 64);
    VoiceMixer alone(44100), both(44100);
    alone.Play(a, FULL, true);
    both.Play(a, FULL, true);
    both.Play(b, FULL / 2, true);
    const int one = Mixed(alone, 16).back();
    const int two = Mixed(both, 16).back();
    EXPECT_GT(one, 0);
    EXPECT_NEAR(two, 2 * one, 2);  // 1000 at full plus 2000 at half
    // Muted, the voice still plays (and keeps its place) but adds nothing.
    VoiceMixer muted(44100);
    const Voice v = muted.Play(a, FULL, true);
    muted.SetVolume(v, 0);
    EXPECT_EQ(Mixed(muted, 16).back(), 0);
    EXPECT_TRUE(muted.IsPlaying(v));
}

TEST(VoiceMixer, OneShotsEndLoopsWrapAndEndedIdsStayEnded) {
    StereoSamples ramp;
    for (int f = 0; f < 10; ++f) ramp.insert(ramp.end(), {static_cast<int16_t>(100 * (f + 1)), 0});
    VoiceMixer mixer(44100);
    const Voice once = mixer.Play(ramp, FULL, false);
    const Voice loop = mixer.Play(ramp, FULL, true);
    const std::vector<int> out = Mixed(mixer, 25);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_NEAR(out[12], out[2] / 2, 2);  // frame 12 = frame 2 of the loop alone (the one-shot has ended)
    EXPECT_NEAR(out[22], out[12], 2);
    // The one-shot's slot goes to the next sound: the old id neither plays nor stops the new sound.
    const Voice next = mixer.Play(ramp, FULL, true);
    EXPECT_NE(next, once);
    mixer.Stop(once);
    EXPECT_TRUE(mixer.IsPlaying(next));
    mixer.Stop(next);
    EXPECT_FALSE(mixer.IsPlaying(next));
    EXPECT_FALSE(mixer.IsPlaying(0));
}

TEST(VoiceMixer, PauseHoldsWhatPlaysAndLetsNewSoundsThrough) {
    StereoSamples ramp;
    for (int f = 0; f < 100; ++f) ramp.insert(ramp.end(), {static_cast<int16_t>(50 * (f + 1)), 0});
    VoiceMixer mixer(44100);
    const Voice held = mixer.Play(ramp, FULL, false);
    Mixed(mixer, 10);
    mixer.SetPaused(true);
    EXPECT_EQ(Mixed(mixer, 10).back(), 0);
    EXPECT_TRUE(mixer.IsPlaying(held));  // held, not ended
    const StereoSamples click = Constant(1000, 100);
    const Voice clicked = mixer.Play(click, FULL, false);  // a button in a pause menu is heard
    EXPECT_GT(Mixed(mixer, 10).back(), 0);
    mixer.Stop(clicked);
    mixer.SetPaused(false);
    const std::vector<int> resumed = Mixed(mixer, 1);
    VoiceMixer fresh(44100);
    fresh.Play(ramp, FULL, false);
    EXPECT_NEAR(resumed[0], Mixed(fresh, 11).back(), 2);  // it goes on from frame 10
}

TEST(VoiceMixer, MusicIsReplacedLoopsAndEnds) {
    VoiceMixer mixer(44100);
    const Voice first = mixer.PlayMusic(std::make_unique<Source>(1000, 100), FULL, true, nullptr);
    int rewinds = 0;
    const Voice second = mixer.PlayMusic(std::make_unique<Source>(2000, 10, &rewinds), FULL, true, &rewinds);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    const std::vector<int> out = Mixed(mixer, 35);
    EXPECT_EQ(rewinds, 3);
    EXPECT_NEAR(out[34], out[0], 2);
    mixer.SetVolume(first, 0);  // an old id changes nothing
    EXPECT_NEAR(Mixed(mixer, 1)[0], out[0], 2);
    mixer.Forget(nullptr, &rewinds);
    EXPECT_FALSE(mixer.IsPlaying(second));

    const Voice once = mixer.PlayMusic(std::make_unique<Source>(1000, 10), FULL, false, nullptr);
    EXPECT_EQ(Mixed(mixer, 20)[15], 0);
    EXPECT_FALSE(mixer.IsPlaying(once));
    // A looping stream with nothing in it ends instead of rewinding for ever.
    const Voice empty = mixer.PlayMusic(std::make_unique<Source>(1000, 0), FULL, true, nullptr);
    Mixed(mixer, 10);
    EXPECT_FALSE(mixer.IsPlaying(empty));
}

TEST(VoiceMixer, ForgottenSamplesStopAndABusyMixerDropsSounds) {
    const StereoSamples a = Constant(1000, 10);
    VoiceMixer mixer(44100);
    std::vector<Voice> voices;
    for (int i = 0; i < VoiceMixer::MAX_VOICES; ++i) voices.push_back(mixer.Play(a, 1, true));
    EXPECT_EQ(mixer.Play(a, FULL, true), 0u);
    mixer.Forget(&a, nullptr);
    for (Voice v : voices) EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_EQ(Mixed(mixer, 4).back(), 0);
    EXPECT_NE(mixer.Play(a, FULL, true), 0u);
}

}  // namespace
}  // namespace qv
