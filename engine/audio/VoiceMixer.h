#pragma once
// The engine's software mixer: voices of decoded sounds and one music stream, summed at their volumes,
// clipped once, then limited (see Limiter). It knows no device: a sound device's audio thread calls Mix
// under its lock, and tests call it directly.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

/// Interleaved stereo 16-bit samples at the mixer's rate.
using StereoSamples = std::vector<int16_t>;

/// Where a music stream's samples come from (a file decoded as it plays, or samples in memory).
class SampleSource {
public:
    virtual ~SampleSource() = default;
    /// Writes up to `count` samples (stereo, the mixer's rate); fewer only at the end of the source.
    virtual size_t Pull(int16_t* out, size_t count) = 0;
    /// Back to the start (for a loop); false when it cannot.
    virtual bool Rewind() = 0;
};

class VoiceMixer {
public:
    static constexpr int MAX_VOICES = 128;
    static constexpr int CHANNELS = 2;
    /// Volumes are 0..FULL_VOLUME, applied as sample × volume / FULL_VOLUME.
    static constexpr int FULL_VOLUME = 128;
    /// A volume 0..1 as the mixer applies it: with the limiter's headroom.
    static int MixVolume(float volume);

    explicit VoiceMixer(int sampleRate);

    /// Starts `samples` (which must outlive the voice, or be Forgotten first); 0 when every voice is busy.
    Voice Play(const StereoSamples& samples, int volume, bool loop);
    /// Starts the music stream, replacing the one playing; `owner` names it for Forget.
    Voice PlayMusic(std::unique_ptr<SampleSource> source, int volume, bool loop, const void* owner);
    void Stop(Voice voice);
    void SetVolume(Voice voice, int volume);
    bool IsPlaying(Voice voice) const;
    /// Holds (true) or resumes every voice and the stream playing now; a sound started while held plays.
    void SetPaused(bool paused);
    /// Ends the voices playing `samples` and the stream `owner` started.
    void Forget(const StereoSamples* samples, const void* owner);

    /// Mixes `frames` stereo frames into `out`.
    void Mix(int16_t* out, size_t frames);

private:
    struct Slot {
        const StereoSamples* samples = nullptr;  // null: free
        size_t at = 0;
        int volume = 0;
        bool loop = false, paused = false;
        Voice id = 0;
    };
    struct Music {
        std::unique_ptr<SampleSource> source;  // null: no stream
        const void* owner = nullptr;
        int volume = 0;
        bool loop = false, paused = false, rewound = false;
        Voice id = 0;
    };
    /// The slot a voice still owns; null when it has ended or lost its slot to another sound.
    Slot* Find(Voice voice);
    std::array<Slot, MAX_VOICES> _slots{};
    Music _music;
    Limiter _limiter;
    std::vector<int32_t> _sum;
    std::vector<int16_t> _stream;
};

}  // namespace qv
