/*
 * Turns SDL's event queue into one InputFrame per Pump call, backed by a real window. Events
 * update state that outlives the frame (pointer, held keys, open controllers, background flag),
 * and once the queue is drained Pump copies the pointer and steering from it; key and button
 * presses go straight into the frame as one-frame flags. UpdateSize fits the viewport and the
 * pixel ratios, which the pointer conversions then need to turn mouse and finger positions into
 * game coordinates. The constructor measures the window once, and controllers start on the second
 * Pump.
 */
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace qv {
namespace {

/// A real window. Mouse and touch become one pointer: touch's synthetic mouse events are switched off and
/// fingers are handled directly, so a tap is never counted twice.
class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(const WindowConfig& cfg) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // The opposite direction: a mouse click must not arrive as a finger as well, or it would
        // press the pointer twice.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Keeps the display awake during play. SDL reads this hint while starting video, so it has
        // to be set before SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   cfg.width, cfg.height, flags);
        if (!_window) throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(_window, 90, 160);
        _fullscreen = cfg.fullscreen;
        // Needs the window to exist; it makes Width and Height valid before the first Pump.
        UpdateSize();
    }
    ~SdlPlatform() override {
        // Teardown runs in reverse: pads close before the controller subsystem quits, and the
        // window goes before video does.
        for (auto& [id, pad] : _pads) SDL_GameControllerClose(pad);
        if (_window) SDL_DestroyWindow(_window);
        if (_padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    InputFrame Pump() override {
        InputFrame in;
        // Controllers (steering, buttons, rumble) are optional and their subsystem takes a few ms to start:
        // it starts once the first frame is on screen. Pads already plugged in then arrive as added.
        if (!_first && !_padsTried) {
            // Set before the attempt, so a failed start is logged once and not retried every
            // frame.
            _padsTried = true;
            _padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
            if (!_padsStarted) Log::Info(std::string("no game-controller support: ") + SDL_GetError());
        }
        SDL_Event ev;
        bool sizeChanged = false;
        // A press and release inside one frame (a quick tap or click) must still reach the game as one
        // frame held: the release waits for the next frame.
        if (_releaseNextFrame) {
            // Runs before polling, so a new press in this frame can set _held again. A tap whose
            // down and up both arrive in frame 1 reads as held in frame 1 and released in frame 2.
            _held = false;
            _releaseNextFrame = false;
        }
        bool pressedThisFrame = false;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    in.quit = true;
                    break;
                case SDL_WINDOWEVENT:
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                            // Minimizing can bring both a focus loss and a minimize event; the
                            // flag lets the first one report focusLost and silences the second.
                            if (!_background) {
                                _background = true;
                                in.focusLost = true;
                            }
                            _held = false;
                            // -1 means no finger owns the pointer. If the old id stayed after a
                            // missed finger-up, the _finger < 0 test would refuse every later
                            // touch.
                            _finger = -1;
                            _heldKeys.clear();  // their releases go to another window
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED:
                            if (_background) {
                                _background = false;
                                in.focusGained = true;
                            }
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            // Just noted here; the window is measured once after the loop, however
                            // many resize events a drag queues up.
                            sizeChanged = true;
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                        _held = true;
                        pressedThisFrame = true;
                        // A second press cancels the release still pending from the first: down,
                        // up, down in one frame ends held and stays held in the next.
                        _releaseNextFrame = false;
                        SetFromWindow(ev.button.x, ev.button.y);
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                        if (pressedThisFrame)
                            _releaseNextFrame = true;
                        else
                            _held = false;
                        SetFromWindow(ev.button.x, ev.button.y);
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Motion moves the position whether or not the button is down, so the game
                    // also sees a hovering mouse.
                    if (ev.motion.which != SDL_TOUCH_MOUSEID) SetFromWindow(ev.motion.x, ev.motion.y);
                    break;
                case SDL_FINGERDOWN:
                    // The first finger down owns the pointer until it lifts; further fingers are
                    // ignored, so they cannot make the position jump.
                    if (_finger < 0) {
                        _finger = ev.tfinger.fingerId;
                        _held = true;
                        pressedThisFrame = true;
                        _releaseNextFrame = false;
                        SetFromFinger(ev.tfinger.x, ev.tfinger.y);
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (ev.tfinger.fingerId == _finger) SetFromFinger(ev.tfinger.x, ev.tfinger.y);
                    break;
                case SDL_FINGERUP:
                    if (ev.tfinger.fingerId == _finger) {
                        _finger = -1;
                        if (pressedThisFrame)
                            _releaseNextFrame = true;
                        else
                            _held = false;
                        SetFromFinger(ev.tfinger.x, ev.tfinger.y);
                    }
                    break;
                case SDL_KEYDOWN:
                    _heldKeys.insert(ev.key.keysym.scancode);
                    // Auto-repeat is left out of keysDown, so holding a key counts as one press.
                    // The set above takes the repeated insert without change.
                    if (!ev.key.repeat) PressKey(in, ev.key.keysym);
                    break;
                case SDL_KEYUP:
                    _heldKeys.erase(ev.key.keysym.scancode);
                    break;
                case SDL_CONTROLLERDEVICEADDED:
                    // For an added device `which` is a device index; for a removed one it is the
                    // instance id. That is why the two handlers take different types.
                    OpenController(ev.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    CloseController(ev.cdevice.which);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                    PressButton(in, ev.cbutton.button);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    // Shares _background with the window's focus events, so if both kinds arrive
                    // for one switch, the game still hears one change.
                    if (!_background) {
                        _background = true;
                        in.focusLost = true;
                    }
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    if (_background) {
                        _background = false;
                        in.focusGained = true;
                    }
                    break;
                case SDL_APP_TERMINATING:
                    in.quit = true;
                    break;
                default:
                    break;
            }
        }
        // Besides a resize, the first frame and a changed aspect lock also refit the viewport. On
        // other frames the screen size fields keep InputFrame's defaults.
        if (sizeChanged || _first || _lock != CurrentLockedAspect()) {
            UpdateSize();
            in.screenWidth = _w;
            in.screenHeight = _h;
            // From the next Pump on, this also lets the controller subsystem start.
            _first = false;
        }
        in.pointerHeld = _held;
        in.pointerPosition = _pos;
        // Skipped in the background, where moveAxis and fireHeld keep InputFrame's defaults.
        if (!_background) ReadSteering(in);
        in.quit = in.quit || QuitSignalled();
        return in;
    }

    int Width() const override { return _w; }
    int Height() const override { return _h; }
    SDL_Window* Window() const override { return _window; }
    // SDL's tick count is in whole milliseconds, so two calls within the same millisecond return
    // the same time.
    double Seconds() const override { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }
    void SetFullscreen(bool on) override {
        // The flag follows a successful switch alone, so after a failure Fullscreen still tells
        // the mode the window is in.
        if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            _fullscreen = on;
        else
            Log::Info(std::string("fullscreen switch failed: ") + SDL_GetError());
    }
    bool Fullscreen() const override { return _fullscreen; }

private:
    static void Press(InputFrame& in, Key key) { in.keysDown[static_cast<int>(key)] = true; }

    // The table's length is deduced from the array. Several codes may map to one key, and a code
    // that is not in the table leaves the frame unchanged.
    template <class Code, size_t N>
    static void PressMapped(InputFrame& in, Code code, const std::pair<Code, Key> (&map)[N]) {
        for (const auto& [from, key] : map)
            if (from == code) Press(in, key);
    }

    // Keys by scancode where their place matters (A/D/W/S steer on any layout), by symbol where their
    // letter does (M, P).
    static void PressKey(InputFrame& in, const SDL_Keysym& k) {
        static constexpr std::pair<SDL_Keycode, Key> BY_SYMBOL[] = {
            {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
            {SDLK_F11, Key::F11},       {SDLK_m, Key::M},
            {SDLK_p, Key::P},           {SDLK_SPACE, Key::Space},
            {SDLK_RETURN, Key::Enter},  {SDLK_KP_ENTER, Key::Enter},
        };
        // On an AZERTY keyboard the key in the A position types Q, yet it still steers left
        // because its scancode stays SDL_SCANCODE_A.
        static constexpr std::pair<SDL_Scancode, Key> BY_PLACE[] = {
            {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_A, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right},
            {SDL_SCANCODE_D, Key::Right},   {SDL_SCANCODE_UP, Key::Up},  {SDL_SCANCODE_W, Key::Up},
            {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_S, Key::Down},
        };
        PressMapped(in, k.sym, BY_SYMBOL);
        PressMapped(in, k.scancode, BY_PLACE);
    }

    // Records the moment of the press. ReadSteering polls A and the D-pad's left, right and up
    // separately for as long as they are held.
    static void PressButton(InputFrame& in, Uint8 button) {
        static constexpr std::pair<Uint8, Key> BY_BUTTON[] = {
            {SDL_CONTROLLER_BUTTON_A, Key::Enter},        {SDL_CONTROLLER_BUTTON_B, Key::Escape},
            {SDL_CONTROLLER_BUTTON_BACK, Key::Escape},    {SDL_CONTROLLER_BUTTON_START, Key::P},
            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
            {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        };
        PressMapped(in, button, BY_BUTTON);
    }

    // Held steering from the keyboard and every controller, summed and clamped to -1..1. The stick has a
    // dead zone so a resting stick that reads a little off centre does not creep or fire.
    void ReadSteering(InputFrame& in) const {
        auto key = [this](SDL_Scancode code) { return _heldKeys.count(code) > 0; };
        const bool left = key(SDL_SCANCODE_LEFT) || key(SDL_SCANCODE_A);
        const bool right = key(SDL_SCANCODE_RIGHT) || key(SDL_SCANCODE_D);
        // Left and right together cancel to 0, but fire below stays true because either key alone
        // is enough for it.
        float axis = (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
        bool fire = left || right || key(SDL_SCANCODE_UP) || key(SDL_SCANCODE_W);
        constexpr float DEAD_ZONE = 0.25f;
        for (auto& [id, pad] : _pads) {
            // Raw values run from -32768 to 32767, so full left comes out slightly below -1; the
            // clamp at the end takes care of that.
            float stick = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f;
            // A raw 8000 is about 0.244 and becomes 0; a raw 9000 is about 0.275 and passes
            // unchanged, since the rest of the range is not rescaled.
            if (std::fabs(stick) < DEAD_ZONE) stick = 0;
            const bool padLeft = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            const bool padRight = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
            axis += stick + (padRight ? 1.f : 0.f) - (padLeft ? 1.f : 0.f);
            fire = fire || stick != 0 || padLeft || padRight ||
                   SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) ||
                   SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
        }
        // Sources add up before the clamp: a stick at 0.6 with the A key held gives -0.4, while
        // full right plus D gives 2 and is cut to 1.
        in.moveAxis = std::clamp(axis, -1.f, 1.f);
        in.fireHeld = fire;
    }

    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // Pads are keyed by instance id because device indices shift as devices come and go. A
        // repeated added event must not open the same pad twice, since CloseController closes it
        // once.
        if (id < 0 || _pads.count(id)) return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
            _pads[id] = pad;
        else
            Log::Info(std::string("cannot open a game controller: ") + SDL_GetError());
    }
    void CloseController(SDL_JoystickID id) {
        auto it = _pads.find(id);
        // Ids that were never opened here, such as a pad whose opening failed, are ignored.
        if (it == _pads.end()) return;
        SDL_GameControllerClose(it->second);
        _pads.erase(it);
    }

    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(_window, &w, &h);
        // Falls back to the size in window points when no pixel size is available.
        if (w <= 0 || h <= 0) SDL_GetWindowSize(_window, &w, &h);
        // At least 1, so the viewport fit never gets a zero size.
        _windowW = w > 0 ? w : 1;
        _windowH = h > 0 ? h : 1;
        _lock = CurrentLockedAspect();
        // With no locked aspect, a 1920 by 1080 drawable is wider than 3:4 and gets an 810 by 1080
        // viewport at x = 555.
        _view = LetterboxViewport(_windowW, _windowH, _lock);
        _w = _view.w;
        _h = _view.h;
        int lw = 0, lh = 0;
        SDL_GetWindowSize(_window, &lw, &lh);
        // Pixels per window point: a window 540 points wide with 1080 pixels gives 2, so a mouse x
        // of 100 becomes pixel 200.
        _dpiX = lw > 0 ? static_cast<float>(_windowW) / lw : 1.f;
        _dpiY = lh > 0 ? static_cast<float>(_windowH) / lh : 1.f;
    }
    // Mouse coordinates are in window points, top-left origin; the game wants pixels of its viewport from
    // the lower-left.
    void SetFromWindow(int x, int y) { SetFromDrawable(x * _dpiX, y * _dpiY); }
    // Finger coordinates are 0..1 of the window.
    void SetFromFinger(float fx, float fy) { SetFromDrawable(fx * _windowW, fy * _windowH); }
    // Takes drawable pixels from the top-left, shifts them into the viewport and flips y. With an
    // 810 by 1080 viewport at x = 555, (600, 100) becomes (45, 980). Nothing is clamped, so a
    // point in the left bar gets a negative x.
    void SetFromDrawable(float px, float py) {
        _pos = {px - static_cast<float>(_view.x), static_cast<float>(_view.y + _view.h) - py};
    }

    SDL_Window* _window = nullptr;
    int _w = 1, _h = 1;              // the game's viewport
    int _windowW = 1, _windowH = 1;  // the whole drawable
    Viewport _view{};
    float _lock = 0;  // the locked aspect the viewport was fitted to
    float _dpiX = 1, _dpiY = 1;
    bool _held = false, _background = false, _first = true, _fullscreen = false;
    bool _releaseNextFrame = false;
    bool _padsTried = false, _padsStarted = false;
    SDL_FingerID _finger = -1;
    // Kept between frames, so a frame without pointer events repeats the last position.
    Vec2 _pos{};
    // Holds the open handles by instance id; each is closed on removal or in the destructor.
    std::map<SDL_JoystickID, SDL_GameController*> _pads;
    std::set<SDL_Scancode> _heldKeys;  // from the key events, so what the game sees is what arrived
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const WindowConfig& config) {
    return std::make_unique<SdlPlatform>(config);
}

}  // namespace qv
