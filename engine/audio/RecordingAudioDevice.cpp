/*
 * Imitates playback by comparing clock times, with no thread or timer. Play stores a start time
 * and a length per voice, and Sounding works out from them whether the voice is still going. An
 * ended one-shot stays in the table until a later Play or Stop removes it, so being in the table
 * does not mean being audible. Requests that change something are logged through Record.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Engine.h"

namespace qv {
namespace {

class RecordedSound : public DeviceSound {
public:
    RecordedSound(std::string path, double length) : Path(std::move(path)), _length(length) {}
    double Length() const override { return _length; }
    const std::string Path;

private:
    double _length;
};

}  // namespace

RecordingAudioDevice::RecordingAudioDevice(std::function<double()> now, bool keepLog)
    : _now(std::move(now)), _keepLog(keepLog) {}

double RecordingAudioDevice::Now() const {
    // With neither a clock nor an engine, time stands still at 0.
    if (_now) return _now();
    Engine* e = Engine::CurrentOrNull();
    return e ? e->UnscaledTime() : 0.0;
}

std::unique_ptr<DeviceSound> RecordingAudioDevice::Load(const std::string& file,
                                                        const std::string& resourcePath) {
    auto info = AudioFileInfo::Probe(file);
    if (!info) return nullptr;
    return std::make_unique<RecordedSound>(resourcePath, info->Seconds);
}

bool RecordingAudioDevice::Sounding(const Playing& p) const {
    // The end is exclusive: a 2 s one-shot started at 10 is over at 12. The clock runs on during a
    // pause, hence the separate test for it.
    return p.loop || _paused || Now() < p.start + p.length;
}

void RecordingAudioDevice::Record(AudioEvent::Kind kind, Voice voice, const Playing* p) {
    if (!_keepLog) return;
    AudioEvent e;
    e.kind = kind;
    e.time = Now();
    e.voice = voice;
    if (p) {
        e.clip = p->clip;
        e.volume = p->volume;
        e.loop = p->loop;
    }
    // Dropping half at once makes the costly shift rare: at 65536 events 32768 go, and as many new
    // ones fit before the next drop.
    if (_events.size() >= _logLimit) {
        const size_t drop = _events.size() / 2;
        _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(drop));
        _dropped += drop;
    }
    _events.push_back(std::move(e));
}

Voice RecordingAudioDevice::Play(const DeviceSound& sound, float volume, bool loop) {
    // Ended one-shots are forgotten here so the table stays as small as what is sounding.
    for (auto it = _voices.begin(); it != _voices.end();)
        it = Sounding(it->second) ? std::next(it) : _voices.erase(it);
    // The cast is unchecked, so the sound must come from this class's Load.
    const auto& rec = static_cast<const RecordedSound&>(sound);
    // Numbers count up from 1, so a handle kept after its voice ended does not reach a newer one.
    const Voice voice = _nextVoice++;
    Playing& p = _voices[voice];
    p.clip = rec.Path;
    p.start = Now();
    p.length = rec.Length();
    p.volume = volume;
    p.loop = loop;
    Record(AudioEvent::Kind::Play, voice, &p);
    return voice;
}

void RecordingAudioDevice::Stop(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    // A one-shot that already ran out is removed without a Stop event.
    if (Sounding(it->second)) Record(AudioEvent::Kind::Stop, voice, &it->second);
    _voices.erase(it);
}

void RecordingAudioDevice::SetVolume(Voice voice, float volume) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !Sounding(it->second) || it->second.volume == volume) return;
    it->second.volume = volume;
    Record(AudioEvent::Kind::Volume, voice, &it->second);
}

bool RecordingAudioDevice::IsPlaying(Voice voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && Sounding(it->second);
}

void RecordingAudioDevice::SetPaused(bool paused) {
    // A repeated pause would otherwise overwrite _pausedAt, and a repeated resume would shift the
    // voices twice.
    if (paused == _paused) return;
    // While held, voices keep their place: a one-shot's remaining time starts again on resume.
    const double now = Now();
    // A 3 s one-shot started at 10, paused at 11 and resumed at 15 gets start 14, so it ends at 17
    // with its 2 s played out.
    if (paused)
        _pausedAt = now;
    else
        for (auto& [v, p] : _voices) p.start += now - _pausedAt;
    _paused = paused;
    Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, 0, nullptr);
}

size_t RecordingAudioDevice::PlayingCount() const {
    size_t n = 0;
    for (auto& [v, p] : _voices) n += Sounding(p);
    return n;
}

}  // namespace qv
