#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/Limiter.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace qv {
namespace {

// A voice is (generation << 8) | slot: slot 1..MAX_CHANNELS is mixer channel slot-1, MUSIC_SLOT is the
// stream. Every start on a slot bumps its generation, so a voice id that lost its slot reads as ended.
constexpr int MAX_CHANNELS = 128;
constexpr int FIRST_CHANNELS = 32;
constexpr uint64_t MUSIC_SLOT = 0xFF;
// Shared by every open device: the mixer itself is one per process.
std::vector<uint64_t> g_generation(MAX_CHANNELS + 1, 0);
uint64_t g_musicGeneration = 0;

// Voices play with headroom; the limiter on the mixed stream makes up the level (see Limiter).
int MixVolume(float v) {
    return static_cast<int>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * Limiter::HEADROOM * MIX_MAX_VOLUME));
}

Limiter g_limiter;  // one mixer per process, one limiter on its output

void LimitMix(void*, Uint8* stream, int bytes) {
    int frequency = SdlAudioDevice::FREQUENCY, channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format != AUDIO_S16SYS || channels <= 0) return;
    g_limiter.Process(reinterpret_cast<int16_t*>(stream),
                      static_cast<size_t>(bytes) / (sizeof(int16_t) * static_cast<size_t>(channels)),
                      channels);
}

class SdlSound : public DeviceSound {
public:
    SdlSound(Mix_Chunk* chunk, Mix_Music* music, double length)
        : Chunk(chunk), Music(music), _length(length) {}
    ~SdlSound() override {
        if (Chunk) Mix_FreeChunk(Chunk);  // halts the channels still playing it
        if (Music) Mix_FreeMusic(Music);
    }
    double Length() const override { return _length; }
    Mix_Chunk* const Chunk;
    Mix_Music* const Music;

private:
    double _length;
};

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(SdlAudioDevice::FREQUENCY, AUDIO_S16SYS, 2, 1024) == 0) return true;
    Log::Info(std::string("audio: cannot open the sound output: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

bool SdlAudioDevice::NoSoundOutput() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver)
        return false;  // the user's pick
    if (std::getenv("PULSE_SERVER")) return false;
    std::error_code ec;
    namespace fs = std::filesystem;
    if (fs::exists("/dev/snd", ec)) return false;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        if (fs::exists(fs::path(run) / "pulse" / "native", ec) ||
            fs::exists(fs::path(run) / "pipewire-0", ec))
            return false;
    return true;
#else
    return false;
#endif
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    // Where there is plainly no sound output, start on the dummy driver: trying ALSA first only fails, and
    // costs up to 0.1 s of start-up (SDL joins its device-watching thread, which sleeps in 0.1 s steps).
    const bool silent = NoSoundOutput();
    if (silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpen()) {
        // No sound card (or none that opens): the dummy driver keeps the mixer, and so the game, running.
        // Override priority, or an SDL_AUDIODRIVER naming the failed driver would win over the hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (silent || !TryOpen()) {
            Log::Info(std::string("audio: not even the dummy driver opens: ") + SDL_GetError());
            return nullptr;
        }
        Log::Info("audio: no sound output; playing silently on the dummy driver");
    } else if (silent) {
        Log::Info("audio: no sound device on this machine; playing silently on the dummy driver");
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Info(std::string("audio: no OGG decoder (WAV only): ") + Mix_GetError());
    if (Mix_AllocateChannels(-1) < FIRST_CHANNELS) Mix_AllocateChannels(FIRST_CHANNELS);
    Mix_SetPostMix(LimitMix, nullptr);
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(driver ? driver : "unknown"));
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<DeviceSound> SdlAudioDevice::Load(const std::string& file, const std::string& resourcePath) {
    auto info = AudioFileInfo::Probe(file);
    if (info && info->Seconds >= STREAM_SECONDS) {
        // Opening a stream reads only the headers; decoding happens on the mixer's thread while it plays.
        if (Mix_Music* music = Mix_LoadMUS(file.c_str())) {
            double length = Mix_MusicDuration(music);
            return std::make_unique<SdlSound>(nullptr, music, length > 0 ? length : info->Seconds);
        }
    } else if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
        int frequency = FREQUENCY, channels = 2;
        Uint16 format = AUDIO_S16SYS;
        Mix_QuerySpec(&frequency, &format, &channels);
        const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        return std::make_unique<SdlSound>(chunk, nullptr, chunk->alen / bytesPerSecond);
    }
    Log::Info("audio: cannot read " + resourcePath + " (" + file + "): " + Mix_GetError());
    return nullptr;
}

Voice SdlAudioDevice::Play(const DeviceSound& sound, float volume, bool loop) {
    const auto& s = static_cast<const SdlSound&>(sound);
    if (s.Music) {
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(s.Music, loop ? -1 : 1) != 0) return 0;
        return (++g_musicGeneration << 8) | MUSIC_SLOT;
    }
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        const int have = Mix_AllocateChannels(-1);
        if (have >= MAX_CHANNELS) {
            Log::Once("audio-channels", "audio: every mixer channel is busy; sounds are dropped");
            return 0;
        }
        channel = have;
        Mix_AllocateChannels(std::min(MAX_CHANNELS, have * 2));
    }
    Mix_Volume(channel, MixVolume(volume));  // before it starts: no buffer plays at the old volume
    if (Mix_PlayChannel(channel, s.Chunk, loop ? -1 : 0) < 0) return 0;
    const uint64_t slot = static_cast<uint64_t>(channel) + 1;
    return (++g_generation[slot] << 8) | slot;
}

namespace {
/// The mixer channel a voice still owns, -1 for the stream, or -2 when the voice has lost its slot.
int ChannelOf(Voice voice) {
    const uint64_t slot = voice & 0xFF, generation = voice >> 8;
    if (slot == MUSIC_SLOT) return generation == g_musicGeneration ? -1 : -2;
    if (slot == 0 || slot > MAX_CHANNELS || g_generation[slot] != generation) return -2;
    return static_cast<int>(slot) - 1;
}
}  // namespace

void SdlAudioDevice::Stop(Voice voice) {
    const int ch = ChannelOf(voice);
    if (ch == -1)
        Mix_HaltMusic();
    else if (ch >= 0)
        Mix_HaltChannel(ch);
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch == -1)
        Mix_VolumeMusic(MixVolume(volume));
    else if (ch >= 0)
        Mix_Volume(ch, MixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const int ch = ChannelOf(voice);
    if (ch == -1) return Mix_PlayingMusic() != 0;
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace qv
