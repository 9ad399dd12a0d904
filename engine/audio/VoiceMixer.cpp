/*
 * Adds up playing clips and at most one music stream into a 32-bit buffer, then clamps to 16 bits
 * and runs the limiter. Play and PlayMusic hand out ids that carry the slot in their low byte;
 * Stop, SetVolume and IsPlaying check an id against its holder, so a stale one does nothing. Mix
 * moves the play positions and frees what has ended. Nothing here locks, so callers must keep Mix
 * and the other calls apart.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qv {
namespace {
// A voice is (serial << 8) | slot, slot 1..MAX_VOICES for a sound and MUSIC_SLOT for the stream. The serial
// is shared by every mixer, so an id is never handed out twice and one that lost its slot reads as ended.
constexpr Voice MUSIC_SLOT = 0xFF;
std::atomic<uint64_t> g_serial{0};
Voice NextId(Voice slot) { return (++g_serial << 8) | slot; }
}  // namespace

int VoiceMixer::MixVolume(float volume) {
    return static_cast<int>(std::nearbyint(std::clamp(volume, 0.0f, 1.0f) * Limiter::HEADROOM * FULL_VOLUME));
}

VoiceMixer::VoiceMixer(int sampleRate) : _limiter(sampleRate) {}

Voice VoiceMixer::Play(const StereoSamples& samples, int volume, bool loop) {
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        if (s.samples) continue;
        // The slot byte is index + 1, so it is never 0: serial 5 in the first slot gives (5 << 8)
        // | 1 = 1281.
        s = Slot{&samples, 0, volume, loop, false, NextId(i + 1)};
        return s.id;
    }
    return 0;
}

Voice VoiceMixer::PlayMusic(std::unique_ptr<SampleSource> source, int volume, bool loop, const void* owner) {
    if (!source) return 0;
    _music = Music{std::move(source), owner, volume, loop, false, false, NextId(MUSIC_SLOT)};
    return _music.id;
}

VoiceMixer::Slot* VoiceMixer::Find(Voice voice) {
    const Voice slot = voice & 0xFF;
    // Music ids carry 255, which is above MAX_VOICES, so they are turned away here; callers test
    // _music.id first.
    if (voice == 0 || slot == 0 || slot > MAX_VOICES) return nullptr;
    Slot& s = _slots[slot - 1];
    return s.samples && s.id == voice ? &s : nullptr;
}

void VoiceMixer::Stop(Voice voice) {
    if (voice != 0 && voice == _music.id) _music = Music{};
    if (Slot* s = Find(voice)) s->samples = nullptr;
}

void VoiceMixer::SetVolume(Voice voice, int volume) {
    if (voice != 0 && voice == _music.id) _music.volume = volume;
    if (Slot* s = Find(voice)) s->volume = volume;
}

bool VoiceMixer::IsPlaying(Voice voice) const {
    if (voice != 0 && voice == _music.id) return _music.source != nullptr;
    return const_cast<VoiceMixer*>(this)->Find(voice) != nullptr;
}

void VoiceMixer::SetPaused(bool paused) {
    for (Slot& s : _slots)
        if (s.samples) s.paused = paused;
    _music.paused = paused && _music.source;
}

void VoiceMixer::Forget(const StereoSamples* samples, const void* owner) {
    for (Slot& s : _slots)
        if (samples && s.samples == samples) s.samples = nullptr;
    // Assigning an empty Music also destroys the source, so an owner that goes away leaves no
    // stream behind.
    if (owner && _music.owner == owner) _music = Music{};
}

void VoiceMixer::Mix(int16_t* out, size_t frames) {
    const size_t count = frames * CHANNELS;
    _sum.assign(count, 0);
    for (Slot& s : _slots) {
        if (!s.samples || s.paused) continue;
        const StereoSamples& from = *s.samples;
        for (size_t i = 0; i < count;) {
            // The end is noticed only when more samples are wanted: a clip that exactly fills a
            // block still reads as playing until the next Mix. The empty test keeps a looping clip
            // without samples from spinning here forever.
            if (s.at >= from.size()) {
                if (!s.loop || from.empty()) {
                    s.samples = nullptr;
                    break;
                }
                s.at = 0;
            }
            const size_t n = std::min(count - i, from.size() - s.at);
            // Scaled in int: a sample of 10000 at volume 64 adds 10000 * 64 / 128 = 5000.
            for (size_t k = 0; k < n; ++k) _sum[i + k] += from[s.at + k] * s.volume / FULL_VOLUME;
            i += n;
            s.at += n;
        }
    }
    if (_music.source && !_music.paused) {
        _stream.resize(count);
        size_t got = 0;
        while (got < count) {
            const size_t n = _music.source->Pull(_stream.data() + got, count - got);
            got += n;
            if (n > 0) _music.rewound = false;
            if (got == count) break;
            // At its end: a loop starts over (once per empty pull, so a source with nothing in it ends).
            if (!_music.loop || _music.rewound || !_music.source->Rewind()) break;
            _music.rewound = true;
        }
        for (size_t i = 0; i < got; ++i) _sum[i] += _stream[i] * _music.volume / FULL_VOLUME;
        // A short stream has ended; the rest of the block keeps only the voices' sum.
        if (got < count) _music = Music{};
    }
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp(_sum[i], -32768, 32767));
    _limiter.Process(out, frames, CHANNELS);
}

}  // namespace qv
