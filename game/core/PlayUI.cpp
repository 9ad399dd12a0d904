/*
 * Keeps the labels and the bar of the in-game HUD in step with the run. SurvivalRun selects the
 * mode: a level run goes through SetLevel, UpdateProgress or UpdateProgress2 and SetPercent, a
 * survival run through SetLevel and AddScore. Both paths write Score and the same score label, so
 * SetLevel has to run first to clear what the previous run left. The references are tested before
 * use, so a missing label or bar is skipped.
 */
#include "game/core/PlayUI.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/FormatUtil.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"

#include <algorithm>
#include <string>

namespace qv {

bool PlayUI::SurvivalRun() const {
    qv::PlayController* pc = GameState::PlayController();
    return pc && pc->SurvivalMode;
}

void PlayUI::SetGroupActive(Text* child, bool active) {
    if (!child) return;
    if (Transform* group = child->GetTransform()->Parent()) group->GetGameObject()->SetActive(active);
}

void PlayUI::SetLevel(int level) {
    if (SurvivalRun()) {
        Score = 0;
        // Adding nothing redraws both score labels; the best score can't drop, because AddScore
        // takes the larger value.
        AddScore(0);
        SetGroupActive(TextCurrentLevel.Get(), false);
        return;
    }
    Preference::Instance().DataGame.CurrentLevel = level;
    // `level` is zero-based: 4 shows "Lv 5" here and "6" as the next level.
    if (Text* current = TextCurrentLevel.Get()) current->SetText("Lv " + std::to_string(level + 1));
    if (Text* next = TextNextLevel.Get()) next->SetText(std::to_string(level + 2));
    // A slide still running would overwrite the zero set below.
    _tweenProgress.Kill();
    if (Slider* bar = Progress.Get()) bar->SetValue(0);
    SetPercent(0);
    SetGroupActive(TextCurrentLevel.Get(), true);
}

void PlayUI::Open() {
    GameState::Open();
    const bool survival = SurvivalRun();
    SetGroupActive(TextCurrentLevel.Get(), !survival);
    SetGroupActive(TextHighScore.Get(), survival);
    if (Slider* bar = Progress.Get()) bar->GetGameObject()->SetActive(!survival);
}

void PlayUI::SetPercent(int score) {
    score = std::min(score, 100);
    if (Text* text = TextScore.Get()) text->SetText(std::to_string(score) + "%");
    Score = score;
}

void PlayUI::SlideProgress(float value) {
    Slider* bar = Progress.Get();
    if (!bar) return;
    _tweenProgress.Kill();
    _tweenProgress = Tween::To(
        bar, [bar] { return bar->Value(); }, [bar](float v) { bar->SetValue(v); }, value, GameState::TIME_M);
}

void PlayUI::UpdateProgress(int ball) {
    const int n = _numberOfBallToSpawn;
    if (n == 0) return;
    SlideProgress(static_cast<float>(ball + 1) * 100.f / static_cast<float>(n));
    // With n = 40 and ball = 9 this gives 10 * 100 / 40 = 25. At ball = 39 the bar slides to 100
    // while the label is held at 99.
    SetPercent(std::min((ball + 1) * 100 / n, 99));
}

void PlayUI::UpdateProgress2(float value) {
    SlideProgress(value);
    // The fraction is cut off, so 99.9 shows 99% while the bar gets the exact value.
    SetPercent(static_cast<int>(value));
}

void PlayUI::AddScore(int score) {
    Score += score;
    if (Text* text = TextScore.Get()) text->SetText(FormatUtil::FormatMoneyDetail(Score));
    DataGame& data = Preference::Instance().DataGame;
    // Raises the best score in memory only; nothing is saved here.
    data.HighScore = std::max(data.HighScore, Score);
    if (Text* best = TextHighScore.Get()) best->SetText(FormatUtil::FormatHighScore(data.HighScore));
}

void PlayUI::Update() {
    if (Text* coins = TextCoin.Get())
        coins->SetText(FormatUtil::FormatMoney(Preference::Instance().DataGame.Coin));
}

}  // namespace qv
