#include "engine/platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <csignal>

namespace qv {
namespace {
volatile std::sig_atomic_t g_quitSignal = 0;
void OnQuitSignal(int) { g_quitSignal = 1; }
}  // namespace

Viewport LetterboxViewport(int windowWidth, int windowHeight) {
    const int ww = windowWidth > 0 ? windowWidth : 1, wh = windowHeight > 0 ? windowHeight : 1;
    const float aspect = static_cast<float>(ww) / static_cast<float>(wh);
    Viewport v{0, 0, ww, wh};
    if (aspect > MAX_ASPECT) {
        v.w = std::max(1, static_cast<int>(static_cast<float>(wh) * MAX_ASPECT));
        v.x = (ww - v.w) / 2;
    } else if (aspect < MIN_ASPECT) {
        v.h = std::max(1, static_cast<int>(static_cast<float>(ww) / MIN_ASPECT));
        v.y = (wh - v.h) / 2;
    }
    return v;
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
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace qv
