/*
 * Opens, refreshes and pays out the daily missions from the counters and flags in the saved
 * record. Show must run before any collecting, because it computes the three reward amounts that
 * the collect methods pay until the next opening. Each collect method checks readiness and the
 * taken flag, adds coins, hides its button, starts the coin effect and refreshes the menu badge.
 * CheckDone rederives the bonus state from the record, so collecting a mission can make a bonus
 * ready at once.
 */
#include "game/dialogs/DialogDailyMission.h"

#include "engine/core/Random.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/FormatUtil.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/dialogs/MissionItem.h"
#include "game/menu/MenuUI.h"

#include <algorithm>

namespace qv {
namespace {
constexpr Color READY{1, 1, 1, 1};
constexpr Color NOT_READY{0.5f, 0.5f, 0.5f, 1};
constexpr float COIN_SCALE = 0.85f;
constexpr float COIN_TIME_MIN = 0.4f, COIN_TIME_MAX = 0.6f;
constexpr float COIN_MID_ALPHA = 0.3f;
constexpr float COIN_FADE_OUT = 0.2f;

DataGame& Record() { return Preference::Instance().DataGame; }

/// The opacity of a button's canvas group (1 without one).
float Opacity(const Button* button) {
    // A null button counts as fully transparent, so the collect methods return before they use the
    // pointer.
    if (!button) return 0;
    const CanvasGroup* group = button->GetComponent<CanvasGroup>();
    return group ? group->Alpha() : 1.f;
}

// Readiness is kept in the look itself: the alpha set here is what Opacity reads back when a bonus
// is pressed. Clicks are not switched off here, so the press handlers have to do the filtering.
void SetReady(Button* button, bool ready) {
    if (!button) return;
    if (CanvasGroup* group = button->GetComponent<CanvasGroup>())
        group->SetAlpha(ready ? 1.f : MissionItem::NOT_READY_ALPHA);
    if (Image* image = button->GetComponent<Image>()) image->SetColor(ready ? READY : NOT_READY);
}

void SetButtonLabel(Button* button, int coins) {
    if (!button) return;
    if (Text* label = button->GetGameObject()->GetComponentInChildren<Text>(true))
        label->SetText(FormatUtil::FormatMoney(coins));
}

// The index order must match MissionItems and DoneMi, since Show uses one index for all three. Any
// index other than 0 to 2 reads the boss counter.
int Counter(const DataGame& data, int mission) {
    switch (mission) {
        case 0:
            return data.NumBallShoot;
        case 1:
            return data.NumUpgradeSpeed;
        case 2:
            return data.NumPlay;
        default:
            return data.NumBossKill;
    }
}

qv::MenuUI* Menu() {
    qv::PlayController* play = GameState::PlayController();
    return play ? play->MenuUI.Get() : nullptr;
}

void RefreshBadge() {
    if (qv::MenuUI* menu = Menu()) menu->UpdateMission();
}
}  // namespace

void DialogDailyMission::Awake() {
    Popup::Awake();
    if (Button* close = ButtonClose.Get())
        close->OnClick().AddListener([ref = Ref<DialogDailyMission>(this)] {
            if (DialogDailyMission* dialog = ref.Live()) dialog->Hide();
        });
    for (int i = 0; i < MISSIONS; ++i) {
        MissionItem* item = MissionItems[static_cast<size_t>(i)].Get();
        if (!item || !item->ButtonCollect) continue;
        // The index is captured by value, so each row's listener keeps its own mission number
        // after the loop ends.
        item->ButtonCollect->OnClick().AddListener([ref = Ref<DialogDailyMission>(this), i] {
            if (DialogDailyMission* dialog = ref.Live()) dialog->CollectMission(i);
        });
    }
    BindClick(Button2.Get(), this, &DialogDailyMission::CollectBonus2);
    BindClick(Button4.Get(), this, &DialogDailyMission::CollectBonus4);
}

Button* DialogDailyMission::BackButton() const { return ButtonClose.Get(); }

void DialogDailyMission::Show() {
    Popup::Show();
    const DataGame& data = Record();
    // Integer division drops the units before scaling: a charge of 1234 gives 123 * 5 = 615, so
    // the rewards are 1230, 2460 and 4920, and a charge from 0 to 9 gives 0. The 64-bit type
    // leaves room for the factor 8 before SaturateToInt brings the result back to int.
    const std::int64_t a = DataGame::Charge(data.CoinUpgradePower) / 10 * 5;
    _reward = DataGame::SaturateToInt(2 * a);
    _reward2Day = DataGame::SaturateToInt(4 * a);
    _reward4Day = DataGame::SaturateToInt(8 * a);
    for (int i = 0; i < MISSIONS; ++i) {
        MissionItem* item = MissionItems[static_cast<size_t>(i)].Get();
        if (!item) continue;
        item->SetValue(Counter(data, i), data.DoneMi[static_cast<size_t>(i)]);
        SetButtonLabel(item->ButtonCollect.Get(), _reward);
    }
    SetButtonLabel(Button2.Get(), _reward2Day);
    SetButtonLabel(Button4.Get(), _reward4Day);
    CheckDone();
    if (AnalyticsController* analytics = GameController::AnalyticsController())
        analytics->LogEvent("click_daily_mission");
}

// Works from the number of collected missions, whichever they are: with two, the first two steps
// turn green and Button2 is ready while Button4 stays dimmed. A bonus already taken is hidden,
// whatever the count.
void DialogDailyMission::CheckDone() {
    const DataGame& data = Record();
    const int n = static_cast<int>(std::count(data.DoneMi.begin(), data.DoneMi.end(), true));
    SetReady(Button2.Get(), n >= 2);
    SetReady(Button4.Get(), n == MISSIONS);
    for (size_t i = 0; i < ImageStep.size(); ++i)
        if (Image* step = ImageStep[i].Get())
            step->SetColor(static_cast<int>(i) < n ? ColorGreen : ColorBlack);
    if (Button* b = Button2.Get()) b->GetGameObject()->SetActive(!data.DoneMi2);
    if (Button* b = Button4.Get()) b->GetGameObject()->SetActive(!data.DoneMi4);
}

void DialogDailyMission::CollectMission(int index) {
    MissionItem* item = MissionItems[static_cast<size_t>(index)].Get();
    Button* button = item ? item->ButtonCollect.Get() : nullptr;
    DataGame& data = Record();
    // Passing this test also proves that button is not null, because Opacity returns 0 for null.
    // The saved flag blocks a second payment.
    if (Opacity(button) < 1.f || data.DoneMi[static_cast<size_t>(index)]) return;
    data.DoneMi[static_cast<size_t>(index)] = true;
    button->GetGameObject()->SetActive(false);
    // The coins are added before StartCoinEffect, which calls the menu's UpgradePrice, so that
    // call already finds the new balance.
    data.AddCoins(_reward);
    StartCoinEffect(button->GetTransform()->Position());
    CheckDone();
    RefreshBadge();
}

void DialogDailyMission::CollectBonus2() {
    Button* button = Button2.Get();
    DataGame& data = Record();
    if (Opacity(button) < 1.f || data.DoneMi2) return;
    data.AddCoins(_reward2Day);
    // Bonus flags are kept apart from DoneMi, so taking one changes neither the step bar nor the
    // other bonus, and hiding the button here is enough without a CheckDone.
    data.DoneMi2 = true;
    button->GetGameObject()->SetActive(false);
    StartCoinEffect(button->GetTransform()->Position());
    RefreshBadge();
}

void DialogDailyMission::CollectBonus4() {
    Button* button = Button4.Get();
    DataGame& data = Record();
    if (Opacity(button) < 1.f || data.DoneMi4) return;
    data.AddCoins(_reward4Day);
    StartCoinEffect(button->GetTransform()->Position());
    data.DoneMi4 = true;
    button->GetGameObject()->SetActive(false);
    RefreshBadge();
}

void DialogDailyMission::StartCoinEffect(Vec3 position) {
    if (qv::MenuUI* menu = Menu()) menu->UpgradePrice();
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_FLY);
    for (int i = 0; i < FLY_COINS; ++i) FlyCoin(position);
}

// One coin: out from `position` to a random point a little above it, spinning and half fading, then gone.
void DialogDailyMission::FlyCoin(Vec3 position) {
    const Sprite* sprite =
        SpriteCoins.empty()
            ? nullptr
            : SpriteCoins[static_cast<size_t>(Random::Range(0, static_cast<int>(SpriteCoins.size())))];
    Image* image = CreateImage(sprite, GetTransform());
    image->SetRaycastTarget(false);
    Transform* t = image->GetTransform();
    t->SetPosition({position.x, position.y, 0});
    t->SetLocalScale({COIN_SCALE, COIN_SCALE, COIN_SCALE});
    const float time = Random::Range(COIN_TIME_MIN, COIN_TIME_MAX);
    RectTransform* rect = RectTransform::Of(image->GetGameObject());
    // Read after SetPosition, so that the random drift starts at the button's place, expressed in
    // anchored coordinates.
    const Vec2 from = rect->AnchoredPosition();
    const Vec2 to{from.x + static_cast<float>(Random::Range(-50, 50)),
                  from.y + static_cast<float>(Random::Range(-20, 150))};
    auto fade = [image](float alpha, float duration) {
        return Tween::ToAlpha(
                   image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); },
                   alpha, duration)
            .SetEase(Ease::Linear);
    };
    Ref<Image> coin(image);
    // The callback starts spin, drift and half fade together; the sequence itself waits two thirds
    // of time, then fades out. At time 0.6 that is 0.4 s of waiting plus 0.2 s, ending with the
    // drift; the coin object is destroyed on completion.
    Tween::NewSequence()
        .AppendCallback([coin, rect, to, time, fade] {
            Image* live = coin.Get();
            if (!live) return;
            TweenLocalRotate(live->GetTransform(), static_cast<float>(Random::Range(0, 360)), time)
                .SetEase(Ease::Linear);
            Tween::To(
                rect, [rect] { return rect->AnchoredPosition(); },
                [rect](Vec2 p) { rect->SetAnchoredPosition(p); }, to, time)
                .SetEase(Ease::Linear);
            fade(COIN_MID_ALPHA, time);
        })
        .AppendInterval(2 * time / 3)
        .Append(fade(0.f, COIN_FADE_OUT))
        .SetTarget(image)
        .OnComplete([coin] {
            if (Image* done = coin.Get()) Destroy(done->GetGameObject());
        });
}

}  // namespace qv
