#pragma once
// A built-in player for headless runs, balance work and soak tests: an input source like a scripted
// pointer. In the menu it buys an affordable upgrade now and then and presses the start prompt; in play
// it keeps the cannon under the most dangerous ball (or the boss) while stepping aside from balls and
// bombs about to land on it;
// in the end-of-run dialogs it presses continue.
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
    /// Seconds ahead the dodge looks for balls reaching the cannon.
    static constexpr float LOOKAHEAD = 0.7f;
    /// Positions tried across the field each frame.
    static constexpr int CANDIDATES = 49;

    /// Fills this frame's pointer from the game state as it stands before the frame (keeps keys and
    /// screen size already in `in`).
    void Drive(InputFrame& in);

    /// Runs started and presses made, for the closing figures of a balance run.
    int RunsStarted() const { return _runsStarted; }

    /// The x the cannon should go to: under the lowest ball on the field, unless a ball is about to land
    /// on that spot. Exposed for tests.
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
