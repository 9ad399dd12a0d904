/*
 * Hands named events to the plugged provider and drops them when there is none, without queueing
 * them for later.
 */
#include "game/app/AnalyticsController.h"

#include "game/app/AppContext.h"

namespace qv {

void AnalyticsController::Awake() {
    // Keeps a provider that was set before Awake; otherwise events logged before this point go
    // nowhere.
    if (!_provider) _provider = AppContext::Get().AnalyticsProviderToPlug;
}

void AnalyticsController::LogEvent(const std::string& eventName) {
    if (_provider) _provider->LogEvent(eventName);
}
void AnalyticsController::LogEvent(const std::string& eventName, const std::string& paramName,
                                   float paramValue) {
    if (_provider) _provider->LogEvent(eventName, paramName, paramValue);
}
void AnalyticsController::LogEvent(const std::string& eventName, const std::string& paramName,
                                   const std::string& paramValue) {
    if (_provider) _provider->LogEvent(eventName, paramName, paramValue);
}
void AnalyticsController::FBLogEvent(const std::string& eventName, const std::string& paramName,
                                     float paramValue) {
    // Stays a separate provider call, so the provider can tell it from LogEvent with the same
    // arguments.
    if (_provider) _provider->FBLogEvent(eventName, paramName, paramValue);
}

}  // namespace qv
