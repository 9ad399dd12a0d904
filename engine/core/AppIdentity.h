#pragma once
// Who the running program is, as the engine names it to the system: the folder its preferences live in,
// the prefix of its messages, the window title and the variable that switches its developer log on. The
// app sets it once at start; the engine itself names no game.
#include <string>

namespace qv {

struct AppIdentity {
    /// Organisation and application folder names of the user's data folder (SDL_GetPrefPath).
    std::string organisation = "qv";
    std::string application = "game";
    /// Shown in the window's title bar.
    std::string title = "Game";
    /// Prefix of messages to the terminal ("name: …") and of developer log lines ("[name] …").
    std::string messagePrefix = "game";
    /// Environment variable that switches the developer log on when set to anything but "0".
    std::string logVariable = "QV_LOG";
};

/// The identity in force (defaults until the app sets its own).
const AppIdentity& CurrentAppIdentity();
/// Replaces it; call before the window, the store or the log are first used.
void SetAppIdentity(AppIdentity identity);

}  // namespace qv
