#pragma once
// A device that plays nothing and writes down what it was asked to play: headless runs and tests,
// and the silent fallback when no sound output opens at all.
#include "engine/audio/AudioDevice.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qv {

/// One request the recording device received, in order.
struct AudioEvent {
    enum class Kind { Play, Stop, Volume, Pause, Resume };
    Kind kind = Kind::Play;
    /// Clock time of the request in seconds (the engine's unscaled time unless a clock was given).
    double time = 0;
    /// Resource path of the clip (empty for Pause/Resume).
    std::string clip;
    /// Volume 0..1 the voice plays at after this request.
    float volume = 0;
    bool loop = false;
    Voice voice = 0;
};

/// Keeps time with a clock function: a one-shot voice plays for its clip's length, a loop until stopped.
class RecordingAudioDevice : public AudioDevice {
public:
    /// `now` returns seconds; empty means the current engine's unscaled time. With `keepLog` false the
    /// device only keeps time (the silent fallback).
    explicit RecordingAudioDevice(std::function<double()> now = {}, bool keepLog = true);

    std::string Name() const override { return _keepLog ? "recording" : "silent"; }
    std::unique_ptr<DeviceSound> Load(const std::string& file, const std::string& resourcePath) override;
    Voice Play(const DeviceSound& sound, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void SetPaused(bool paused) override;

    /// The newest events, oldest first. A long run keeps at most LogLimit() of them, so headless soak
    /// runs stay flat in memory; the oldest half goes when the log is full.
    const std::vector<AudioEvent>& Events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    static constexpr size_t DEFAULT_LOG_LIMIT = 65536;
    size_t LogLimit() const { return _logLimit; }
    void SetLogLimit(size_t limit) { _logLimit = limit < 2 ? 2 : limit; }
    /// Events dropped from the front of the log so far.
    size_t DroppedEvents() const { return _dropped; }
    /// Voices sounding now.
    size_t PlayingCount() const;

private:
    struct Playing {
        std::string clip;
        double start = 0, length = 0;
        float volume = 1;
        bool loop = false;
    };
    double Now() const;
    void Record(AudioEvent::Kind kind, Voice voice, const Playing* p);
    bool Sounding(const Playing& p) const;

    std::function<double()> _now;
    bool _keepLog;
    bool _paused = false;
    double _pausedAt = 0;
    Voice _nextVoice = 1;
    std::map<Voice, Playing> _voices;
    std::vector<AudioEvent> _events;
    size_t _logLimit = DEFAULT_LOG_LIMIT;
    size_t _dropped = 0;
};

}  // namespace qv
