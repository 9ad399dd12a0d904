/*
 * Implements both ends of a replay around one InputRecording: the recorder fills it frame by frame
 * and saves it, the player loads it and hands the frames back in order. Each puts a pointer to its
 * own clock into the app's configuration, so it must outlive the app's use of that clock.
 */
#include "game/app/Replay.h"

#include "engine/platform/MemoryPreferenceStore.h"
#include "game/app/GameApp.h"
#include "game/core/Preference.h"

namespace qv {

InputRecorder::InputRecorder(std::string path, std::string buildId, bool headless,
                             const PreferenceStore& store, int64_t startTicks)
    : _path(std::move(path)), _clock(startTicks) {
    _rec.buildId = std::move(buildId);
    _rec.headless = headless;
    _rec.clockStartTicks = startTicks;
    // The text as stored, readable or not: a replay must meet the same record (or the same damage).
    if (store.HasKey(Preference::DATA)) _rec.startRecord = store.GetString(Preference::DATA);
}

void InputRecorder::Configure(GameAppConfig& cfg) {
    _rec.seed = cfg.seed;
    _rec.screenWidth = cfg.screenWidth;
    _rec.screenHeight = cfg.screenHeight;
    cfg.clock = &_clock;
}

void InputRecorder::Add(const InputFrame& in, float dt) {
    _rec.frames.push_back({in, dt});
    _clock.Advance(dt);
}

bool InputRecorder::Finish(uint64_t finalHash, std::string& error) {
    _rec.finalHash = finalHash;
    return SaveRecording(_path, _rec, error);
}

bool InputRecorder::Abandon(std::string& error) {
    // No final hash is set on this path; the mark tells a reader that the run stopped early.
    _rec.cutShort = true;
    return SaveRecording(_path, _rec, error);
}

std::unique_ptr<InputPlayer> InputPlayer::Open(const std::string& path, const std::string& buildId,
                                               std::string& error) {
    std::string reason;
    auto rec = LoadRecording(path, buildId, reason);
    if (!rec) {
        error = path + ": " + reason;
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<InputPlayer>(new InputPlayer(std::move(*rec)));
}

// Members are initialised in declaration order, so _rec is already filled when _clock reads its
// start ticks.
InputPlayer::InputPlayer(InputRecording rec) : _rec(std::move(rec)), _clock(_rec.clockStartTicks) {}

void InputPlayer::Configure(GameAppConfig& cfg) {
    cfg.seed = _rec.seed;
    cfg.screenWidth = _rec.screenWidth;
    cfg.screenHeight = _rec.screenHeight;
    std::map<std::string, std::string> values;
    // Without a recorded text the key stays absent, just as the recorded run found it; an empty
    // string would be a different start.
    if (_rec.startRecord) values[Preference::DATA] = *_rec.startRecord;
    cfg.store = std::make_shared<MemoryPreferenceStore>(std::move(values));
    cfg.clock = &_clock;
}

bool InputPlayer::Next(InputFrame& in, float& dt) {
    // At the end in and dt keep the caller's values.
    if (_next >= _rec.frames.size()) return false;
    const RecordedFrame& f = _rec.frames[_next++];
    in = f.input;
    dt = f.dt;
    // Advances before the game gets the frame, as Add does. With frame times of 0.5 and 0.25 the
    // game sees the start plus 0.5, then plus 0.75.
    _clock.Advance(dt);
    return true;
}

}  // namespace qv
