#pragma once
// A built-in player for headless runs, balance work and soak tests: an input source like a scripted
// pointer. In the menu it buys an affordable upgrade now and then and presses the start prompt; in play
// it shoots the ball that dies soonest (or the boss), standing only where nothing lands on the cannon soon
// and never passing under a ball or bomb on its way, and picks up coins where that is safe, also in the
// wait after a cleared level; in the end-of-run dialogs it presses continue.
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace qv {

class Ball;
class Button;
class Canon;
class FrameGame;
class PlayController;

class Autoplayer {
public:
    /// Seconds ahead the player looks for balls and bombs reaching the cannon.
    static constexpr float LOOKAHEAD = 1.2f;
    /// Positions tried across the field each frame (besides the aim and where the cannon is).
    static constexpr int CANDIDATES = 41;

    /// Fills this frame's pointer from the game state as it stands before the frame (keeps keys and
    /// screen size already in `in`).
    void Drive(InputFrame& in);

    /// Runs started and presses made, for the closing figures of a balance run.
    int RunsStarted() const { return _runsStarted; }

    /// The x the cannon should go to this frame (world units). Exposed for tests.
    static float ChooseTargetX(const FrameGame& field, const Canon& canon, float currentX);

private:
    enum class Phase { Idle, Press, Release };
    bool Click(InputFrame& in, Button* button);
    void Hold(InputFrame& in, Vec2 screen);

    Phase _click = Phase::Idle;
    Vec2 _clickAt{};
    int _cooldown = 0;
    bool _holding = false;
    int _runsStarted = 0;
    bool _buySpeedNext = true;
};

}  // namespace qv
