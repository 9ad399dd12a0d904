/*
 * Holds the one process-wide identity, built with defaults on first use and replaced whole by the
 * setter.
 */
#include "engine/core/AppIdentity.h"

#include <utility>

namespace qv {
namespace {
AppIdentity& Identity() {
    static AppIdentity identity;
    return identity;
}
}  // namespace

const AppIdentity& CurrentAppIdentity() { return Identity(); }

void SetAppIdentity(AppIdentity identity) { Identity() = std::move(identity); }

}  // namespace qv
