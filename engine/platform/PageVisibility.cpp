/*
 * Merges window focus and page visibility into one background state and reports its changes in
 * each frame pumped from the wrapped window.
 */
#include "engine/platform/PageVisibility.h"

namespace qv {
namespace {
bool g_pageShown = true;
}

void PageVisibility::Set(bool shown) { g_pageShown = shown; }
bool PageVisibility::Shown() { return g_pageShown; }

void BackgroundTracker::Apply(InputFrame& in, bool pageShown) {
    if (in.focusLost) _windowAway = true;
    if (in.focusGained) _windowAway = false;
    const bool background = _windowAway || !pageShown;
    // Compared with the previous state: hiding the tab after the window lost focus gives no second
    // focusLost, and focusGained waits until both are back.
    in.focusLost = background && !_background;
    in.focusGained = !background && _background;
    // A finger lifted while the page was hidden never reports its release.
    if (background) in.pointerHeld = false;
    _background = background;
}

InputFrame PagePlatform::Pump() {
    InputFrame in = _window->Pump();
    _tracker.Apply(in, PageVisibility::Shown());
    return in;
}

}  // namespace qv
