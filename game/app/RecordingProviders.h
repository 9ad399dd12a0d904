#pragma once
// A provider for tests: keeps every call to the three facades as a line of text, e.g.
// "ads.SetBannerShow(true)", "analytics.LogEvent(start_game,level,0)", "play.PostLevel(leaderboard_level,3)".
// Plug it in with GameAppConfig::PlugProviders (or a facade's SetProvider). By default it behaves like the
// shipped game (no ad ready, no callback); set AdReady and call WatchReward to exercise reward paths.
#include "game/app/TextProviders.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qv {

class RecordingProviders : public TextProviders {
public:
    /// Every call line, oldest first.
    std::vector<std::string> Calls;
    /// What IsReady answers.
    bool AdReady = false;

    /// Number of recorded lines equal to line.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(Calls.begin(), Calls.end(), line));
    }
    bool Has(const std::string& line) const { return Count(line) > 0; }
    /// The recorded lines that start with prefix ("ads.", "analytics.", "play.").
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& c : Calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    /// Invokes the callback of the last ShowReward, as a provider does when the video was watched to the
    /// end; false when none is pending.
    bool WatchReward() {
        if (!_pending) return false;
        AdCallBack cb = std::move(_pending);
        _pending = nullptr;
        cb();
        return true;
    }

protected:
    void Write(std::string line) override { Calls.push_back(std::move(line)); }
    bool Ready() override { return AdReady; }
    void KeepReward(AdCallBack callback) override { _pending = std::move(callback); }

private:
    AdCallBack _pending;
};

}  // namespace qv
