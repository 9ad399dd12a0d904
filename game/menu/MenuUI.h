#pragma once
// The main menu of the play stage, shown while no run is played: level (or best survival score), coin
// balance, the two upgrade purchases with their prices, the shop, settings and daily-mission buttons, the
// start prompt, the coin fly that brings every coin gain outside a run to the balance, the upgrade
// tutorial after the first lost run and the daily-mission badge.
#include "engine/tween/TweenHandle.h"
#include "game/app/GameState.h"
#include "game/core/DataGame.h"

#include <vector>

namespace qv {

class Button;
class Image;
class ModeGame;
class Text;
struct Sprite;

class MenuUI : public GameState {
public:
    /// Price growth per purchase (a tenth).
    static constexpr float PRICE_GROWTH = DataGame::PRICE_GROWTH;
    /// FirePower added by one fire-power purchase.
    static constexpr float POWER_STEP = DataGame::POWER_STEP;
    /// Mission thresholds of the badge (balls broken, speed upgrades, runs started, bosses beaten).
    static constexpr int MISSION_BALLS = 500, MISSION_SPEED_UPGRADES = 10, MISSION_PLAYS = 50,
                         MISSION_BOSSES = 1;

    /// Coin pictures of the coin fly; one is picked at random per flying coin.
    std::vector<const Sprite*> CoinSprites;
    /// The coin icon beside the balance; flying coins end at its position.
    Ref<Image> ImageMyCoin;
    /// Highlights shown on an upgrade button while it is affordable.
    Ref<GameObject> FlashSpeed, FlashPower;
    /// Current fire speed ("6 bps").
    Ref<Text> TextFireSpeed;
    /// Coin icon on the fire-speed button.
    Ref<Image> ImageCoinSpeed;
    /// Current fire power ("110%").
    Ref<Text> TextFirePower;
    /// Coin icon on the fire-power button.
    Ref<Image> ImageCoinPower;
    /// Buys a fire-speed upgrade; its child text shows the price.
    Ref<Button> ButonUpgradeSpeed;
    /// Buys a fire-power upgrade; its child text shows the price.
    Ref<Button> ButtonUpgradePower;
    Ref<Button> ButtonSetting;
    Ref<Button> ButtonShopCanon;
    /// Leaderboard button; hidden at set-up.
    Ref<Button> ButtonRank;
    Ref<Button> ButtonDailyMission;
    /// Level label; its parent object is the level group.
    Ref<Text> TextLevel;
    /// Best survival score; its parent object is the score group.
    Ref<Text> TextHighScore;
    /// Coin balance.
    Ref<Text> TextCoin;
    /// The start prompt; the play controller sets its colour to suit the backdrop.
    Ref<Text> TextSwipeToPlay;
    /// The upgrade tutorial overlay and its bouncing arrow.
    Ref<Image> ImageTutUpgrade;
    Ref<Image> ImageArrow;
    /// Badge on the daily-mission button.
    Ref<Image> ImageDot;
    /// The mode selector; null while the menu has none.
    Ref<qv::ModeGame> ModeGame;
    /// The start control: a press inside it (on no other UI element) starts the run, and the same held
    /// pointer goes on to drive the cannon.
    Ref<RectTransform> StartArea;

    /// Panel set-up and the menu's bindings, just before the first frame.
    void Start() override;
    /// Slides the menu in and refreshes groups, texts, prices, tutorial and badge.
    void Open() override;
    /// Refreshes both upgrade buttons from the record.
    void UpgradePrice();
    /// Shows one button's price (FormatMoney) and whether it is affordable.
    void SetPriceUpgradeSpeed(int price);
    void SetPriceUpgradePower(int price);
    /// Starts a run if the play controller waits in START; otherwise nothing.
    void StartGame();
    /// Flies 20–29 coins to the balance; `coin` is added when the first-created coin arrives.
    void StartAddCoinEffect(int coin);
    /// Shows the upgrade tutorial if a fire-speed upgrade is affordable (else clears the request).
    void ShowTutorial();
    /// Shows the daily-mission badge exactly when a mission is achieved and its reward not taken.
    void UpdateMission();
    /// Refreshes the speed, power and balance texts; watches the start control.
    void Update() override;

private:
    void SetUpMenu();
    void UpgradeSpeed();
    void UpgradePower();
    void HideTutorial();
    void ShowPrice(Button* button, Text* label, Image* coinIcon, GameObject* flash, int price);
    void FlyCoin(int index, int coin);
    void BindDialog(Button* button, int kind);

    bool _menuSetUp = false;
    Ref<Text> _priceSpeed, _pricePower;
    TweenHandle _tweenArrow;
    float _arrowRestY = 0;
    bool _arrowRestKnown = false;
};

}  // namespace qv
