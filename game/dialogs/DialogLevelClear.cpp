#include "game/dialogs/DialogLevelClear.h"

#include "engine/core/Random.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AdsController.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameColor.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/dialogs/DialogManager.h"

#include <string>

namespace qv {
namespace {
/// How far the level number slides out and in, and its timings, seconds.
constexpr float SLIDE_X = 60;
constexpr float SLIDE_PAUSE = 0.2f;
constexpr float SLIDE_TIME = 0.2f;
constexpr float SLIDE_GAP = 0.1f;
/// Confetti starts this far above the top edge and ends this far below the bottom edge.
constexpr float CONFETTI_MARGIN = 20;
/// Levels from which the between-levels ad may follow a clear, and the level of the rating request.
constexpr int AD_FROM_LEVEL = 3;
constexpr int RATE_US_LEVEL = 7;
}  // namespace

void DialogLevelClear::Awake() {
    Popup::Awake();
    BindClick(ButtonContinue.Get(), this, &DialogLevelClear::Continue);
}

Button* DialogLevelClear::BackButton() const { return ButtonContinue.Get(); }

void DialogLevelClear::Show() {
    DataGame& data = Preference::Instance().DataGame;
    _coinBonus = static_cast<int>(data.FirePower * static_cast<float>(BONUS_PER_POWER));
    _bonusPaid = false;
    Popup::Show();
    // The slide of an earlier opening must not carry the new number off centre.
    _sequence.Kill();
    if (qv::Text* level = TextLevel.Get()) {
        Transform* t = level->GetTransform();
        Vec3 p = t->LocalPosition();
        t->SetLocalPosition({0, p.y, p.z});
        level->SetText(std::to_string(data.CurrentLevel));
    }
    if (qv::Text* bonus = TextCoinBonus.Get()) bonus->SetText(std::to_string(_coinBonus));
    DropConfetti();
}

// Inputs: the dialog manager's rectangle (width W, bottom B, height H) and the Firework sprite. Outputs:
// CONFETTI_COUNT inactive images after the dialog, each tinted, turned and squashed at random, waiting a
// random delay, then shown and falling from 20 units above the top to 20 below the bottom while turning,
// and destroyed when it lands.
void DialogLevelClear::DropConfetti() {
    Transform* parent = GetTransform()->Parent();
    if (!parent) return;
    RectTransform* area = parent->GetGameObject()->GetComponent<RectTransform>();
    Rect r = area ? area->GetRect() : Rect{-360, -640, 720, 1280};
    const float W = r.width, B = r.y, H = r.height;
    const auto& palette = GameColor::GAME_COLOR;
    for (int i = 0; i < CONFETTI_COUNT; ++i) {
        Image* piece = CreateImage(Firework, parent);
        piece->SetRaycastTarget(false);  // falling over the buttons, it must not take their presses
        piece->SetColor(palette[static_cast<size_t>(Random::Range(0, static_cast<int>(palette.size())))]);
        Transform* t = piece->GetTransform();
        t->SetLocalRotation(static_cast<float>(Random::Range(0, 360)));
        const float sx = Random::Range(0.5f, 1.f);
        const float sy = Random::Range(0.3f, 1.f);
        t->SetLocalScale({sx, sy, 1});
        t->SetLocalPosition({Random::Range(-W / 2, W / 2), B + H + CONFETTI_MARGIN, 0});
        GameObject* go = piece->GetGameObject();
        go->SetActive(false);
        const float d = Random::Range(0.8f, 1.6f);
        const float delay = Random::Range(0.f, 1.f);
        TweenLocalRotate(t, static_cast<float>(Random::Range(0, 360)), d, RotateMode::Fast)
            .SetEase(Ease::Linear)
            .SetDelay(delay)
            .OnStart([ref = Ref<GameObject>(go)] {
                if (GameObject* g = ref.Live()) g->SetActive(true);
            });
        TweenLocalMoveY(t, B - CONFETTI_MARGIN, d)
            .SetEase(Ease::Linear)
            .SetDelay(delay)
            .OnComplete([ref = Ref<GameObject>(go)] {
                if (GameObject* g = ref.Live()) Destroy(g);
            });
    }
}

void DialogLevelClear::OnShowComplete() {
    Popup::OnShowComplete();
    _sequence.Kill();
    if (qv::Text* level = TextLevel.Get()) {
        Transform* t = level->GetTransform();
        _sequence = Tween::NewSequence();
        _sequence.AppendInterval(SLIDE_PAUSE)
            .Append(TweenLocalMoveX(t, -SLIDE_X, SLIDE_TIME).SetEase(Ease::Linear))
            .AppendCallback([ref = Ref<qv::Text>(level)] {
                qv::Text* label = ref.Get();
                if (!label) return;
                Transform* lt = label->GetTransform();
                Vec3 p = lt->LocalPosition();
                lt->SetLocalPosition({SLIDE_X, p.y, p.z});
                label->SetText(std::to_string(Preference::Instance().DataGame.CurrentLevel + 1));
            })
            .AppendInterval(SLIDE_GAP)
            .Append(TweenLocalMoveX(t, 0, SLIDE_TIME).SetEase(Ease::Linear));
        _sequence.SetTarget(level);
    }
    PayBonus();
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_FLY);
}

void DialogLevelClear::PayBonus() {
    if (_bonusPaid) return;
    _bonusPaid = true;
    Preference::Instance().DataGame.AddCoins(_coinBonus);
}

void DialogLevelClear::Continue() {
    if (IsClosing()) return;  // a second press while the dialog slides out
    // Leaving while the dialog still opens cancels its opening fade, and with it the payment at its end.
    PayBonus();
    Hide();
    qv::PlayController* play = Play();
    if (!play) return;
    play->SetBackground(Random::Range(0, static_cast<int>(play->BackgroundPrefabs.size())));
    play->SetGameStatus(START);

    DataGame& data = Preference::Instance().DataGame;
    if (!data.RateUs && data.CurrentLevel == RATE_US_LEVEL)
        if (qv::DialogManager* dialogs = GameController::DialogManager())
            if (Popup* rate = dialogs->GetDialog(DialogKind::RATE_US)) {
                data.RateUs = true;
                rate->Show();
                return;
            }
    if (data.CurrentLevel >= AD_FROM_LEVEL && play->CountPlay % 2 != 0)
        if (AdsController* ads = GameController::AdsController()) ads->ShowInterstitial();
}

}  // namespace qv
