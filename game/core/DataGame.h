#pragma once
// The whole saved state of the game: progress, upgrades, settings, daily counters.
#include "game/core/CannonStatus.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qv {

namespace upgrade_law {
constexpr float PRICE_GROWTH = 0.1f;
constexpr float POWER_STEP = 0.1f;
// The upgrade laws played out from a new record with a balance that never runs out: how many of one kind a
// 32-bit balance can ever pay (a price of 2^31 or more is beyond any balance), the price after the last of
// them and the fire power it leaves.
struct Limits {
    int purchases = 0;
    float priceAfter = 0;
    float powerAfter = 0;
};
constexpr Limits PlayOut() {
    Limits l{0, 20.0f, 1.0f};
    while (l.priceAfter < 2147483648.0f) {
        l.priceAfter = l.priceAfter + l.priceAfter * PRICE_GROWTH;
        l.powerAfter = l.powerAfter + POWER_STEP;
        ++l.purchases;
    }
    return l;
}
constexpr Limits LIMITS = PlayOut();
}  // namespace upgrade_law

/// The saved record. Every subsystem reads and writes its fields in place through Preference::Instance().
class DataGame {
public:
    /// Number of cannons a record holds at least; shorter stored lists are grown to this on load.
    static constexpr int CANNON_COUNT = 11;
    /// Number of daily missions (entries of DoneMi).
    static constexpr int MISSION_COUNT = 4;
    /// Growth of an upgrade price per purchase (a tenth) and FirePower added by one fire-power purchase.
    static constexpr float PRICE_GROWTH = upgrade_law::PRICE_GROWTH;
    static constexpr float POWER_STEP = upgrade_law::POWER_STEP;

    // The range of every number the laws compute with. Play starts at the low end and only climbs; a stored
    // value outside (an edited record, a future version) is brought to the nearest end when it is read.
    /// Upgrade prices: 20 at the start, and no higher than the law takes them past the last payable one.
    static constexpr float MIN_PRICE = 20.0f;
    static constexpr float MAX_PRICE = upgrade_law::LIMITS.priceAfter;
    /// Upgrade levels: the start, and every upgrade a 32-bit balance can pay for (200 and 20.500042).
    static constexpr int MIN_FIRE_SPEED = 5;
    static constexpr int MAX_FIRE_SPEED = MIN_FIRE_SPEED + upgrade_law::LIMITS.purchases;
    static constexpr float MIN_FIRE_POWER = 1.0f;
    static constexpr float MAX_FIRE_POWER = upgrade_law::LIMITS.powerAfter;
    /// Largest CurrentLevel whose balls and boss still have hit points that fit 32 bits at the strongest
    /// upgrades (the boss's grows with the square of the level). Play never comes near it.
    static constexpr int MAX_CURRENT_LEVEL = 12383;
    /// Moments in ticks: 0 (never) up to the end of year 9999.
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
    /// Days of the daily-reward cycle.
    static constexpr int REWARD_CYCLE_DAYS = 7;
    static constexpr int MAX_PERCENT = 100;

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

    /// a + b, held at the ends of the int range instead of overflowing (coins, counters).
    static int SaturatingAdd(int a, int b);
    /// v held to the int range.
    static int SaturateToInt(std::int64_t v);
    /// Adds coins to the balance, which stops at the largest int.
    void AddCoins(int coins) { Coin = SaturatingAdd(Coin, coins); }
    /// Coins an upgrade price charges: truncated toward zero. Prices beyond any int balance stay beyond it
    /// (never wrapped), so `Coin >= Charge(price)` is the whole affordability test.
    static std::int64_t Charge(float price);
    /// The price as the menu shows it: Charge held to the int range.
    static int ShownPrice(float price);
    /// The price after one purchase at `price`: a tenth dearer, held at MAX_PRICE.
    static float NextPrice(float price);
    /// One fire-speed / fire-power purchase's gain, held at the top of the range; at the top the upgrade's
    /// price becomes MAX_PRICE, beyond any balance.
    void RaiseFireSpeed();
    void RaiseFirePower();

    /// Brings every field into the range its laws compute with (see the MIN_/MAX_ constants; counters, coins
    /// and trial runs are never negative; HighPercent is a percent; the reward day wraps into its cycle; a
    /// float that is not a number takes the default of a new record; a topped-out upgrade costs MAX_PRICE).
    /// Returns the names of the fields it changed, e.g. "FireSpeed", "CannonStatuses[3].NumTry".
    std::vector<std::string> BringIntoRange();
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
