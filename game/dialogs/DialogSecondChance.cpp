#include "game/dialogs/DialogSecondChance.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"

#include <string>

namespace qv {

void DialogSecondChance::Awake() {
    Popup::Awake();
    BindClick(ButtonSecondChance.Get(), this, &DialogSecondChance::SecondChance);
}

void DialogSecondChance::Show() {
    Popup::Show();
    _end = false;
    _timedOut = false;
    _time = COUNTDOWN;
    if (Text* label = TextTime.Get()) label->SetText(std::to_string(static_cast<int>(_time)));
}

void DialogSecondChance::Update() {
    if (_end) return;
    _time -= Time::deltaTime();
    if (Text* label = TextTime.Get()) label->SetText(std::to_string(static_cast<int>(_time)));
    if (_time > 0) return;
    _time = 0;
    _end = true;
    _timedOut = true;
    Hide();
    // The play controller has marked the second chance as used: this call shows the game-over dialog.
    if (qv::PlayController* play = Play()) play->GameOver();
}

void DialogSecondChance::SecondChance() {
    AdsController* ads = GameController::AdsController();
    if (!ads) return;
    ads->ShowReward([ref = Ref<DialogSecondChance>(this)] {
        if (DialogSecondChance* dialog = ref.Get()) dialog->OnReward();
    });
}

// A reward that arrives after the countdown ran out comes too late: the run is over and the game-over
// dialog is up, so resuming would play on behind it.
void DialogSecondChance::OnReward() {
    if (_timedOut) return;
    _end = true;
    Hide();
    if (qv::PlayController* play = Play()) play->SecondChance();
    if (AnalyticsController* analytics = GameController::AnalyticsController())
        analytics->LogEvent("use_second_chance", "level",
                            static_cast<float>(Preference::Instance().DataGame.CurrentLevel));
}

}  // namespace qv
