#include "game/content/MenuBuilder.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ModeGameBuilder.h"
#include "game/content/SlideHintBuilder.h"
#include "game/content/UiKit.h"
#include "game/menu/MenuUI.h"
#include "game/menu/ModeGame.h"

#include <string>

namespace qv {
namespace {

// Design units of the 720 × 1280 canvas, y up. The top bar holds the settings button and the balance,
// the centre the title, the level ribbon and the start prompt, the bottom bar the two upgrade cards over
// a row of round buttons.
constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 BOTTOM{0.5f, 0};
constexpr float TOP_HEIGHT = 150;
constexpr float BOTTOM_HEIGHT = 450;
// The cards stand at the sides with a gap between them where the chosen cannon waits on the ground, so
// the power-up after a purchase is seen.
constexpr float CARD_WIDTH = 240, CARD_HEIGHT = 260;
constexpr float CARD_X = 228, CARD_Y = 300;  // card centres from the bottom bar's bottom edge
constexpr float UPGRADE_BUTTON_Y = -62;      // in the card
constexpr float ROW_Y = 112;                 // round buttons from the bottom edge
constexpr float ROUND_SIZE = 112;
constexpr float ROUND_X = 210;
/// The start area: a band across the screen between the title and the bottom bar (centre coordinates).
constexpr float START_AREA_BOTTOM = -200, START_AREA_TOP = 130;
/// The mode selector sits between the level ribbon and the start prompt (centre coordinates).
constexpr float MODE_SELECTOR_Y = 72;
constexpr Color TUTORIAL_DIM{0.02f, 0.03f, 0.1f, 0.6f};
constexpr Color FLASH = Color::Bytes(255, 226, 90);
constexpr Color LEVEL_RIBBON = Color::White();
constexpr Color PROMPT = Color::White();
constexpr Color PROMPT_SHADOW{0.06f, 0.08f, 0.2f, 0.35f};

/// Endless gentle pulse of a picture's alpha (the affordable-upgrade highlight).
void Pulse(Image* image) {
    Tween::ToAlpha(
        image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); }, 0.35f, 0.6f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

struct UpgradeCard {
    Button* button = nullptr;
    Text* value = nullptr;
    Image* coin = nullptr;
    GameObject* flash = nullptr;
};

/// One upgrade card: icon, title, the current value and the buy button with its price; the highlight sits
/// behind the button and shows while the upgrade is affordable.
UpgradeCard BuildCard(Transform* bottom, const std::string& name, float x, const std::string& icon,
                      const std::string& title, const std::string& value) {
    RectTransform* card = ui::Node(name, bottom, BOTTOM, {x, CARD_Y}, {CARD_WIDTH, CARD_HEIGHT});
    ui::Picture(card, "Images/UI/panel");
    Transform* c = card->GetTransform();
    ui::Picture(ui::Node("Icon", c, CENTRE, {-80, 70}, {64, 64}), icon, Color::White(), false);
    ui::Label(ui::Node("Title", c, CENTRE, {30, 92}, {160, 40}), title, 26, ui::INK, TextAnchor::MiddleCenter,
              false)
        ->SetBestFit(true, 16, 26);
    UpgradeCard out;
    out.value = ui::Label(ui::Node("Value", c, CENTRE, {30, 44}, {160, 60}), value, 44);
    out.value->SetBestFit(true, 22, 44);

    RectTransform* flash = ui::Node("Flash", c, CENTRE, {0, UPGRADE_BUTTON_Y}, {236, 150});
    Pulse(ui::Picture(flash, "Images/UI/highlight", FLASH));
    out.flash = flash->GetGameObject();

    out.button = ui::RaisedButton("Buy", c, CENTRE, {0, UPGRADE_BUTTON_Y}, {210, 112}, "orange");
    Transform* b = out.button->GetTransform();
    out.coin = ui::Picture(ui::Node("Coin", b, CENTRE, {-64, 8}, {52, 52}), "Images/UI/icon_coin",
                           Color::White(), false);
    ui::Label(ui::Node("Price", b, CENTRE, {24, 8}, {124, 70}), "20", 44)->SetBestFit(true, 20, 44);
    return out;
}

/// A round button on the bottom row with its caption under it.
Button* RowButton(Transform* bottom, const std::string& name, float x, const std::string& colour,
                  const std::string& icon, const std::string& caption) {
    Button* button = ui::RoundButton(name, bottom, BOTTOM, {x, ROW_Y}, ROUND_SIZE, colour, icon);
    ui::Label(ui::Node("Caption", button->GetTransform(), CENTRE, {0, -72}, {200, 36}), caption, 24);
    return button;
}

}  // namespace

MenuUI* BuildMenu(Transform* canvas) {
    GameObject* root = GameObject::Create("MenuUI", canvas);
    RectTransform::Of(root)->Stretch();
    Transform* panel = root->GetTransform();

    // ---- top bar: settings on the left, the balance on the right
    RectTransform* top = ui::Node("Top", panel, {0.5f, 1}, {0, 0}, {0, TOP_HEIGHT});
    top->SetAnchors({0, 1}, {1, 1});
    top->SetPivot({0.5f, 1});
    top->SetSizeDelta({0, TOP_HEIGHT});
    top->SetAnchoredPosition({0, 0});
    Transform* topBar = top->GetTransform();
    Button* setting =
        ui::RoundButton("ButtonSetting", topBar, {0, 1}, {76, -78}, 96, "blue", "Images/UI/icon_gear");
    RectTransform* balance = ui::Node("Balance", topBar, {1, 1}, {-140, -78}, {236, 76});
    ui::Picture(balance, "Images/UI/pill", ui::SHADE);
    Image* myCoin =
        ui::Picture(ui::Node("ImageMyCoin", balance->GetTransform(), {0, 0.5f}, {34, 0}, {72, 72}),
                    "Images/UI/icon_coin", Color::White(), false);
    Text* coinText = ui::Label(ui::Node("TextCoin", balance->GetTransform(), CENTRE, {36, 2}, {148, 76}), "0",
                               38, ui::GOLD);
    coinText->SetBestFit(true, 20, 38);  // "12.3M" keeps clear of the coin

    // ---- centre: title, level (or best score), start prompt
    RectTransform* centre = ui::Fill("Center", panel);
    CanvasGroup* centreGroup = centre->GetGameObject()->AddComponent<CanvasGroup>();
    Transform* middle = centre->GetTransform();
    ui::Picture(ui::Node("Logo", middle, CENTRE, {0, 360}, {580, 190}), "Images/UI/logo", Color::White(),
                false);

    RectTransform* levelGroup = ui::Node("LevelGroup", middle, CENTRE, {0, 190}, {360, 108});
    ui::Picture(levelGroup, "Images/UI/header", LEVEL_RIBBON);
    Text* level =
        ui::Label(ui::Node("TextLevel", levelGroup->GetTransform(), CENTRE, {0, 10}, {300, 80}), "Lv 1", 52);

    RectTransform* scoreGroup = ui::Node("ScoreGroup", middle, CENTRE, {0, 190}, {360, 108});
    ui::Picture(scoreGroup, "Images/UI/header_blue", LEVEL_RIBBON);
    ui::Picture(ui::Node("Trophy", scoreGroup->GetTransform(), CENTRE, {-96, 10}, {64, 64}),
                "Images/UI/icon_trophy", Color::White(), false);
    Text* highScore =
        ui::Label(ui::Node("TextHighScore", scoreGroup->GetTransform(), CENTRE, {34, 10}, {200, 80}), "0", 48,
                  ui::GOLD);
    scoreGroup->GetGameObject()->SetActive(false);

    Text* prompt = ui::Label(ui::Node("TextSwipeToPlay", middle, CENTRE, {0, -40}, {600, 70}),
                             "SWIPE TO PLAY", 50, PROMPT);
    // The prompt turns grey over light backdrops, where a dark edge would muddy it: a soft drop shadow
    // reads on both.
    prompt->SetEffect(TextEffect::Shadow, PROMPT_SHADOW, {0, -4});
    TweenScale(prompt->GetTransform(), 1.07f, 0.6f).SetEase(Ease::InQuad).SetLoops(-1, LoopType::Yoyo);
    RectTransform* bar = ui::Node("SlideBar", middle, CENTRE, {0, -118}, {400, 56});
    BuildSlideToShoot(ui::Picture(bar, "Images/UI/slide_bar", Color{1, 1, 1, 0.85f}, false));

    ModeGame* modeGame = BuildModeGame(middle, MODE_SELECTOR_Y);

    RectTransform* startArea = ui::Node("StartArea", panel, CENTRE, {0, 0}, {0, 0});
    startArea->SetAnchors({0, 0.5f}, {1, 0.5f});
    startArea->SetOffsets({0, START_AREA_BOTTOM}, {0, START_AREA_TOP});

    // ---- the upgrade tutorial: dims the menu above the bottom bar and points at the fire-speed card
    RectTransform* tutorial = ui::Fill("ImageTutUpgrade", panel);
    Image* tutorialImage = ui::Flat(tutorial, TUTORIAL_DIM, true);
    ui::Label(ui::Node("Hint", tutorial->GetTransform(), CENTRE, {0, 70}, {640, 60}), "UPGRADE YOUR CANNON!",
              40, ui::GOLD);
    RectTransform* arrow = ui::Node("ImageArrow", tutorial->GetTransform(), BOTTOM,
                                    {-CARD_X, CARD_Y + CARD_HEIGHT / 2 + 64}, {80, 100});
    Image* arrowImage = ui::Picture(arrow, "Images/UI/tut_arrow", Color::White(), false);
    tutorial->GetGameObject()->SetActive(false);

    // ---- bottom bar: upgrades, shop, missions (and the hidden leaderboard)
    RectTransform* bottom = ui::Node("Bottom", panel, BOTTOM, {0, 0}, {0, BOTTOM_HEIGHT});
    bottom->SetAnchors({0, 0}, {1, 0});
    bottom->SetPivot({0.5f, 0});
    bottom->SetSizeDelta({0, BOTTOM_HEIGHT});
    bottom->SetAnchoredPosition({0, 0});
    Transform* bottomBar = bottom->GetTransform();
    UpgradeCard speed =
        BuildCard(bottomBar, "UpgradeSpeed", -CARD_X, "Images/UI/icon_speed", "FIRE SPEED", "5 bps");
    UpgradeCard power =
        BuildCard(bottomBar, "UpgradePower", CARD_X, "Images/UI/icon_power", "FIRE POWER", "100%");
    Button* shop = RowButton(bottomBar, "ButtonShopCanon", -ROUND_X, "orange", "Images/UI/icon_shop", "SHOP");
    Button* rank = RowButton(bottomBar, "ButtonRank", 0, "yellow", "Images/UI/icon_rank", "RANK");
    Button* missions =
        RowButton(bottomBar, "ButtonDailyMission", ROUND_X, "purple", "Images/UI/icon_missions", "MISSIONS");
    Image* dot = ui::Picture(ui::Node("ImageDot", missions->GetTransform(), {1, 1}, {-16, -14}, {36, 36}),
                             "Images/UI/badge_dot", Color::White(), false);
    dot->GetGameObject()->SetActive(false);

    MenuUI* menu = root->AddComponent<MenuUI>();
    menu->Top = top;
    menu->Bottom = bottom;
    menu->Center = centreGroup;
    // The flying coins are the balance's own coin, so they merge into it.
    menu->CoinSprites.push_back(Sprites::Load("Images/UI/icon_coin"));
    menu->ImageMyCoin = myCoin;
    menu->FlashSpeed = speed.flash;
    menu->FlashPower = power.flash;
    menu->TextFireSpeed = speed.value;
    menu->ImageCoinSpeed = speed.coin;
    menu->TextFirePower = power.value;
    menu->ImageCoinPower = power.coin;
    menu->ButonUpgradeSpeed = speed.button;
    menu->ButtonUpgradePower = power.button;
    menu->ButtonSetting = setting;
    menu->ButtonShopCanon = shop;
    menu->ButtonRank = rank;
    menu->ButtonDailyMission = missions;
    menu->TextLevel = level;
    menu->TextHighScore = highScore;
    menu->TextCoin = coinText;
    menu->TextSwipeToPlay = prompt;
    menu->ImageTutUpgrade = tutorialImage;
    menu->ImageArrow = arrowImage;
    menu->ImageDot = dot;
    menu->StartArea = startArea;
    menu->ModeGame = modeGame;
    // Hidden until the play controller opens it.
    root->SetActive(false);
    return menu;
}

}  // namespace qv
