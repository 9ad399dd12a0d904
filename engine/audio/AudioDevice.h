#pragma once
// The sound output behind AudioSource: SDL audio and the engine's mixer for real runs, a recording device for
// headless runs.
#include <cstdint>
#include <memory>
#include <string>

namespace qv {

/// Sound data a device has prepared for playing. Made by AudioDevice::Load, owned by the AudioClip.
class DeviceSound {
public:
    virtual ~DeviceSound() = default;
    /// Length in seconds.
    virtual double Length() const = 0;
};

/// One playing sound; 0 is no sound. A voice that has ended stays ended (ids are never reused).
using Voice = uint64_t;

/// Plays prepared sounds on voices. Every call returns at once: nothing here waits for the sound card.
/// Main thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Short name for the developer log ("sdl:pulseaudio", "recording" …).
    virtual std::string Name() const = 0;
    /// Prepares the sound file `file`; `resourcePath` names it in logs. Null when it cannot be read.
    virtual std::unique_ptr<DeviceSound> Load(const std::string& file, const std::string& resourcePath) = 0;
    /// Starts `sound` at volume 0..1, looping or once. Returns 0 when no voice is free (the sound is
    /// dropped).
    virtual Voice Play(const DeviceSound& sound, float volume, bool loop) = 0;
    /// Ends a voice; an ended or unknown voice is ignored.
    virtual void Stop(Voice voice) = 0;
    /// Changes the volume (0..1) of a playing voice.
    virtual void SetVolume(Voice voice, float volume) = 0;
    /// True while the voice sounds (a looping voice until stopped).
    virtual bool IsPlaying(Voice voice) const = 0;
    /// Holds (true) or resumes (false) every voice, e.g. while the app is in the background.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace qv
