/*
 * Computes letterboxed viewports, latches quit signals and produces input frames for a platform
 * without a window. Each pump advances the frame counter, starts from the scripted pointer state,
 * lets the optional source change the frame, and then adds size and quit information.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>

namespace qv {
namespace {
// A signal handler may portably write little more than this type. Nothing clears it, so every
// later frame reports the quit.
volatile std::sig_atomic_t g_quitSignal = 0;
void OnQuitSignal(int) { g_quitSignal = 1; }
}  // namespace

Viewport LetterboxViewport(int windowWidth, int windowHeight, float lockedAspect) {
    const int ww = windowWidth > 0 ? windowWidth : 1, wh = windowHeight > 0 ? windowHeight : 1;
    const float aspect = static_cast<float>(ww) / static_cast<float>(wh);
    float widest = MAX_ASPECT, tallest = MIN_ASPECT;
    if (lockedAspect > 0) widest = tallest = std::clamp(lockedAspect, MIN_ASPECT, MAX_ASPECT);
    // A window within a pixel of the locked shape is used whole: rounding must not take a column away.
    const float slack = lockedAspect > 0 ? 1.f / static_cast<float>(std::min(ww, wh)) : 0.f;
    Viewport v{0, 0, ww, wh};
    // With a locked aspect of 1.5 inside the limits, a 2000 by 1000 window gets a width of 1500
    // and x = 250. At most one axis shrinks.
    if (aspect > widest * (1 + slack)) {
        v.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(wh) * widest)));
        v.x = (ww - v.w) / 2;
    } else if (aspect < tallest * (1 - slack)) {
        v.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(ww) / tallest)));
        v.y = (wh - v.h) / 2;
    }
    return v;
}

float CurrentLockedAspect() {
    const Engine* e = Engine::CurrentOrNull();
    return e ? e->LockedAspect() : 0.f;
}

void InstallQuitSignals() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}
bool QuitSignalled() { return g_quitSignal != 0; }

InputFrame HeadlessPlatform::Pump() {
    ++_frame;
    InputFrame in;
    while (_next < _script.size() && _script[_next].frame <= _frame) _current = _script[_next++];
    in.pointerHeld = _current.held;
    in.pointerPosition = {_current.x, _current.y};
    if (_source) _source(_frame, in);
    // Compared before _resized is read, so a new size caused by a changed lock can go out with
    // this frame.
    if (_lock != CurrentLockedAspect()) Resize(_screenW, _screenH);
    if (_resized) {
        in.screenWidth = _w;
        in.screenHeight = _h;
        _resized = false;
    }
    in.quit = QuitSignalled();
    return in;
}

double HeadlessPlatform::Seconds() const {
    using namespace std::chrono;
    // The epoch is arbitrary, so only differences between two calls mean anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace qv
