#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace qv {

Limiter::Limiter(int sampleRate) {
    // The gain climbs back by a constant factor per frame: from any dip to full makeup in about RELEASE.
    const float frames = RELEASE_SECONDS * static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    _releasePerFrame = std::exp(std::log(1000.f) / frames);  // 60 dB over the release time
}

void Limiter::Process(int16_t* samples, size_t frames, int channels) {
    constexpr float FULL = 32767.f;
    const float ceiling = CEILING * FULL;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * static_cast<size_t>(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(static_cast<float>(frame[c])));
        // Instant attack: the frame that would pass the ceiling is already turned down.
        _gain = std::min(MAKEUP, _gain * _releasePerFrame);
        if (peak * _gain > ceiling) _gain = ceiling / peak;
        for (int c = 0; c < channels; ++c)
            frame[c] = static_cast<int16_t>(std::lround(std::clamp(frame[c] * _gain, -ceiling, ceiling)));
    }
}

}  // namespace qv
