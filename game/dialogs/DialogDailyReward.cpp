/*
 * Shows one day of the reward cycle, records it as taken and pays it out. Show paints the cells
 * and fixes _currentDay; the end of the opening or the collect press then stamps the record,
 * whichever is first. TakeReward pays from _currentDay rather than from the saved cycle count,
 * which stamping has already moved on. The reward is either trial runs plus the cannon shop, or
 * coins handed to the menu's coin effect.
 */
#include "game/dialogs/DialogDailyReward.h"

#include "engine/platform/Clock.h"
#include "engine/ui/Image.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/dialogs/Day.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogShopCanon.h"
#include "game/menu/MenuUI.h"

namespace qv {
namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void DialogDailyReward::Awake() {
    Popup::Awake();
    BindClick(ButtonCollect.Get(), this, &DialogDailyReward::TakeReward);
}

Button* DialogDailyReward::BackButton() const { return ButtonCollect.Get(); }

int DialogDailyReward::CoinBonus(int day) const {
    return day >= 0 && day < CYCLE_DAYS ? _coinBonus[static_cast<size_t>(day)] : 0;
}

void DialogDailyReward::Show(int day) {
    Popup::Show();
    _currentDay = day;
    // Without this reset, a second opening of the same dialog object would not be stamped.
    _stamped = false;
    const std::vector<CannonStatus>& cannons = Preference::Instance().DataGame.CannonStatuses;
    for (size_t i = 0; i < Days.size(); ++i) {
        Day* cell = Days[i].Get();
        if (!cell) continue;
        const int index = static_cast<int>(i);
        if (Image* background = cell->Background.Get()) background->SetColor(ColorNormal);
        SetActive(cell->GoDone, index < day);
        SetActive(cell->Flash, false);
        // On these days the cell index doubles as the cannon id, so day 4 looks up cannon 4 and
        // shows coins only if it is already open.
        if (index >= FIRST_CANNON_DAY && index < CYCLE_DAYS) {
            const bool open = i < cannons.size() && cannons[i].IsOpen;
            SetActive(cell->GoCannon, !open);
            SetActive(cell->GoCoin, open);
        }
    }
    if (day >= 0 && static_cast<size_t>(day) < Days.size())
        if (Day* today = Days[static_cast<size_t>(day)].Get()) {
            if (Image* background = today->Background.Get()) background->SetColor(ColorFocus);
            SetActive(today->Flash, true);
        }
}

void DialogDailyReward::OnShowComplete() {
    Popup::OnShowComplete();
    StampDay();
}

// Closing kills the opening fade, so a reward taken before the fade ends would otherwise be paid without
// the day counting as taken, and offered and paid again on the next return.
void DialogDailyReward::StampDay() {
    if (_stamped) return;
    _stamped = true;
    DataGame& data = Preference::Instance().DataGame;
    data.DailyRewardLastTime = Clock::Current().NowTicks();
    // Wraps after the last day: a count of 6 becomes 0, so the cycle starts over.
    data.DailyRewardCycleCount = (data.DailyRewardCycleCount + 1) % CYCLE_DAYS;
}

void DialogDailyReward::TakeReward() {
    // A second press during the closing slide must not pay the day twice.
    if (IsClosing() || !GetGameObject()->ActiveSelf()) return;
    // Does nothing if the opening has already finished, since the day was stamped then.
    StampDay();
    Hide();
    DataGame& data = Preference::Instance().DataGame;
    const int day = _currentDay;
    // An already open cannon falls through to the coins, matching the picture Show chose for the
    // cell.
    if (day >= FIRST_CANNON_DAY && day < CYCLE_DAYS &&
        static_cast<size_t>(day) < data.CannonStatuses.size() &&
        !data.CannonStatuses[static_cast<size_t>(day)].IsOpen) {
        int& trials = data.CannonStatuses[static_cast<size_t>(day)].NumTry;
        // Adds to runs left from before: 1 becomes 3.
        trials = DataGame::SaturatingAdd(trials, TRIAL_RUNS);
        if (qv::DialogManager* dialogs = GameController::DialogManager())
            if (qv::DialogShopCanon* shop = dialogs->DialogShopCanon()) shop->Show(day);
        return;
    }
    const int coins = CoinBonus(day);
    if (day < 0 || day >= CYCLE_DAYS) return;
    if (qv::PlayController* play = Play())
        if (qv::MenuUI* menu = play->MenuUI.Get()) menu->StartAddCoinEffect(coins);
}

}  // namespace qv
