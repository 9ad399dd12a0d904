#pragma once
// The input of one frame, as the platform hands it to the game (never raw SDL events).
#include "engine/core/Math.h"

namespace qv {

/// Keys (and controller buttons mapped onto them) as presses: set in the frame a key went down, never
/// while it is held. Escape is also a phone's back key and a controller's B, P a controller's Start,
/// Enter also a controller's A; the arrows include A/D/W/S and a controller's D-pad.
enum class Key { Escape, F11, M, Space, P, Enter, Left, Right, Up, Down, Count };

/// One frame of input. Screen coordinates are pixels with the origin at the lower-left corner.
struct InputFrame {
    bool pointerHeld = false;
    Vec2 pointerPosition{};
    bool keysDown[static_cast<int>(Key::Count)] = {};
    bool quit = false;
    bool focusLost = false;                 // the app goes to the background
    bool focusGained = false;               // the app comes back
    int screenWidth = 0, screenHeight = 0;  // 0: unchanged
    /// Held steering, -1 (full left) to 1 (full right): Left/A and Right/D, a controller's D-pad or stick.
    float moveAxis = 0;
    /// A fire control is held: a steering key, Up/W, or a controller's steering or A button.
    bool fireHeld = false;
};

/// Static access to the current engine's input, as the game reads it.
struct Input {
    /// The primary pointer (first finger or left mouse button) is down.
    static bool PointerHeld();
    /// Went down this frame / went up this frame.
    static bool PointerDown();
    static bool PointerUp();
    /// Screen position in pixels, origin lower-left.
    static Vec2 PointerPosition();
    static bool KeyDown(Key key);
    /// Held steering, -1..1 (keys or a controller).
    static float MoveAxis();
    /// Fire held on the keyboard or a controller (the pointer is separate).
    static bool FireHeld();
    /// Set by the UI when it takes the pointer this frame.
    static bool PointerOverUI();
};

/// Static access to the screen's size in pixels and the app's frame-rate and sleep requests.
struct Screen {
    static int width();
    static int height();
    static void SetNeverSleep(bool never);
    static bool NeverSleep();
};

struct Application {
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    /// Asks the run loop to quit after this frame (as if the window was closed).
    static void Quit();
};

}  // namespace qv
