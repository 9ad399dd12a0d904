#pragma once
// The one pause of a run. The window losing focus or being minimised (a hidden browser tab arrives as the
// same signal), Esc or P, or a controller's Start freeze the whole frame while a run is in play and show a
// "Paused" overlay; focus coming back (after a focus pause), a click or tap, or Esc, P, Enter or Space
// carry on. The input that paused or resumed is kept from the game, so the click that resumes neither
// presses a button nor drags the cannon, and the pointer stays masked until it is let go.
#include "engine/core/Input.h"
#include "engine/core/Object.h"

namespace qv {

class Engine;
class GameObject;

class RunPause {
public:
    /// Title and hint of the overlay.
    static constexpr const char* TITLE = "Paused";
    static constexpr const char* HINT = "Click, tap or press Esc to play on";
    /// Drawn above the dialogs.
    static constexpr int SORTING_ORDER = 200;

    /// Reads one frame's input before the engine sees it; pauses or resumes the engine and returns the
    /// input the game should get.
    InputFrame Filter(const InputFrame& input, Engine& engine);
    bool Paused() const { return _paused; }

private:
    static bool InRun();
    static bool DialogOpen();
    void Enter(Engine& engine, bool byFocus);
    void Leave(Engine& engine);

    bool _paused = false;
    bool _byFocus = false;      // resumes when the focus comes back
    bool _maskPointer = false;  // the pointer that resumed is still down
    bool _rawHeld = false;      // the pointer as the platform last gave it
    Ref<GameObject> _overlay;
};

}  // namespace qv
