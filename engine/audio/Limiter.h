#pragma once
// The last stage of the mix: every voice plays with headroom (HEADROOM of its volume), and this limiter
// brings the sum back up by MAKEUP while holding every sample under CEILING. When several effects peak
// together the gain dips at once and recovers over RELEASE_SECONDS, instead of the samples being cut flat
// at full scale (a harsh crackle).
#include <cstddef>
#include <cstdint>

namespace qv {

class Limiter {
public:
    /// Gain each voice gets before the mix (−6 dB): two full-scale sounds can meet without the mixer
    /// itself clipping.
    static constexpr float HEADROOM = 0.5f;
    /// Gain after the mix, so a single sound is about as loud as without headroom.
    static constexpr float MAKEUP = 1.6f;
    /// Highest output, as a fraction of full scale (−1 dBFS).
    static constexpr float CEILING = 0.89f;
    static constexpr float RELEASE_SECONDS = 0.12f;

    explicit Limiter(int sampleRate = 44100);
    /// Limits interleaved 16-bit frames in place (`channels` samples per frame). Real-time safe: no
    /// allocation, no lock.
    void Process(int16_t* samples, size_t frames, int channels);
    /// The gain applied to the last frame (MAKEUP when nothing was limited).
    float Gain() const { return _gain; }

private:
    float _gain = MAKEUP;
    float _releasePerFrame;
};

}  // namespace qv
