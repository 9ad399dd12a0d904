#include "game/dialogs/DialogIdleEarn.h"

#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/menu/MenuUI.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qv {

int DialogIdleEarn::ComputeEarn(double seconds, int currentLevel, float coinUpgradeSpeed,
                                float coinUpgradePower, float firePower) {
    const double raw = std::trunc(seconds / SECONDS_PER_COIN * (static_cast<double>(currentLevel) + 1));
    const float cap = std::min((coinUpgradeSpeed + coinUpgradePower) * firePower, MAX_EARN);
    // Compared before any conversion to int: years away (or a stamp far in the past) must not overflow,
    // and a clock set back or a damaged record must not take coins away.
    if (!(raw > 0) || !(cap > 0)) return 0;
    if (raw >= static_cast<double>(cap)) return static_cast<int>(cap);
    return static_cast<int>(std::min(static_cast<float>(static_cast<int>(raw)), cap));
}

void DialogIdleEarn::Awake() {
    Popup::Awake();
    BindClick(ButtonCollect.Get(), this, &DialogIdleEarn::Collect);
    BindClick(ButtonX3.Get(), this, &DialogIdleEarn::RequestTriple);
}

Button* DialogIdleEarn::BackButton() const { return ButtonCollect.Get(); }

void DialogIdleEarn::Show() {
    Popup::Show();
    ++_opening;
    _paid = false;
    DataGame& data = Preference::Instance().DataGame;
    const std::int64_t now = Clock::Current().NowTicks();
    const double seconds =
        static_cast<double>(now - data.LastOnlineTime) / static_cast<double>(Clock::TICKS_PER_SECOND);
    _coinEarn =
        ComputeEarn(seconds, data.CurrentLevel, data.CoinUpgradeSpeed, data.CoinUpgradePower, data.FirePower);
    if (qv::Text* text = TextCoin.Get()) text->SetText(std::to_string(_coinEarn));
    data.LastOnlineTime = now;
}

bool DialogIdleEarn::Pay(int coins) {
    if (_paid) return false;
    _paid = true;
    if (qv::PlayController* play = Play())
        if (qv::MenuUI* menu = play->MenuUI.Get()) menu->StartAddCoinEffect(coins);
    return true;
}

void DialogIdleEarn::Collect() {
    if (IsClosing() || !GetGameObject()->ActiveSelf()) return;
    Hide();
    Pay(_coinEarn);
}

void DialogIdleEarn::RequestTriple() {
    AdsController* ads = GameController::AdsController();
    if (!ads) return;
    ads->ShowReward([ref = Ref<DialogIdleEarn>(this), opening = _opening] {
        if (DialogIdleEarn* dialog = ref.Get()) dialog->OnTriple(opening);
    });
}

// The video belongs to one opening: a reward that arrives after that opening was already paid (or for an
// earlier opening) pays nothing more, so one absence is never paid twice.
void DialogIdleEarn::OnTriple(std::uint32_t opening) {
    if (opening != _opening || _paid) return;
    if (GetGameObject()->ActiveSelf() && !IsClosing()) Hide();
    Pay(_coinEarn * VIDEO_MULTIPLIER);
    if (AnalyticsController* analytics = GameController::AnalyticsController())
        analytics->LogEvent("x3_idle_earn");
}

}  // namespace qv
