#pragma once
// A game inside a web page: a hidden tab is the page's way of sending the app to the background.
#include "engine/platform/Platform.h"

#include <memory>

namespace qv {

/// Whether the page showing the game is visible. Set by the page's hooks, read by PagePlatform.
struct PageVisibility {
    static void Set(bool shown);
    static bool Shown();
};

/// Joins the window's own focus changes with the page's visibility: the app is in the background while
/// either says so, and the game hears one focusLost and one focusGained per stay there.
class BackgroundTracker {
public:
    void Apply(InputFrame& in, bool pageShown);
    bool InBackground() const { return _background; }

private:
    bool _windowAway = false;
    bool _background = false;
};

/// A window platform whose input also carries the page's visibility.
class PagePlatform : public Platform {
public:
    explicit PagePlatform(std::unique_ptr<Platform> window) : _window(std::move(window)) {}
    InputFrame Pump() override;
    int Width() const override { return _window->Width(); }
    int Height() const override { return _window->Height(); }
    SDL_Window* Window() const override { return _window->Window(); }
    double Seconds() const override { return _window->Seconds(); }
    void SetFullscreen(bool on) override { _window->SetFullscreen(on); }
    bool Fullscreen() const override { return _window->Fullscreen(); }

private:
    std::unique_ptr<Platform> _window;
    BackgroundTracker _tracker;
};

}  // namespace qv
