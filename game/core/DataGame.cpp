#include "game/core/DataGame.h"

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

}  // namespace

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
