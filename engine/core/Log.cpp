/*
 * Writes prefixed lines to stderr behind a switch that is read from the environment on first use
 * and then cached, while repeated keys are filtered out before they reach the writer.
 */
#include "engine/core/Log.h"

#include "engine/core/AppIdentity.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace qv::Log {
namespace {
int g_state = -1;  // -1: not read yet
std::set<std::string>& Seen() {
    static std::set<std::string> seen;
    return seen;
}
}  // namespace

bool Enabled() {
    if (g_state < 0) {
        const char* v = std::getenv(CurrentAppIdentity().logVariable.c_str());
        // Unset, empty or starting with '0' means off: "1" and "yes" enable the log, "0" and "01"
        // do not.
        g_state = (v && v[0] && v[0] != '0') ? 1 : 0;
    }
    return g_state == 1;
}

void SetEnabled(bool on) { g_state = on ? 1 : 0; }

void Info(std::string_view message) {
    if (!Enabled()) return;
    std::fprintf(stderr, "[%s] %.*s\n", CurrentAppIdentity().messagePrefix.c_str(),
                 static_cast<int>(message.size()), message.data());
}

void Once(std::string_view key, std::string_view message) {
    // The key is recorded even while the log is off, so its line does not appear after a later
    // enable.
    if (!Seen().insert(std::string(key)).second) return;
    Info(message);
}
}  // namespace qv::Log
