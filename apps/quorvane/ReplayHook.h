#pragma once
// The command line's --record-input and --replay, applied where the platform's input frame reaches the game.
#include "CommandLine.h"

#include "game/app/Replay.h"

#include <memory>

namespace qv {

struct GameAppConfig;

class ReplayHook {
public:
    ReplayHook() = default;
    /// A run that ends by an error (Finish never called) still leaves its recording, marked cut short.
    ~ReplayHook();
    ReplayHook(const ReplayHook&) = delete;
    ReplayHook& operator=(const ReplayHook&) = delete;

    /// Opens the recording to play, or gets ready to record. False, with one error line printed, when the
    /// recording cannot be played.
    bool Open(const CommandLine& cl, bool headless);
    /// A replay's window opens at the recorded screen size; otherwise the sizes are left alone.
    void WindowSize(int& width, int& height) const;
    /// Before the app is made (with seed, data folder and screen set): a replay brings its seed, screen,
    /// starting record and clock; a recording takes the starting record from the store and sets the clock.
    void Configure(GameAppConfig& cfg);
    /// One frame's input and frame time: recorded, or replaced by the recorded ones. False when the run
    /// ends here (the recording is played out, or the player quit the replay).
    bool Pass(InputFrame& in, float& dt);
    /// After the last frame, with the app still alive: writes the recording, or checks that the replay ended
    /// where the recording did. Returns the exit code (0 when all is well) and prints any problem.
    int Finish();
    bool Replaying() const { return _player != nullptr; }

private:
    const CommandLine* _cl = nullptr;
    bool _headless = true;
    std::unique_ptr<InputRecorder> _recorder;
    std::unique_ptr<InputPlayer> _player;
    bool _stoppedEarly = false;
    bool _finished = false;
};

}  // namespace qv
