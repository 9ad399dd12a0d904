/*
 * Routes vibration requests to whichever haptics object is installed and drives real controllers
 * through SDL. Each SDL pulse starts the controller subsystem if that was not yet tried, brings
 * the table of open controllers up to date and then rumbles those that can. The table owns its
 * handles, and the installed pointer is a plain global without locking.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>

namespace qv {
namespace {
Haptics* g_installed = nullptr;
}

Haptics& Haptics::Current() {
    if (g_installed) return *g_installed;
    static RecordingHaptics fallback;
    return fallback;
}

Haptics* Haptics::Install(Haptics* haptics) {
    Haptics* previous = g_installed;
    g_installed = haptics;
    return previous;
}

SdlHaptics::SdlHaptics() = default;

SdlHaptics::~SdlHaptics() {
    // Handles go back to SDL before the subsystem reference that keeps them valid is given up.
    for (auto& [id, controller] : _controllers) SDL_GameControllerClose(controller);
    if (_initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::Refresh() {
    for (auto it = _controllers.begin(); it != _controllers.end();) {
        if (SDL_GameControllerGetAttached(it->second)) {
            ++it;
        } else {
            SDL_GameControllerClose(it->second);
            it = _controllers.erase(it);
        }
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        const int id = SDL_JoystickGetDeviceInstanceID(i);
        // Device indices shift as controllers come and go, while instance ids do not. Opening a
        // known one again would raise SDL's reference count beyond our single close.
        if (id < 0 || _controllers.count(id)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) _controllers[id] = c;
    }
}

void SdlHaptics::Rumble(const Pulse& pulse) {
    // Cleared before the early return, so a pulse that reaches nothing reports 0.
    _lastRumbled = 0;
    if (!_tried) {
        // Not at start-up: starting the subsystem (device enumeration) would delay the first frame; by the
        // first pulse the window has usually started it already, and this only counts a reference.
        _tried = true;
        _initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!_initialised) Log::Info(std::string("haptics: no game-controller support: ") + SDL_GetError());
    }
    if (!_initialised) return;
    Refresh();
    for (auto& [id, controller] : _controllers) {
        if (!SDL_GameControllerHasRumble(controller)) continue;
        if (SDL_GameControllerRumble(controller, pulse.low, pulse.high, pulse.milliseconds) == 0)
            ++_lastRumbled;
    }
}

}  // namespace qv
