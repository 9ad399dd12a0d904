#pragma once
// Recording and replaying a run where the platform's input frame meets the game: the run loop hands every
// frame's input and frame time to the recorder (or takes them from the player) just before the game sees
// them, so the same hook fits any loop that produces input frames.
//
// What makes a replay reproduce the run: the seed, the screen the app was created with, the record that was
// stored before the run, and the run's clock. The clock is the local time when the run started plus the
// frame times so far, in the recorded run and in its replay alike, so date-dependent dialogs (daily reward,
// idle earnings) come out the same whenever and however fast the replay runs.
#include "engine/platform/Clock.h"
#include "engine/platform/InputRecording.h"

#include <memory>
#include <string>

namespace qv {

class PreferenceStore;
struct GameAppConfig;

/// Records a run. Create it before the app (it reads the starting record from the store the app will use).
class InputRecorder {
public:
    /// `store` is the store the run will load its record from; `startTicks` the local time now.
    InputRecorder(std::string path, std::string buildId, bool headless, const PreferenceStore& store,
                  int64_t startTicks);
    /// Gives the app the run's clock and records the seed and screen size it is created with. Call before
    /// making the app.
    void Configure(GameAppConfig& cfg);
    /// Records one frame's input and frame time, just before the game gets them.
    void Add(const InputFrame& in, float dt);
    /// Writes the file with the game's state hash after the last frame. False (and `error`) on failure.
    bool Finish(uint64_t finalHash, std::string& error);
    /// Writes the frames so far when the run ends by an error, so the run that failed can be replayed.
    bool Abandon(std::string& error);
    size_t Frames() const { return _rec.frames.size(); }

private:
    std::string _path;
    InputRecording _rec;
    TestClock _clock;
};

/// Plays a recording back: the app is set up as the recorded run started, and each frame's input and frame
/// time come from the file.
class InputPlayer {
public:
    /// Loads `path`. `buildId` empty: accept a recording of any build (it may then end elsewhere).
    /// Null with `error` set to one line naming the file and the reason when it cannot be played.
    static std::unique_ptr<InputPlayer> Open(const std::string& path, const std::string& buildId,
                                             std::string& error);
    /// Seed, screen size, a memory store holding the starting record (the player's own data is never
    /// touched) and the run's clock. Call before making the app.
    void Configure(GameAppConfig& cfg);
    /// Replaces `in` and `dt` with the next recorded frame; false when every frame has been played.
    bool Next(InputFrame& in, float& dt);
    bool AllPlayed() const { return _next == _rec.frames.size(); }
    size_t Frames() const { return _rec.frames.size(); }
    const InputRecording& Recording() const { return _rec; }

private:
    explicit InputPlayer(InputRecording rec);
    InputRecording _rec;
    size_t _next = 0;
    TestClock _clock;
};

}  // namespace qv
