#pragma once
// Developer log: silent unless the app's log variable is set (see AppIdentity). Players never see it.
#include <string_view>

namespace qv::Log {
/// True when the developer log is switched on by the environment.
bool Enabled();
/// Writes one line to stderr when enabled.
void Info(std::string_view message);
/// Writes a line once per distinct key for the life of the process (e.g. "missing sprite X").
void Once(std::string_view key, std::string_view message);
/// Forces the log on or off (tests).
void SetEnabled(bool on);
}  // namespace qv::Log
