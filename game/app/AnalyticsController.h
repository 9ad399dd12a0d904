#pragma once
// The analytics facade: named events with at most one parameter. Without a provider nothing is sent.
#include "game/app/BaseController.h"
#include "game/app/ServiceProviders.h"

#include <memory>
#include <string>

namespace qv {

class AnalyticsController : public BaseController {
public:
    // Event and parameter names of the facade (call sites pass their own literals).
    static constexpr const char* START_TUTORIAL_STEP = "Start_tutorial";
    static constexpr const char* STEP = "Step";
    static constexpr const char* WATCH_ADS = "Watch_ads";
    static constexpr const char* WATCH_ADS_TYPE = "Type";
    static constexpr const char* GAME_OVER = "Game_over";
    static constexpr const char* SCORE = "Score";
    static constexpr const char* USE_THEME = "Use_theme";
    static constexpr const char* NAME = "Name";
    static constexpr const char* DAILY_REWARD = "Daily_Reward";
    static constexpr const char* DAY = "Day";
    static constexpr const char* FINISH_TUTORIAL = "Finish_tutorial";
    static constexpr const char* SPIN = "Spin";
    static constexpr const char* Gem = "Gem";
    static constexpr const char* Gem2 = "GemX2";
    static constexpr const char* START_GAME = "Start_game";
    static constexpr const char* USE_BIN = "Use_bin";

    /// Plugs a provider in (null: none).
    void SetProvider(std::shared_ptr<AnalyticsProvider> provider) { _provider = std::move(provider); }
    AnalyticsProvider* Provider() const { return _provider.get(); }

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue);
    void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    /// Keeps a string literal from choosing the float form by way of a pointer-to-bool conversion.
    void LogEvent(const std::string& eventName, const std::string& paramName, const char* paramValue) {
        LogEvent(eventName, paramName, std::string(paramValue));
    }
    /// An event with one number parameter under the separate operation name.
    void FBLogEvent(const std::string& eventName, const std::string& paramName, float paramValue);

    void Awake() override;

private:
    std::shared_ptr<AnalyticsProvider> _provider;
};

}  // namespace qv
