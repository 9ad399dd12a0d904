#include "engine/platform/Platform.h"

#include <chrono>
#include <csignal>

namespace qv {
namespace {
volatile std::sig_atomic_t g_quitSignal = 0;
void OnQuitSignal(int) { g_quitSignal = 1; }
}  // namespace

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
