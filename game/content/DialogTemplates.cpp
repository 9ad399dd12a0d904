/*
 * Builds the level-clear, game-over, second-chance and toast templates and registers them,
 * together with the setting, daily and shop ones. The three modal dialogs start from ModalFrame,
 * fill an "Area" over the panel and end by attaching their component and handing it the texts and
 * buttons it drives. The toast makes its own frame, because it must neither dim the screen nor
 * take presses. Numbers in the labels are placeholders that also show the expected format.
 */
#include "game/content/DialogTemplates.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/DailyDialogTemplates.h"
#include "game/content/DialogKit.h"
#include "game/content/SettingTemplates.h"
#include "game/content/ShopTemplates.h"
#include "game/content/UiKit.h"
#include "game/dialogs/DialogGameOver.h"
#include "game/dialogs/DialogLevelClear.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogSecondChance.h"
#include "game/dialogs/Toast.h"

#include <string>

namespace qv {
namespace {

using namespace ui;

constexpr Color COUNTDOWN_RING = Color::Bytes(255, 150, 40);
constexpr Color GLOW = Color::Bytes(255, 226, 120, 200);

// Sibling order decides what covers what here: glow, stars, ribbon, then the content area. New
// parts have to be added at the matching point.
void BuildLevelClear(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {600, 640}, "LEVEL CLEAR", "Images/UI/header_blue");
    Transform* group = frame.group->GetTransform();
    // Stars over the ribbon, the middle one on a glow.
    ui::Picture(ui::Node("Glow", group, TOP, {0, 120}, {300, 300}), "Images/UI/glow", GLOW, false);
    // The side stars are 92 wide at x -130 and 130, and the middle one is 124 wide and 30 higher,
    // which leaves 22 units between neighbours.
    ui::Picture(ui::Node("StarLeft", group, TOP, {-130, 96}, {92, 92}), "Images/UI/icon_star", Color::White(),
                false);
    ui::Picture(ui::Node("StarRight", group, TOP, {130, 96}, {92, 92}), "Images/UI/icon_star", Color::White(),
                false);
    ui::Picture(ui::Node("StarMiddle", group, TOP, {0, 126}, {124, 124}), "Images/UI/icon_star",
                Color::White(), false);
    // ModalFrame made the ribbon before the stars, so it would lie under them. Moved to the end it
    // covers the side stars' tips, which reach down to 50 while the ribbon's top is at 62. The
    // area is created afterwards and still comes on top.
    frame.group->GetTransform()->Find("Header")->SetAsLastSibling();

    // Kept as a rectangle, not just a parent, because the dialog gets it as Area along with the
    // texts.
    RectTransform* area = ui::Fill("Area", group);
    Transform* content = area->GetTransform();
    Caption(content, "LevelCaption", "LEVEL", {0, 205}, 36);
    Text* level = ui::Label(ui::Node("TextLevel", content, CENTRE, {0, 105}, {320, 150}), "1", 130, ui::GOLD);
    level->SetBestFit(true, 60, 130);  // four- and five-digit levels shrink into the panel
    Caption(content, "BonusCaption", "BONUS", {0, -8}, 32);
    Text* bonus = ValueRow(content, "Bonus", {0, -78}, "Images/UI/icon_coin", 52, ui::GOLD);
    Button* next = ui::RaisedButton("ButtonContinue", content, CENTRE, {0, -222}, {340, 116}, "green");
    ButtonLabel(next, "CONTINUE", 44);
    ui::Shine(next);

    auto* dialog = AttachDialog<DialogLevelClear>(root, frame);
    dialog->TextLevel = level;
    dialog->TextCoinBonus = bonus;
    dialog->ButtonContinue = next;
    dialog->Area = area;
    // The dialog gets the loaded picture itself; no object for it is placed in the template.
    dialog->Firework = Sprites::Load("Images/Effect/confetti");
}

// The panel is 720 high, so y ends at -360. The video button covers -206 to -90 and the continue
// button -333 to -223, 17 units apart.
void BuildGameOver(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {600, 720}, "GAME OVER", "Images/UI/header");
    Transform* content = ui::Fill("Area", frame.group->GetTransform())->GetTransform();
    Caption(content, "ScoreCaption", "SCORE", {0, 250}, 36);
    Text* score = ui::Label(ui::Node("TextScore", content, CENTRE, {0, 168}, {480, 120}), "0%", 100);

    // The best result: trophy and caption to the left of the centre line, the value to the right of it.
    RectTransform* best = ui::Node("Best", content, CENTRE, {0, 78}, {440, 60});
    // The trophy covers x -178 to -122 and the caption -114 to -14; the value starts at 7. With
    // the caption aligned right and the value left, the two stay 21 units apart however long the
    // value is.
    ui::Picture(ui::Node("Trophy", best->GetTransform(), CENTRE, {-150, 0}, {56, 56}),
                "Images/UI/icon_trophy", Color::White(), false);
    ui::Label(ui::Node("BestCaption", best->GetTransform(), CENTRE, {-64, 0}, {100, 60}), "BEST", 34, ui::INK,
              TextAnchor::MiddleRight, false);
    Text* highScore = ui::Label(ui::Node("TextHightScore", best->GetTransform(), CENTRE, {92, 0}, {170, 60}),
                                "0%", 40, ui::INK, TextAnchor::MiddleLeft, false);

    Text* coins = ValueRow(content, "Coins", {0, -22}, "Images/UI/icon_coin", 52, ui::GOLD);
    Button* twice = VideoButton(content, "ButtonX2Coin", {0, -148}, {400, 116}, "purple", "COINS x2");
    Button* next = ui::RaisedButton("ButtonContinue", content, CENTRE, {0, -278}, {320, 110}, "green");
    ButtonLabel(next, "CONTINUE", 42);

    auto* dialog = AttachDialog<DialogGameOver>(root, frame);
    dialog->TextScore = score;
    dialog->TextHightScore = highScore;
    dialog->TextCoin = coins;
    dialog->ButtonContinue = next;
    dialog->ButtonX2Coin = twice;
}

// The revive button is the only button built here, and the dialog gets just that and the countdown
// text. The ring is a still picture that nothing is wired to.
void BuildSecondChance(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {560, 620}, "CONTINUE?", "Images/UI/header_blue");
    Transform* content = ui::Fill("Area", frame.group->GetTransform())->GetTransform();
    RectTransform* ring = ui::Node("Countdown", content, CENTRE, {0, 120}, {220, 220});
    ui::Picture(ring, "Images/UI/circle", COUNTDOWN_RING, false);
    // A child of the ring, so the number stays centred if the ring is moved.
    Text* time = ui::Label(ui::Node("TextTime", ring->GetTransform(), CENTRE, {0, 4}, {200, 160}), "5", 120);
    Caption(content, "Hint", "Watch a video to keep going", {0, -40}, 30);
    Button* revive = VideoButton(content, "ButtonSecondChance", {0, -170}, {400, 116}, "green", "REVIVE");

    auto* dialog = AttachDialog<DialogSecondChance>(root, frame);
    dialog->TextTime = time;
    dialog->ButtonSecondChance = revive;
}

void BuildToast(GameObject& root) {
    RectTransform::Of(&root)->Stretch();
    // A toast dims nothing and lets every press through.
    Image* blur = ui::Flat(ui::Fill("BackgroundBlur", root.GetTransform()), Color::Clear());
    RectTransform* group = ui::Node("Group", root.GetTransform(), CENTRE, {0, 300}, {560, 100});
    ui::Picture(group, "Images/UI/bar_back", Color::White());
    Text* text = ui::Label(ui::Node("Text", group->GetTransform(), CENTRE, {0, 2}, {520, 90}), "", 34);
    // Messages vary in length, so the font may drop from 34 to 18 to fit the 520-wide box.
    text->SetBestFit(true, 18, 34);

    // The braces follow the field order of DialogFrame: group first, then blur.
    auto* toast = AttachDialog<Toast>(root, DialogFrame{group, blur});
    toast->Text = text;
}

}  // namespace

// One call covers all dialog templates, so callers need not run the other three functions
// themselves. The paths come from TemplatePath, which keeps the registered name and the one looked
// up by DialogKind the same.
void RegisterDialogTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::TOAST), "Toast", BuildToast);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::LEVEL_CLEAR), "DialogLevelClear",
                          BuildLevelClear);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::GAME_OVER), "DialogGameOver",
                          BuildGameOver);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::SECOND_CHANCE), "DialogSecondChance",
                          BuildSecondChance);
    RegisterSettingTemplates();
    RegisterDailyDialogTemplates();
    RegisterShopTemplates();
}

}  // namespace qv
