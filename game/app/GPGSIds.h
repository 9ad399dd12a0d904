#pragma once
// Ids under which the games service knows the two leaderboards (settings of the build).

namespace qv {

struct GPGSIds {
    /// Leaderboard of levels reached.
    static constexpr const char* leaderboard_level = QV_LEADERBOARD_LEVEL;
    /// Leaderboard of survival scores.
    static constexpr const char* leaderboard_survival = QV_LEADERBOARD_SURVIVAL;
};

}  // namespace qv
