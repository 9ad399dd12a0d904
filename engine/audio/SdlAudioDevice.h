#pragma once
// Sound through SDL2_mixer: short clips are decoded once and mixed on channels, long ones (music) are
// streamed from the file by the mixer's own thread, so neither loading nor playing holds up a frame.
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace qv {

class SdlAudioDevice : public AudioDevice {
public:
    /// Clips at least this long (seconds) are streamed instead of decoded into memory; one streams at a time.
    static constexpr double STREAM_SECONDS = 8.0;
    static constexpr int FREQUENCY = 44100;

    /// Opens the sound output; when no sound card opens, SDL's "dummy" driver (silent, keeps time).
    /// Null when even that fails. Initialises SDL's audio subsystem for the device's lifetime.
    static std::unique_ptr<SdlAudioDevice> Open();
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
    explicit SdlAudioDevice(std::string driver) : _driver(std::move(driver)) {}
    std::string _driver;
};

}  // namespace qv
