#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace qv {
namespace {

constexpr int CHANNELS = VoiceMixer::CHANNELS;
using Samples = StereoSamples;

/// Converts interleaved audio of any sample format, rate and channel count to the device's format.
bool Convert(const void* in, size_t bytes, SDL_AudioFormat format, int rate, int channels, Samples& out) {
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                 CHANNELS, SdlAudioDevice::FREQUENCY);
    if (!stream) return false;
    bool ok =
        SDL_AudioStreamPut(stream, in, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        ok = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t))) >= 0;
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

constexpr int BIG_ENDIAN_SAMPLES = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

/// Reads up to `bytes` of 16-bit samples from an open Ogg Vorbis file; 0 at its end, negative on damage.
long ReadVorbis(OggVorbis_File& vf, char* to, int bytes) {
    int section = 0;
    return ov_read(&vf, to, bytes, BIG_ENDIAN_SAMPLES, 2, 1, &section);
}

bool DecodeVorbis(const std::string& file, Samples& out, std::string& why) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) {
        why = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    const int rate = info ? static_cast<int>(info->rate) : 0, channels = info ? info->channels : 0;
    // Mono or stereo at the mixer's rate (every baked sound) goes straight into `out`, sized once: no
    // decoded copy and no converter's copies beside it, which would be left as holes in the heap.
    const bool direct = rate == SdlAudioDevice::FREQUENCY && (channels == 1 || channels == CHANNELS);
    out.clear();
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    std::vector<char> raw;
    if (direct && frames > 0) out.reserve(static_cast<size_t>(frames) * CHANNELS);
    alignas(int16_t) char buffer[16384];
    long got = 0;
    while ((got = ReadVorbis(vf, buffer, sizeof buffer)) > 0) {
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        const size_t n = static_cast<size_t>(got) / sizeof(int16_t);
        if (!direct)
            raw.insert(raw.end(), buffer, buffer + got);
        else if (channels == CHANNELS)
            out.insert(out.end(), samples, samples + n);
        else
            for (size_t i = 0; i < n; ++i) out.insert(out.end(), 2, samples[i]);
    }
    ov_clear(&vf);
    if (got < 0 || rate <= 0 || channels <= 0) {
        why = "damaged Ogg Vorbis data";
        return false;
    }
    if (!direct && !Convert(raw.data(), raw.size(), AUDIO_S16SYS, rate, channels, out)) {
        why = SDL_GetError();
        return false;
    }
    return true;
}

bool DecodeWav(const std::string& file, Samples& out, std::string& why) {
    SDL_AudioSpec layout{};  // the file's own sample format, rate and channels
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &layout, &data, &length)) {
        why = SDL_GetError();
        return false;
    }
    const bool ok = Convert(data, length, layout.format, layout.freq, layout.channels, out);
    SDL_FreeWAV(data);
    if (!ok) why = SDL_GetError();
    return ok;
}

/// An Ogg Vorbis file decoded as it plays, on the audio thread.
class VorbisStream : public SampleSource {
public:
    static std::unique_ptr<VorbisStream> Open(const std::string& file) {
        std::unique_ptr<VorbisStream> s(new VorbisStream());
        if (ov_fopen(file.c_str(), &s->_file) != 0) return nullptr;
        s->_open = true;
        const vorbis_info* info = ov_info(&s->_file, -1);
        if (!info) return nullptr;
        s->_convert =
            SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                               AUDIO_S16SYS, CHANNELS, SdlAudioDevice::FREQUENCY);
        return s->_convert ? std::move(s) : nullptr;
    }
    ~VorbisStream() override {
        if (_open) ov_clear(&_file);
        if (_convert) SDL_FreeAudioStream(_convert);
    }
    VorbisStream(const VorbisStream&) = delete;  // the decoder's state points into itself
    VorbisStream& operator=(const VorbisStream&) = delete;

    size_t Pull(int16_t* out, size_t count) override {
        size_t done = 0;
        char buffer[4096];
        while (done < count) {
            if (SDL_AudioStreamAvailable(_convert) > 0) {
                const int got = SDL_AudioStreamGet(_convert, out + done,
                                                   static_cast<int>((count - done) * sizeof(int16_t)));
                if (got <= 0) break;
                done += static_cast<size_t>(got) / sizeof(int16_t);
            } else if (_ended) {
                break;
            } else if (const long got = ReadVorbis(_file, buffer, sizeof buffer); got > 0) {
                SDL_AudioStreamPut(_convert, buffer, static_cast<int>(got));
            } else {
                SDL_AudioStreamFlush(_convert);  // the end (or damage): what is converted still plays
                _ended = true;
            }
        }
        return done;
    }
    bool Rewind() override {
        if (ov_pcm_seek(&_file, 0) != 0) return false;
        _ended = false;
        return true;
    }

private:
    VorbisStream() = default;
    OggVorbis_File _file{};
    bool _open = false, _ended = false;
    SDL_AudioStream* _convert = nullptr;
};

/// Samples in memory played as the stream (a long WAV).
class MemoryStream : public SampleSource {
public:
    explicit MemoryStream(const Samples& samples) : _samples(samples) {}
    size_t Pull(int16_t* out, size_t count) override {
        const size_t n = std::min(count, _samples.size() - _at);
        std::copy_n(_samples.data() + _at, n, out);
        _at += n;
        return n;
    }
    bool Rewind() override {
        _at = 0;
        return true;
    }

private:
    const Samples& _samples;
    size_t _at = 0;
};

}  // namespace

/// The open SDL device and its mixer, shared with the sounds: a sound that goes ends its voices first.
struct SdlAudioOutput {
    SDL_AudioDeviceID device = 0;
    VoiceMixer mixer{SdlAudioDevice::FREQUENCY};
};

namespace {

/// Holds the audio thread off the mixer while the main thread changes it.
class Lock {
public:
    explicit Lock(const SdlAudioOutput& out) : _device(out.device) { SDL_LockAudioDevice(_device); }
    ~Lock() { SDL_UnlockAudioDevice(_device); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID _device;
};

void MixInto(void* output, Uint8* stream, int bytes) {
    static_cast<SdlAudioOutput*>(output)->mixer.Mix(
        reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (sizeof(int16_t) * CHANNELS));
}

class SdlSound : public DeviceSound {
public:
    SdlSound(std::shared_ptr<SdlAudioOutput> output, Samples samples, std::string streamFile, bool music,
             double length)
        : Data(std::move(samples)),
          StreamFile(std::move(streamFile)),
          IsMusic(music),
          _output(std::move(output)),
          _length(length) {}
    ~SdlSound() override {
        Lock lock(*_output);
        _output->mixer.Forget(&Data, this);
    }
    double Length() const override { return _length; }
    const Samples Data;            // the decoded sound (empty for a streamed one)
    const std::string StreamFile;  // streamed from this Ogg Vorbis file when not empty
    const bool IsMusic;            // plays as the one stream

private:
    std::shared_ptr<SdlAudioOutput> _output;
    double _length;
};

std::shared_ptr<SdlAudioOutput> TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto output = std::make_shared<SdlAudioOutput>();
    SDL_AudioSpec want{}, have{};
    want.freq = SdlAudioDevice::FREQUENCY;
    want.format = AUDIO_S16SYS;
    want.channels = CHANNELS;
    want.samples = 1024;
    want.callback = MixInto;
    want.userdata = output.get();
    // No changes allowed: SDL converts to whatever the card takes; the mix stays 44.1 kHz stereo 16-bit.
    output->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output->device != 0) return output;
    Log::Info(std::string("audio: cannot open the sound output: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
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
    std::shared_ptr<SdlAudioOutput> output = TryOpen();
    if (!output) {
        // No sound card (or none that opens): the dummy driver keeps the mixer, and so the game, running.
        // Override priority, or an SDL_AUDIODRIVER naming the failed driver would win over the hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!silent) output = TryOpen();
        if (!output) {
            Log::Info(std::string("audio: not even the dummy driver opens: ") + SDL_GetError());
            return nullptr;
        }
        Log::Info("audio: no sound output; playing silently on the dummy driver");
    } else if (silent) {
        Log::Info("audio: no sound device on this machine; playing silently on the dummy driver");
    }
    SDL_PauseAudioDevice(output->device, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(driver ? driver : "unknown", std::move(output)));
}

SdlAudioDevice::SdlAudioDevice(std::string driver, std::shared_ptr<SdlAudioOutput> output)
    : _driver(std::move(driver)), _output(std::move(output)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // The audio thread stops here; sounds still about can still end their (silent) voices.
    SDL_CloseAudioDevice(_output->device);
    _output->device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Decode(const std::string& file, std::vector<int16_t>& samples, std::string& why) {
    std::string vorbisWhy;
    if (DecodeVorbis(file, samples, vorbisWhy)) return true;
    if (DecodeWav(file, samples, why)) return true;
    why = vorbisWhy + "; " + why;
    return false;
}

std::unique_ptr<SampleSource> SdlAudioDevice::OpenStream(const std::string& file) {
    return VorbisStream::Open(file);
}

std::unique_ptr<DeviceSound> SdlAudioDevice::Load(const std::string& file, const std::string& resourcePath) {
    auto info = AudioFileInfo::Probe(file);
    const bool music = info && info->Seconds >= STREAM_SECONDS;
    if (music) {
        // Opening a stream reads only the headers; decoding happens on the audio thread while it plays.
        OggVorbis_File vf;
        if (ov_fopen(file.c_str(), &vf) == 0) {
            const double length = ov_time_total(&vf, -1);
            ov_clear(&vf);
            return std::make_unique<SdlSound>(_output, Samples{}, file, true,
                                              length > 0 ? length : info->Seconds);
        }
    }
    Samples samples;
    std::string why;
    if (Decode(file, samples, why)) {
        const double length = static_cast<double>(samples.size() / CHANNELS) / FREQUENCY;
        return std::make_unique<SdlSound>(_output, std::move(samples), std::string(), music, length);
    }
    Log::Info("audio: cannot read " + resourcePath + " (" + file + "): " + why);
    return nullptr;
}

Voice SdlAudioDevice::Play(const DeviceSound& sound, float volume, bool loop) {
    const auto& s = static_cast<const SdlSound&>(sound);
    const int level = VoiceMixer::MixVolume(volume);
    if (s.IsMusic) {
        // One stream at a time: a new one replaces the one playing. The file opens outside the lock.
        std::unique_ptr<SampleSource> source;
        if (!s.StreamFile.empty())
            source = OpenStream(s.StreamFile);
        else
            source = std::make_unique<MemoryStream>(s.Data);
        if (!source) return 0;
        Lock lock(*_output);
        return _output->mixer.PlayMusic(std::move(source), level, loop, &s);
    }
    Voice v = 0;
    {
        Lock lock(*_output);
        v = _output->mixer.Play(s.Data, level, loop);
    }
    if (v == 0) Log::Once("audio-channels", "audio: every mixer voice is busy; sounds are dropped");
    return v;
}

void SdlAudioDevice::Stop(Voice voice) {
    Lock lock(*_output);
    _output->mixer.Stop(voice);
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    Lock lock(*_output);
    _output->mixer.SetVolume(voice, VoiceMixer::MixVolume(volume));
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    Lock lock(*_output);
    return _output->mixer.IsPlaying(voice);
}

void SdlAudioDevice::SetPaused(bool paused) {
    Lock lock(*_output);
    _output->mixer.SetPaused(paused);
}

}  // namespace qv
