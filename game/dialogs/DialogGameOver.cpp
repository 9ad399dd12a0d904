#include "game/dialogs/DialogGameOver.h"

#include "engine/ui/Text.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/FormatUtil.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/menu/MenuUI.h"

#include <algorithm>
#include <string>

namespace qv {
namespace {
/// Level from which the between-levels ad may follow a lost run.
constexpr int AD_FROM_LEVEL = 2;

void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}
}  // namespace

void DialogGameOver::Awake() {
    Popup::Awake();
    BindClick(ButtonContinue.Get(), this, &DialogGameOver::Continue);
    BindClick(ButtonX2Coin.Get(), this, &DialogGameOver::RequestDoubleCoins);
}

Button* DialogGameOver::BackButton() const { return ButtonContinue.Get(); }

void DialogGameOver::Show() {
    Popup::Show();
    DataGame& data = Preference::Instance().DataGame;
    qv::PlayController* play = Play();
    const int score = play && play->PlayUI ? play->PlayUI->Score : 0;
    if (play && play->SurvivalMode) {
        SetLabel(TextScore, FormatUtil::FormatMoneyDetail(score));
        data.HighScore = std::max(data.HighScore, score);
        SetLabel(TextHightScore, FormatUtil::FormatMoneyDetail(data.HighScore));
        SetLabel(TextCoin, FormatUtil::FormatMoneyDetail(play->CurrentCoin));
        return;
    }
    // Twice the shown level number: it enlarges the total shown and what the double-coins reward pays;
    // the coins themselves reached the balance while they were picked up.
    int coins = 0;
    if (play) coins = play->CurrentCoin += data.CurrentLevel * 2 + 2;
    SetLabel(TextScore, std::to_string(score) + "%");
    data.HighPercent = std::max(data.HighPercent, score);
    SetLabel(TextHightScore, std::to_string(data.HighPercent) + "%");
    SetLabel(TextCoin, FormatUtil::FormatMoneyDetail(coins));
}

void DialogGameOver::Continue() {
    if (IsClosing() || !GetGameObject()->ActiveSelf()) return;
    Hide();
    qv::PlayController* play = Play();
    if (!play) return;
    play->ContinueGameOver();
    if (Preference::Instance().DataGame.CurrentLevel >= AD_FROM_LEVEL && play->CountPlay % 2 != 0)
        if (AdsController* ads = GameController::AdsController()) ads->ShowInterstitial();
}

void DialogGameOver::RequestDoubleCoins() {
    AdsController* ads = GameController::AdsController();
    if (!ads) return;
    ads->ShowReward([ref = Ref<DialogGameOver>(this)] {
        if (DialogGameOver* dialog = ref.Get()) dialog->OnDoubleCoins();
    });
}

// A reward that comes once the player has already left the dialog still pays, but must not leave the
// lost run a second time: by then the menu (or a new run) is up.
void DialogGameOver::OnDoubleCoins() {
    const bool stillOpen = GetGameObject()->ActiveSelf() && !IsClosing();
    qv::PlayController* play = Play();
    const int coins = play ? play->CurrentCoin : 0;
    if (stillOpen) {
        Hide();
        if (play) play->ContinueGameOver();
    }
    if (play)
        if (qv::MenuUI* menu = play->MenuUI.Get()) menu->StartAddCoinEffect(coins);
    if (AnalyticsController* analytics = GameController::AnalyticsController())
        analytics->LogEvent("user_x2_coin");
}

}  // namespace qv
