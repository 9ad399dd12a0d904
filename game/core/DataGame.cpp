#include "game/core/DataGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {
namespace {

// Truncates toward zero; values beyond the int range (only an edited record gets there) saturate instead
// of being undefined.
int TruncateToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Holds v in [lo, hi]; NaN becomes `otherwise`. Notes `name` when v changes.
template <class T>
void Bound(T& v, T lo, T hi, const char* name, std::vector<std::string>& changed, T otherwise = T{}) {
    T bounded = v;
    if (bounded != bounded)
        bounded = otherwise;
    else
        bounded = std::clamp(bounded, lo, hi);
    if (bounded == v) return;
    v = bounded;
    changed.emplace_back(name);
}

}  // namespace

int DataGame::SaturateToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int DataGame::SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<std::int64_t>(a) + b); }

std::int64_t DataGame::Charge(float price) {
    // A price is a float that may come from an edited record: beyond 2^62, or NaN, it is simply unpayable.
    if (!(price < 4.0e18f)) return std::numeric_limits<std::int64_t>::max();
    if (price <= -4.0e18f) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(price);
}

int DataGame::ShownPrice(float price) { return SaturateToInt(Charge(price)); }

float DataGame::NextPrice(float price) { return std::min(price + price * PRICE_GROWTH, MAX_PRICE); }

// At the top of its range an upgrade is no longer for sale: its price goes where the law takes it after
// the last purchase a balance can pay, beyond any balance. Play from a new record gets there on its own;
// this keeps an edited record (top speed, low price) from selling upgrades that add nothing.
void DataGame::RaiseFireSpeed() {
    FireSpeed = std::min(SaturatingAdd(FireSpeed, 1), MAX_FIRE_SPEED);
    if (FireSpeed == MAX_FIRE_SPEED) CoinUpgradeSpeed = MAX_PRICE;
}

void DataGame::RaiseFirePower() {
    FirePower = std::min(FirePower + POWER_STEP, MAX_FIRE_POWER);
    if (FirePower == MAX_FIRE_POWER) CoinUpgradePower = MAX_PRICE;
}

std::vector<std::string> DataGame::BringIntoRange() {
    constexpr int INT_TOP = std::numeric_limits<int>::max();
    const DataGame defaults;
    std::vector<std::string> changed;
    for (size_t i = 0; i < CannonStatuses.size(); ++i) {
        const std::string name = "CannonStatuses[" + std::to_string(i) + "].NumTry";
        Bound(CannonStatuses[i].NumTry, 0, INT_TOP, name.c_str(), changed);
    }
    Bound(Coin, 0, INT_TOP, "Coin", changed);
    Bound(CoinUpgradeSpeed, MIN_PRICE, MAX_PRICE, "CoinUpgradeSpeed", changed, defaults.CoinUpgradeSpeed);
    Bound(CoinUpgradePower, MIN_PRICE, MAX_PRICE, "CoinUpgradePower", changed, defaults.CoinUpgradePower);
    Bound(LastOnlineTime, std::int64_t{0}, MAX_TICKS, "LastOnlineTime", changed);
    if (DailyRewardCycleCount < 0 || DailyRewardCycleCount >= REWARD_CYCLE_DAYS) {
        // A cycle counted on without wrapping still names its day.
        DailyRewardCycleCount =
            (DailyRewardCycleCount % REWARD_CYCLE_DAYS + REWARD_CYCLE_DAYS) % REWARD_CYCLE_DAYS;
        changed.emplace_back("DailyRewardCycleCount");
    }
    Bound(DailyRewardLastTime, std::int64_t{0}, MAX_TICKS, "DailyRewardLastTime", changed);
    Bound(NumLose, 0, INT_TOP, "NumLose", changed);
    Bound(NumBallShoot, 0, INT_TOP, "NumBallShoot", changed);
    Bound(NumUpgradeSpeed, 0, INT_TOP, "NumUpgradeSpeed", changed);
    Bound(NumBossKill, 0, INT_TOP, "NumBossKill", changed);
    Bound(NumPlay, 0, INT_TOP, "NumPlay", changed);
    Bound(HighScore, 0, INT_TOP, "HighScore", changed);
    Bound(HighPercent, 0, MAX_PERCENT, "HighPercent", changed);
    Bound(CurrentLevel, 0, MAX_CURRENT_LEVEL, "CurrentLevel", changed);
    Bound(FirePower, MIN_FIRE_POWER, MAX_FIRE_POWER, "FirePower", changed, defaults.FirePower);
    Bound(FireSpeed, MIN_FIRE_SPEED, MAX_FIRE_SPEED, "FireSpeed", changed);
    // Topped-out upgrades are no longer for sale (see RaiseFireSpeed).
    if (FireSpeed == MAX_FIRE_SPEED)
        Bound(CoinUpgradeSpeed, MAX_PRICE, MAX_PRICE, "CoinUpgradeSpeed", changed);
    if (FirePower == MAX_FIRE_POWER)
        Bound(CoinUpgradePower, MAX_PRICE, MAX_PRICE, "CoinUpgradePower", changed);
    return changed;
}

int DataGame::CoinDrop() const {
    const float p = FirePower;
    const float v = (p + static_cast<float>(FireSpeed) / 10.0f + 0.6f) * 0.75f;
    int a = TruncateToInt(v);
    if (p > static_cast<float>(a)) a = TruncateToInt(p);
    return a >= 2 ? a : 1;
}

void DataGame::ResetDailyReward() {
    NumBossKill = 0;
    NumPlay = 0;
    NumBallShoot = 0;
    NumUpgradeSpeed = 0;
    DoneMi.fill(false);
    DoneMi2 = false;
    DoneMi4 = false;
}

int DataGame::SafeCanonIndex() const {
    return CurrenCanon >= 0 && static_cast<size_t>(CurrenCanon) < CannonStatuses.size() ? CurrenCanon : 0;
}

void DataGame::GrowCannonStatuses() {
    if (CannonStatuses.size() >= static_cast<size_t>(CANNON_COUNT)) return;
    std::vector<CannonStatus> grown(CANNON_COUNT);
    for (int i = 0; i < CANNON_COUNT; ++i) grown[i].Id = i;
    for (size_t i = 0; i < CannonStatuses.size(); ++i) grown[i] = CannonStatuses[i];
    CannonStatuses = std::move(grown);
}

std::vector<CannonStatus> DataGame::DefaultCannonStatuses() {
    std::vector<CannonStatus> list(CANNON_COUNT);
    for (int i = 0; i < CANNON_COUNT; ++i) {
        list[i].Id = i;
        list[i].IsOpen = i == 0 || i == 1 || (i >= 3 && i <= 6);
    }
    return list;
}

}  // namespace qv
