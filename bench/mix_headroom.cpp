// How often the game's mix reaches full scale, before and after the headroom and limiter: plays a minute
// of headless autoplay, then mixes every sound the game asked for at its volume and moment, offline, from
// the baked files. Prints one line per mix. Run: build/ci/bench/bench_mix_headroom [seconds] [seed]
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

namespace {
using namespace qv;
// Nothing here resamples: event times and decoded samples are both laid out at this rate. The
// buffers hold interleaved stereo, so one second takes 88,200 values.
constexpr int RATE = 44100;

// A voice that gets no Stop event keeps the end 1e30, which the mixing loop cuts down to the
// length of the run.
struct Sounding {
    std::string clip;
    double start = 0, end = 1e30;
    float volume = 1;
    bool loop = false;
};

// Counts single values, not stereo frames, so a moment with both channels at the limit counts
// twice. Both -32767 and -32768 count as full scale.
int CountFullScale(const std::vector<int16_t>& s) {
    return static_cast<int>(
        std::count_if(s.begin(), s.end(), [](int16_t v) { return v >= 32767 || v <= -32767; }));
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 4;
    // Must come before GameApp is built, because SDL reads these variables when its subsystems
    // start. The last argument replaces a value already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::map<uint64_t, Sounding> voices;
    std::string assets;
    {
        GameAppConfig cfg;
        cfg.seed = seed;
        cfg.store = std::make_shared<MemoryPreferenceStore>();
        GameApp app(cfg);
        // Copied out because the app is gone by the time the files are decoded.
        assets = app.GetEngine().AssetRoot();
        Autoplayer player;
        for (long f = 0; f < static_cast<long>(seconds * 60); ++f) {
            InputFrame in;
            player.Drive(in);
            app.SetInput(in);
            app.Frame(1.f / 60.f);
        }
        // The events have to be read inside this block, while the engine that holds the audio
        // system is alive.
        RecordingAudioDevice* rec = app.GetEngine().GetSystem<AudioSystem>()->Recording();
        for (const AudioEvent& e : rec->Events()) {
            if (e.kind == AudioEvent::Kind::Play)
                voices[e.voice] = {e.clip, e.time, 1e30, e.volume, e.loop};
            else if (e.kind == AudioEvent::Kind::Stop && voices.count(e.voice))
                voices[e.voice].end = e.time;
            else if (e.kind == AudioEvent::Kind::Volume && voices.count(e.voice))
                voices[e.voice].volume = e.volume;
        }
    }
    std::map<std::string, std::vector<int16_t>> chunks;
    const size_t frames = static_cast<size_t>(seconds * RATE);
    std::vector<float> plain(frames * 2, 0.f);
    for (const auto& [id, v] : voices) {
        // Decoded samples are kept per clip, so a clip played by many voices is decoded once. One
        // that cannot be decoded stays empty and its voices are skipped below.
        std::vector<int16_t>& chunk = chunks[v.clip];
        if (chunk.empty()) {
            for (const char* ext : {".ogg", ".wav"}) {
                const std::filesystem::path file = std::filesystem::path(assets) / (v.clip + ext);
                std::string why;
                if (std::filesystem::exists(file) && SdlAudioDevice::Decode(file.string(), chunk, why)) break;
            }
        }
        if (chunk.empty()) continue;
        const int16_t* s = chunk.data();
        const size_t n = chunk.size();
        // Truncating to a whole frame before doubling keeps the index even, so a voice starts on
        // the first channel. A start at 0.5 s gives frame 22050 and index 44100.
        const size_t from = static_cast<size_t>(v.start * RATE) * 2;
        // Taking the smaller of end and run length first keeps 1e30 out of the conversion to
        // size_t, which could not hold it.
        const size_t to = std::min(plain.size(), static_cast<size_t>(std::min(v.end, seconds) * RATE) * 2);
        for (size_t i = from, k = 0; i < to; ++i, ++k) {
            if (k >= n) {
                if (!v.loop) break;
                k = 0;
            }
            // Summed in float, so loud overlaps may pass the 16-bit range here and are cut only
            // once the mix is complete.
            plain[i] += v.volume * s[k];
        }
    }
    std::vector<int16_t> before(plain.size()), after(plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        // The clamp precedes the cast because converting an out-of-range float to int16_t is
        // undefined.
        before[i] = static_cast<int16_t>(std::clamp(plain[i], -32768.f, 32767.f));
        after[i] = static_cast<int16_t>(std::clamp(plain[i] * Limiter::HEADROOM, -32768.f, 32767.f));
    }
    Limiter limiter(RATE);
    // Takes the length in frames, not values: the buffer holds frames * 2 values for the 2
    // channels.
    limiter.Process(after.data(), frames, 2);
    std::printf("voices %zu over %.0f s (seed %llu)\n", voices.size(), seconds,
                static_cast<unsigned long long>(seed));
    std::printf("full-scale samples without headroom: %d\n", CountFullScale(before));
    std::printf("full-scale samples with headroom and limiter: %d\n", CountFullScale(after));
    return 0;
}
