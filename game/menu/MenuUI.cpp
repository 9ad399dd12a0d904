/*
 * Runs the main menu on top of the player's record: binds the buttons, shows prices and balance,
 * sells the two upgrades, flies earned coins home and starts a run. Start and Open both go through
 * SetUpMenu, so the bindings exist whichever comes first. Purchases and landing coins change the
 * record and then call UpgradePrice to redraw the buttons, while Update rewrites the speed, power
 * and coin texts each frame. A press in the start area ends in StartGame, which acts only while
 * the play controller waits in START.
 */
#include "game/menu/MenuUI.h"

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/FormatUtil.h"
#include "game/app/GameController.h"
#include "game/app/PlayServiceController.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/Popup.h"
#include "game/menu/ModeGame.h"
#include "game/weapons/Canon.h"

#include <cmath>
#include <string>

namespace qv {
namespace {
/// The mode selector shows from this CurrentLevel on (exclusive): the eighth level.
constexpr int MODE_SELECTOR_AFTER_LEVEL = 6;
/// Coin fly: how many coins (20..29, drawn anew before each), their scale and timings, seconds.
constexpr int FLY_COINS_MIN = 20, FLY_COINS_MAX_EXCLUSIVE = 30;
constexpr float FLY_SCALE = 0.85f;
constexpr float FLY_BURST_MIN = 0.2f, FLY_BURST_MAX = 0.4f;
constexpr float FLY_HOME_MIN = 0.3f, FLY_HOME_MAX = 0.6f;
constexpr float FLY_HOME_DELAY = 0.3f;
constexpr float FLY_END_ALPHA = 0.2f;
/// The tutorial arrow bobs this far down and back, each way in this many seconds.
constexpr float ARROW_BOB = 10;
constexpr float ARROW_BOB_TIME = 0.3f;
constexpr Color AFFORDABLE{1, 1, 1, 1};
constexpr Color GREYED{0.5f, 0.5f, 0.5f, 1};
constexpr Color DIMMED{1, 1, 1, 0.5f};

void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}
// Switches the label's parent, so the whole group around the text shows or hides; a label without
// a parent is left alone.
void SetParentActive(const Ref<Text>& child, bool active) {
    if (Text* t = child.Get())
        if (Transform* parent = t->GetTransform()->Parent()) parent->GetGameObject()->SetActive(active);
}
// Returned by reference: changes made through it go straight into the shared record.
DataGame& Record() { return Preference::Instance().DataGame; }
}  // namespace

void MenuUI::Start() {
    GameState::Start();
    SetUpMenu();
}

// Once, whichever comes first: the panel's first frame or its first opening.
void MenuUI::SetUpMenu() {
    if (_menuSetUp) return;
    _menuSetUp = true;
    BindClick(ButonUpgradeSpeed.Get(), this, &MenuUI::UpgradeSpeed);
    BindClick(ButtonUpgradePower.Get(), this, &MenuUI::UpgradePower);
    if (Button* b = ButonUpgradeSpeed.Get())
        _priceSpeed = b->GetGameObject()->GetComponentInChildren<Text>(true);
    if (Button* b = ButtonUpgradePower.Get())
        _pricePower = b->GetGameObject()->GetComponentInChildren<Text>(true);
    BindDialog(ButtonShopCanon.Get(), static_cast<int>(DialogKind::SHOP_CANON));
    BindDialog(ButtonSetting.Get(), static_cast<int>(DialogKind::SETTING));
    // Has to follow the search for the price labels above, because ShowPrice skips a label that is
    // still null.
    UpgradePrice();
    if (Button* rank = ButtonRank.Get()) {
        rank->OnClick().AddListener([] {
            if (PlayServiceController* service = GameController::PlayServiceController())
                service->OpenLeaderBoard();
        });
        rank->GetGameObject()->SetActive(false);
    }
    BindDialog(ButtonDailyMission.Get(), static_cast<int>(DialogKind::DAILY_MISSION));
}

// The dialog is made now (so it exists from the menu's start on) and looked up again at each click, so a
// dialog kind without a template simply opens nothing and one destroyed meanwhile is made afresh.
void MenuUI::BindDialog(Button* button, int kind) {
    if (!button) return;
    const auto dialogKind = static_cast<DialogKind>(kind);
    if (qv::DialogManager* dialogs = GameController::DialogManager()) dialogs->GetDialog(dialogKind);
    button->OnClick().AddListener([dialogKind] {
        if (qv::DialogManager* dialogs = GameController::DialogManager())
            if (Popup* dialog = dialogs->GetDialog(dialogKind)) dialog->Show();
    });
}

void MenuUI::Open() {
    GameState::Open();
    // Open can run before Start, and the price refresh below needs the labels that SetUpMenu
    // finds.
    SetUpMenu();
    DataGame& data = Record();
    qv::PlayController* play = GameState::PlayController();
    // Without a play controller the menu falls back to the level group.
    const bool survival = play && play->SurvivalMode;
    SetParentActive(TextLevel, !survival);
    SetParentActive(TextHighScore, survival);
    // CurrentLevel counts from zero: 0 is shown as "Lv 1".
    const std::string level = "Lv " + std::to_string(data.CurrentLevel + 1);
    const std::string best = FormatUtil::FormatHighScore(data.HighScore);
    if (qv::ModeGame* mode = ModeGame.Get()) {
        mode->GetGameObject()->SetActive(data.CurrentLevel > MODE_SELECTOR_AFTER_LEVEL);
        mode->CheckFocus();
        SetLabel(mode->TextLevel, level);
        SetLabel(mode->TextHighScore, best);
    }
    SetLabel(TextLevel, level);
    SetLabel(TextHighScore, best);
    UpgradePrice();
    if (play && play->Tutorial) {
        // The request is used up here, so a later opening shows the tutorial only if the flag has
        // been set again.
        play->Tutorial = false;
        ShowTutorial();
    }
    UpdateMission();
}

void MenuUI::UpgradePrice() {
    DataGame& data = Record();
    SetPriceUpgradeSpeed(DataGame::ShownPrice(data.CoinUpgradeSpeed));
    SetPriceUpgradePower(DataGame::ShownPrice(data.CoinUpgradePower));
}

void MenuUI::SetPriceUpgradeSpeed(int price) {
    ShowPrice(ButonUpgradeSpeed.Get(), _priceSpeed.Get(), ImageCoinSpeed.Get(), FlashSpeed.Get(), price);
}

void MenuUI::SetPriceUpgradePower(int price) {
    ShowPrice(ButtonUpgradePower.Get(), _pricePower.Get(), ImageCoinPower.Get(), FlashPower.Get(), price);
}

// A price equal to the balance is affordable: with 100 coins, a price of 100 gives full colours
// and the flash, while 101 greys the button's picture, dims label and icon to half opacity and
// hides the flash. Null widgets are skipped. Only the look changes; the button still takes clicks.
void MenuUI::ShowPrice(Button* button, Text* label, Image* coinIcon, GameObject* flash, int price) {
    if (label) label->SetText(FormatUtil::FormatMoney(price));
    const bool affordable = Record().Coin >= price;
    if (button)
        if (Image* image = button->GetComponent<Image>()) image->SetColor(affordable ? AFFORDABLE : GREYED);
    const Color shade = affordable ? AFFORDABLE : DIMMED;
    if (label) label->SetColor(shade);
    if (coinIcon) coinIcon->SetColor(shade);
    if (flash) flash->SetActive(affordable);
}

void MenuUI::UpgradeSpeed() {
    DataGame& data = Record();
    const std::int64_t price = DataGame::Charge(data.CoinUpgradeSpeed);
    // This test decides the purchase, not the button's colour: a click on a greyed button also
    // gets here and is refused. It also keeps the subtraction below from taking the balance under
    // zero.
    if (data.Coin >= price) {
        data.RaiseFireSpeed();
        data.Coin -= static_cast<int>(price);
        data.CoinUpgradeSpeed = DataGame::NextPrice(data.CoinUpgradeSpeed);
        // Redraws both buttons, since the coins just spent may put the other upgrade out of reach
        // too. It must come after the changes to the balance and the stored price.
        UpgradePrice();
        if (AnalyticsController* analytics = GameController::AnalyticsController())
            analytics->LogEvent("upgrade_speed", "speed", static_cast<float>(data.FireSpeed));
        if (AudioController* audio = GameController::AudioController())
            audio->PlayOneShot(DATA_RESOURCES::AUDIO::LEVEL_UP);
        if (qv::PlayController* play = GameState::PlayController())
            if (Canon* canon = play->Canon.Get()) canon->PowerUp();
        // Speed purchases count towards a mission, so the badge is refreshed right after the
        // count: the tenth purchase can light it.
        data.NumUpgradeSpeed = DataGame::SaturatingAdd(data.NumUpgradeSpeed, 1);
        UpdateMission();
    }
    // Reached after a refused purchase as well, so a click on the button puts the tutorial away
    // either way.
    HideTutorial();
}

// Takes the same steps as UpgradeSpeed, except that no mission counts power purchases, so the
// badge needs no refresh.
void MenuUI::UpgradePower() {
    DataGame& data = Record();
    const std::int64_t price = DataGame::Charge(data.CoinUpgradePower);
    if (data.Coin >= price) {
        data.RaiseFirePower();
        data.Coin -= static_cast<int>(price);
        data.CoinUpgradePower = DataGame::NextPrice(data.CoinUpgradePower);
        UpgradePrice();
        if (AnalyticsController* analytics = GameController::AnalyticsController())
            analytics->LogEvent("upgrade_power", "power", data.FirePower);
        if (AudioController* audio = GameController::AudioController())
            audio->PlayOneShot(DATA_RESOURCES::AUDIO::LEVEL_UP);
        if (qv::PlayController* play = GameState::PlayController())
            if (Canon* canon = play->Canon.Get()) canon->PowerUp();
    }
    HideTutorial();
}

void MenuUI::StartGame() {
    qv::PlayController* play = GameState::PlayController();
    if (!play || play->GameStatus != START) return;
    HideTutorial();
    play->StartGame();
}

void MenuUI::ShowTutorial() {
    DataGame& data = Record();
    if (data.Coin < DataGame::Charge(data.CoinUpgradeSpeed)) {
        if (qv::PlayController* play = GameState::PlayController()) play->Tutorial = false;
        return;
    }
    if (Image* overlay = ImageTutUpgrade.Get()) overlay->GetGameObject()->SetActive(true);
    if (Image* arrow = ImageArrow.Get()) {
        Transform* t = arrow->GetTransform();
        // Stops a bob left from an earlier call before the arrow is placed; otherwise two endless
        // tweens would move the same arrow.
        _tweenArrow.Kill();
        Vec3 p = t->LocalPosition();
        // The rest height is read only once, before the first bob. A later call may find the arrow
        // part of the way down, and taking that height as the new rest would let it sink a little
        // each time. With a rest at 40 it bobs between 40 and 30 on every showing.
        if (!_arrowRestKnown) {
            _arrowRestY = p.y;
            _arrowRestKnown = true;
        }
        t->SetLocalPosition({p.x, _arrowRestY, p.z});
        _tweenArrow =
            TweenLocalMoveY(t, _arrowRestY - ARROW_BOB, ARROW_BOB_TIME).SetLoops(-1, LoopType::Yoyo);
    }
}

void MenuUI::HideTutorial() {
    Image* overlay = ImageTutUpgrade.Get();
    // Purchase clicks and run starts all come through here, so the usual case is an overlay that
    // is already off.
    if (!overlay || !overlay->GetGameObject()->ActiveSelf()) return;
    overlay->GetGameObject()->SetActive(false);
    _tweenArrow.Kill();
    if (Image* arrow = ImageArrow.Get(); arrow && _arrowRestKnown) {
        Transform* t = arrow->GetTransform();
        Vec3 p = t->LocalPosition();
        // The bob may have been stopped part of the way down, so the arrow is put back at its rest
        // height.
        t->SetLocalPosition({p.x, _arrowRestY, p.z});
    }
}

void MenuUI::UpdateMission() {
    const DataGame& data = Record();
    // The order must match DoneMi, which is read with the same index below. One mission that is
    // achieved but not yet rewarded is enough to light the badge, for example 500 balls broken
    // with the first entry of DoneMi still false.
    const bool achieved[DataGame::MISSION_COUNT] = {
        data.NumBallShoot >= MISSION_BALLS, data.NumUpgradeSpeed >= MISSION_SPEED_UPGRADES,
        data.NumPlay >= MISSION_PLAYS, data.NumBossKill >= MISSION_BOSSES};
    bool waiting = false;
    for (int i = 0; i < DataGame::MISSION_COUNT; ++i)
        waiting = waiting || (achieved[i] && !data.DoneMi[static_cast<size_t>(i)]);
    if (Image* dot = ImageDot.Get()) dot->GetGameObject()->SetActive(waiting);
}

void MenuUI::StartAddCoinEffect(int coin) {
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_FLY);
    // The limit is drawn again before each pass, and the loop ends at the first draw that is not
    // above i. Passes 0 to 19 always run because the smallest draw is 20, and i = 29 never runs
    // because the largest is 29. Coin 0, which carries the payment, is therefore always among
    // those flown.
    for (int i = 0; i < Random::Range(FLY_COINS_MIN, FLY_COINS_MAX_EXCLUSIVE); ++i) FlyCoin(i, coin);
}

// Inputs: the coin's index and the amount of the whole fly. Outputs: an image that bursts out from the
// menu's centre to a random point, then fades and homes in on ImageMyCoin; coin 0 pays the amount when
// it lands.
void MenuUI::FlyCoin(int index, int coin) {
    const Sprite* sprite =
        CoinSprites.empty()
            ? nullptr
            : CoinSprites[static_cast<size_t>(Random::Range(0, static_cast<int>(CoinSprites.size())))];
    Image* image = CreateImage(sprite, GetTransform());
    image->SetRaycastTarget(false);
    Transform* t = image->GetTransform();
    t->SetLocalScale({FLY_SCALE, FLY_SCALE, FLY_SCALE});
    t->SetLocalPosition({0, 0, 0});
    RectTransform* own = GetComponent<RectTransform>();
    const Vec2 size = own ? own->Size() : Vec2{0, 0};
    // The spread is half the menu's width to each side but only a third of its height up and down:
    // a menu of 900 by 1500 gives x from -450 to 450 and y from -500 to 500. Without a
    // RectTransform the size is zero and the coin stays in the centre.
    const float x = Random::Range(-size.x / 2, size.x / 2);
    const float y = Random::Range(-size.y / 3, size.y / 3);
    const float burst = Random::Range(FLY_BURST_MIN, FLY_BURST_MAX);
    // The tweens finish long after this call returns, so their callbacks hold Refs and look up
    // coin and menu again.
    Ref<Image> coinRef(image);
    Ref<MenuUI> menuRef(this);
    TweenLocalMove(t, {x, y, 0}, burst).OnComplete([coinRef, menuRef, index, coin] {
        Image* flying = coinRef.Get();
        if (!flying) return;
        // Fade and flight share this duration and the same delay, so they end together: with 0.5
        // the coin lands 0.8 seconds after its burst.
        const float d = Random::Range(FLY_HOME_MIN, FLY_HOME_MAX);
        Tween::ToAlpha(
            flying, [flying] { return flying->GetColor(); }, [flying](Color c) { flying->SetColor(c); },
            FLY_END_ALPHA, d)
            .SetEase(Ease::InQuart)
            .SetDelay(FLY_HOME_DELAY);
        Transform* ft = flying->GetTransform();
        // World positions are used here, unlike in the burst, because the icon need not share the
        // coin's parent. If menu or icon is missing, the target is the coin's own place and the
        // landing step still follows.
        Vec3 home = ft->Position();
        if (MenuUI* menu = menuRef.Get())
            if (Image* icon = menu->ImageMyCoin.Get()) home = icon->GetTransform()->Position();
        TweenMove(ft, home, d).SetDelay(FLY_HOME_DELAY).OnComplete([coinRef, menuRef, index, coin] {
            if (Image* landed = coinRef.Get()) Destroy(landed->GetGameObject());
            if (index != 0) return;
            // The amount goes straight to the record; the menu is needed only to redraw the
            // prices, which the new balance may have made affordable.
            Record().AddCoins(coin);
            if (MenuUI* menu = menuRef.Get()) menu->UpgradePrice();
        });
    });
}

void MenuUI::Update() {
    const DataGame& data = Record();
    SetLabel(TextFireSpeed, std::to_string(data.FireSpeed) + " bps");
    const float percent = data.FirePower * 100.f;
    // Rounded rather than cut, because float steps can end just below a whole percent: 119.99999
    // shows as 120%, where a plain cast would give 119%.
    SetLabel(TextFirePower, std::to_string(static_cast<long>(std::nearbyint(percent))) + "%");
    SetLabel(TextCoin, FormatUtil::FormatMoney(data.Coin));

    // The start control takes a fresh press inside its area that no UI element takes; the same press,
    // still held, goes on to drive the cannon.
    RectTransform* area = StartArea.Get();
    if (!area || !Input::PointerDown()) return;
    const Vec2 at = Input::PointerPosition();
    if (!area->ContainsWorldPoint(at)) return;
    // Without a current event system no UI element can claim the press, so it starts the run.
    if (EventSystem* events = EventSystem::Current()) {
        // The upgrade tutorial dims the menu to point at the upgrade, but must not keep a new player from
        // starting the run: the start control takes a press that lands on it.
        const Graphic* hit = events->Raycast(at);
        if (hit && hit != ImageTutUpgrade.Get()) return;
    }
    StartGame();
}

}  // namespace qv
