#pragma once
// The edge between the game and the operating system: a window (or none) and the events of one frame.
#include "engine/core/AppIdentity.h"
#include "engine/core/Input.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace qv {

/// The part of a window the game draws in, in drawable pixels from the top-left: the whole window while
/// its aspect (width / height) lies between 9:21 and 3:4, otherwise the largest centred rectangle of the
/// nearest of those aspects. A landscape desktop or a full-screen monitor gets bars instead of a field
/// squashed flat. With a locked aspect (> 0, see Engine::LockAspect) the viewport has exactly that shape.
struct Viewport {
    int x = 0, y = 0, w = 1, h = 1;
};
Viewport LetterboxViewport(int windowWidth, int windowHeight, float lockedAspect = 0);
/// The current engine's locked aspect, or 0 (none, or no engine).
float CurrentLockedAspect();
constexpr float MIN_ASPECT = 9.f / 21.f;
constexpr float MAX_ASPECT = 3.f / 4.f;

/// Produces one InputFrame per frame. Implementations: a real SDL window, or headless (scripted).
class Platform {
public:
    virtual ~Platform() = default;
    /// Gathers the events since the last call into one frame of input.
    virtual InputFrame Pump() = 0;
    /// Drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// The SDL window, or null when headless.
    virtual SDL_Window* Window() const { return nullptr; }
    /// Monotonic seconds, for pacing a windowed run.
    virtual double Seconds() const = 0;
    virtual void SetFullscreen(bool) {}
    virtual bool Fullscreen() const { return false; }
};

struct WindowConfig {
    int width = 540, height = 960;
    bool fullscreen = false;
    std::string title = CurrentAppIdentity().title;
};

/// Opens a resizable, high-DPI-aware portrait window. Throws std::runtime_error with SDL's reason on failure.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowConfig& config);

/// One scripted pointer sample: from `frame` on, the pointer is held or not at (x, y) screen pixels.
struct PointerScript {
    long frame = 0;
    bool held = false;
    float x = 0, y = 0;  // pixels, origin lower-left
};

/// A platform without a window. The pointer comes from a script, a callback, or stays up.
class HeadlessPlatform : public Platform {
public:
    /// A screen of width × height pixels, letterboxed like a window: the game sees the portrait viewport.
    HeadlessPlatform(int width, int height) { Resize(width, height); }
    InputFrame Pump() override;
    int Width() const override { return _w; }
    int Height() const override { return _h; }
    double Seconds() const override;
    /// Replaces the pointer script (samples sorted by frame).
    void SetScript(std::vector<PointerScript> script) {
        _script = std::move(script);
        _next = 0;
    }
    /// A source asked every frame; overrides the script while set (the autoplayer uses it).
    void SetPointerSource(std::function<void(long frame, InputFrame&)> source) {
        _source = std::move(source);
    }
    void Resize(int w, int h) {
        _screenW = w;
        _screenH = h;
        _lock = CurrentLockedAspect();
        Viewport v = LetterboxViewport(w, h, _lock);
        _w = v.w;
        _h = v.h;
        _resized = true;
    }

private:
    int _w = 1, _h = 1;
    int _screenW = 1, _screenH = 1;  // before the letterbox
    float _lock = 0;                 // the locked aspect the viewport was fitted to
    bool _resized = true;
    long _frame = 0;
    std::vector<PointerScript> _script;
    size_t _next = 0;
    PointerScript _current{};
    std::function<void(long, InputFrame&)> _source;
};

/// SIGINT and SIGTERM set a flag instead of killing the process, so the run loop can quit and save.
void InstallQuitSignals();
bool QuitSignalled();

}  // namespace qv
