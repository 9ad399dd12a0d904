#pragma once
// The whole saved state of the game: progress, upgrades, settings, daily counters.
#include "game/core/CannonStatus.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

/// The saved record. Every subsystem reads and writes its fields in place through Preference::Instance().
class DataGame {
public:
    /// Number of cannons a record holds at least; shorter stored lists are grown to this on load.
    static constexpr int CANNON_COUNT = 11;
    /// Number of daily missions (entries of DoneMi).
    static constexpr int MISSION_COUNT = 4;
    /// Largest CurrentLevel and FireSpeed the game computes with: the level number (CurrentLevel + 1)
    /// squared, and times FireSpeed, must fit 32 bits. Play never comes near them; a stored record beyond
    /// them (or below 0) keeps the default of the field.
    static constexpr int MAX_CURRENT_LEVEL = 46339;
    static constexpr int MAX_FIRE_SPEED = 46340;

    /// Id of the selected cannon; read it through SafeCanonIndex() when indexing CannonStatuses.
    int CurrenCanon = 0;
    bool NoAds = false;
    bool IsMusic = true;
    bool IsSound = true;
    bool IsVibrate = true;
    /// The player has lost at least one run.
    bool FirstDie = false;
    /// Survival mode has never been chosen.
    bool FirstChangeMode = true;
    /// The rate-us dialog has been shown.
    bool RateUs = false;
    bool IsLoginGG = false;
    /// Per-cannon status, indexed by cannon id.
    std::vector<CannonStatus> CannonStatuses = DefaultCannonStatuses();
    /// Coin balance.
    int Coin = 0;
    /// Price in coins of the next fire-speed upgrade.
    float CoinUpgradeSpeed = 20;
    /// Price in coins of the next fire-power upgrade.
    float CoinUpgradePower = 20;
    /// The first stage after loading is the play stage (else the main stage).
    bool FirstOpen = true;
    std::vector<bool> DailyRewardStatus;
    int LastDay = 0;
    /// Local clock ticks (100 ns since 1 January of year 1) of the last pause or quit; 0 = never.
    std::int64_t LastOnlineTime = 0;
    /// Day 0..6 of the daily-reward cycle that the next daily reward pays.
    int DailyRewardCycleCount = 0;
    /// Local clock ticks of the last daily-reward dialog; 0 = never.
    std::int64_t DailyRewardLastTime = 0;
    /// Runs lost on the current level since the last level clear.
    int NumLose = 0;
    /// Daily mission counter: balls broken today.
    int NumBallShoot = 0;
    /// Daily mission counter: fire-speed upgrades bought today.
    int NumUpgradeSpeed = 0;
    /// Daily mission counter: bosses defeated today.
    int NumBossKill = 0;
    /// Daily mission counter: runs started today.
    int NumPlay = 0;
    /// Reward of daily mission i collected: 500 balls, 10 speed upgrades, 50 runs, one boss.
    std::array<bool, MISSION_COUNT> DoneMi{};
    /// Bonus for two collected missions taken.
    bool DoneMi2 = false;
    /// Bonus for all four collected missions taken.
    bool DoneMi4 = false;
    /// Best survival score.
    int HighScore = 0;
    /// Best progress percent reached on the current level.
    int HighPercent = 0;
    /// Zero-based index of the level to play (shown as CurrentLevel + 1).
    int CurrentLevel = 0;
    /// Fire-power upgrade level: damage of one bullet hit, scale of ball hit points and coin values.
    float FirePower = 1;
    /// Fire-speed upgrade level, shown as bullets per second.
    int FireSpeed = 5;

    /// The value of one dropped coin, derived from FirePower and FireSpeed; always 1 or more.
    int CoinDrop() const;
    /// Clears the daily missions (counters, DoneMi, DoneMi2, DoneMi4); leaves every other field alone.
    void ResetDailyReward();
    /// CurrenCanon when it names an entry of CannonStatuses, else 0 (a stored id can be anything).
    int SafeCanonIndex() const;
    /// Grows a cannon list of CANNON_COUNT - 1 entries or fewer to CANNON_COUNT closed entries (entry i has
    /// Id i), keeping the stored entries in front unchanged. Longer lists stay as they are.
    void GrowCannonStatuses();

    /// The cannon list of a new record: CANNON_COUNT entries, cannons 0, 1, 3, 4, 5 and 6 open.
    static std::vector<CannonStatus> DefaultCannonStatuses();

    /// Calls f(name, field) for every stored field in declaration order (the element order of the saved
    /// XML). Self is DataGame or const DataGame.
    template <class Self, class F>
    static void ForEachField(Self& d, F&& f) {
        f("CurrenCanon", d.CurrenCanon);
        f("NoAds", d.NoAds);
        f("IsMusic", d.IsMusic);
        f("IsSound", d.IsSound);
        f("IsVibrate", d.IsVibrate);
        f("FirstDie", d.FirstDie);
        f("FirstChangeMode", d.FirstChangeMode);
        f("RateUs", d.RateUs);
        f("IsLoginGG", d.IsLoginGG);
        f("CannonStatuses", d.CannonStatuses);
        f("Coin", d.Coin);
        f("CoinUpgradeSpeed", d.CoinUpgradeSpeed);
        f("CoinUpgradePower", d.CoinUpgradePower);
        f("FirstOpen", d.FirstOpen);
        f("DailyRewardStatus", d.DailyRewardStatus);
        f("LastDay", d.LastDay);
        f("LastOnlineTime", d.LastOnlineTime);
        f("DailyRewardCycleCount", d.DailyRewardCycleCount);
        f("DailyRewardLastTime", d.DailyRewardLastTime);
        f("NumLose", d.NumLose);
        f("NumBallShoot", d.NumBallShoot);
        f("NumUpgradeSpeed", d.NumUpgradeSpeed);
        f("NumBossKill", d.NumBossKill);
        f("NumPlay", d.NumPlay);
        f("DoneMi", d.DoneMi);
        f("DoneMi2", d.DoneMi2);
        f("DoneMi4", d.DoneMi4);
        f("HighScore", d.HighScore);
        f("HighPercent", d.HighPercent);
        f("CurrentLevel", d.CurrentLevel);
        f("FirePower", d.FirePower);
        f("FireSpeed", d.FireSpeed);
    }

    bool operator==(const DataGame&) const = default;
};

}  // namespace qv
