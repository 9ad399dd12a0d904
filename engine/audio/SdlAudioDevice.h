#pragma once
// Sound through SDL's audio device and the engine's own mixer: short clips (Ogg Vorbis or WAV) are decoded
// once and mixed on voices, long ones (music) are streamed from the file on the audio thread, so neither
// loading nor playing holds up a frame. Only what the game plays is linked: libvorbisfile and SDL.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/VoiceMixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

struct SdlAudioOutput;

class SdlAudioDevice : public AudioDevice {
public:
    /// Clips at least this long (seconds) are streamed instead of decoded into memory; one streams at a time.
    static constexpr double STREAM_SECONDS = 8.0;
    static constexpr int FREQUENCY = 44100;

    /// Opens the sound output; when no sound card opens, SDL's "dummy" driver (silent, keeps time).
    /// Null when even that fails. Initialises SDL's audio subsystem for the device's lifetime.
    static std::unique_ptr<SdlAudioDevice> Open();
    /// Decodes a whole Ogg Vorbis or WAV file to interleaved stereo 16-bit samples at FREQUENCY; false
    /// (with the reason in `why`) when it cannot be read. Needs no open device.
    static bool Decode(const std::string& file, std::vector<int16_t>& samples, std::string& why);
    /// An Ogg Vorbis file as a stream decoded while it plays (what music plays from); null when unreadable.
    static std::unique_ptr<SampleSource> OpenStream(const std::string& file);
    /// True on a desktop Linux without a sound device or sound server (and no SDL_AUDIODRIVER chosen):
    /// Open then starts on the dummy driver without trying the real ones.
    static bool NoSoundOutput();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string Name() const override { return "sdl:" + _driver; }
    std::unique_ptr<DeviceSound> Load(const std::string& file, const std::string& resourcePath) override;
    Voice Play(const DeviceSound& sound, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void SetPaused(bool paused) override;

    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy" …).
    const std::string& Driver() const { return _driver; }

private:
    SdlAudioDevice(std::string driver, std::shared_ptr<SdlAudioOutput> output);
    std::string _driver;
    std::shared_ptr<SdlAudioOutput> _output;
};

}  // namespace qv
