#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace qv {
namespace {

/// A real window. Mouse and touch become one pointer: touch's synthetic mouse events are switched off and
/// fingers are handled directly, so a tap is never counted twice.
class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(const WindowConfig& cfg) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: rumble for haptics
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        _window = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   cfg.width, cfg.height, flags);
        if (!_window) throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(_window, 90, 160);
        _fullscreen = cfg.fullscreen;
        UpdateSize();
    }
    ~SdlPlatform() override {
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }

    InputFrame Pump() override {
        InputFrame in;
        SDL_Event ev;
        bool sizeChanged = false;
        // A press and release inside one frame (a quick tap or click) must still reach the game as one
        // frame held: the release waits for the next frame.
        if (_releaseNextFrame) {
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
                            if (!_background) {
                                _background = true;
                                in.focusLost = true;
                            }
                            _held = false;
                            _finger = -1;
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
                    if (ev.motion.which != SDL_TOUCH_MOUSEID) SetFromWindow(ev.motion.x, ev.motion.y);
                    break;
                case SDL_FINGERDOWN:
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
                    if (ev.key.repeat) break;
                    if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                        in.keysDown[static_cast<int>(Key::Escape)] = true;
                    if (ev.key.keysym.sym == SDLK_F11) in.keysDown[static_cast<int>(Key::F11)] = true;
                    if (ev.key.keysym.sym == SDLK_m) in.keysDown[static_cast<int>(Key::M)] = true;
                    if (ev.key.keysym.sym == SDLK_SPACE) in.keysDown[static_cast<int>(Key::Space)] = true;
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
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
        if (sizeChanged || _first) {
            UpdateSize();
            in.screenWidth = _w;
            in.screenHeight = _h;
            _first = false;
        }
        in.pointerHeld = _held;
        in.pointerPosition = _pos;
        in.quit = in.quit || QuitSignalled();
        return in;
    }

    int Width() const override { return _w; }
    int Height() const override { return _h; }
    SDL_Window* Window() const override { return _window; }
    double Seconds() const override { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }
    void SetFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
            _fullscreen = on;
        else
            Log::Info(std::string("fullscreen switch failed: ") + SDL_GetError());
    }
    bool Fullscreen() const override { return _fullscreen; }

private:
    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(_window, &w, &h);
        if (w <= 0 || h <= 0) SDL_GetWindowSize(_window, &w, &h);
        _windowW = w > 0 ? w : 1;
        _windowH = h > 0 ? h : 1;
        _view = LetterboxViewport(_windowW, _windowH);
        _w = _view.w;
        _h = _view.h;
        int lw = 0, lh = 0;
        SDL_GetWindowSize(_window, &lw, &lh);
        _dpiX = lw > 0 ? static_cast<float>(_windowW) / lw : 1.f;
        _dpiY = lh > 0 ? static_cast<float>(_windowH) / lh : 1.f;
    }
    // Mouse coordinates are in window points, top-left origin; the game wants pixels of its viewport from
    // the lower-left.
    void SetFromWindow(int x, int y) { SetFromDrawable(x * _dpiX, y * _dpiY); }
    // Finger coordinates are 0..1 of the window.
    void SetFromFinger(float fx, float fy) { SetFromDrawable(fx * _windowW, fy * _windowH); }
    void SetFromDrawable(float px, float py) {
        _pos = {px - static_cast<float>(_view.x), static_cast<float>(_view.y + _view.h) - py};
    }

    SDL_Window* _window = nullptr;
    int _w = 1, _h = 1;              // the game's viewport
    int _windowW = 1, _windowH = 1;  // the whole drawable
    Viewport _view{};
    float _dpiX = 1, _dpiY = 1;
    bool _held = false, _background = false, _first = true, _fullscreen = false;
    bool _releaseNextFrame = false;
    SDL_FingerID _finger = -1;
    Vec2 _pos{};
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const WindowConfig& config) {
    return std::make_unique<SdlPlatform>(config);
}

}  // namespace qv
