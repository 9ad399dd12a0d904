#include "game/content/DialogTemplates.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AdButton.h"
#include "game/content/UiKit.h"
#include "game/dialogs/DialogGameOver.h"
#include "game/dialogs/DialogLevelClear.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogSecondChance.h"
#include "game/dialogs/Toast.h"

#include <string>

namespace qv {
namespace {

constexpr Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 TOP{0.5f, 1};
constexpr Color DIM{0.03f, 0.04f, 0.12f, 0.72f};
constexpr Color COUNTDOWN_RING = Color::Bytes(255, 150, 40);
constexpr Color GLOW = Color::Bytes(255, 226, 120, 200);

/// The parts every dialog shares: the full-screen rectangle, its dimming backdrop and the panel.
struct DialogFrame {
    RectTransform* group = nullptr;
    Image* blur = nullptr;
};

/// Builds the frame of a modal dialog: a dimming backdrop that takes every press, a panel of `size` and a
/// ribbon with the title over the panel's top edge.
DialogFrame ModalFrame(GameObject& root, Vec2 size, const std::string& title, const std::string& ribbon) {
    RectTransform::Of(&root)->Stretch();
    DialogFrame frame;
    frame.blur = ui::Flat(ui::Fill("BackgroundBlur", root.GetTransform()), DIM, true);
    frame.group = ui::Node("Group", root.GetTransform(), CENTRE, {0, 0}, size);
    // The panel itself takes presses too, so a press beside a button does not reach the backdrop.
    ui::Picture(frame.group, "Images/UI/panel", Color::White(), true, true);
    RectTransform* header = ui::Node("Header", frame.group->GetTransform(), TOP, {0, 6}, {470, 112});
    ui::Picture(header, ribbon);
    ui::Label(ui::Node("Title", header->GetTransform(), CENTRE, {0, 10}, {400, 80}), title, 46);
    return frame;
}

/// Adds the dialog component to the root and hands it its backdrop and panel.
template <class T>
T* AttachDialog(GameObject& root, const DialogFrame& frame) {
    T* dialog = root.AddComponent<T>();
    dialog->Group = frame.group;
    dialog->BackgroundBlur = frame.blur;
    return dialog;
}

/// A caption in the panel's ink (no edge).
Text* Caption(Transform* parent, const std::string& name, const std::string& text, Vec2 position, int size) {
    return ui::Label(ui::Node(name, parent, CENTRE, position, {480, 50}), text, size, ui::INK,
                     TextAnchor::MiddleCenter, false);
}

Text* ButtonLabel(Button* button, const std::string& text, int size, Vec2 offset = {0, 6}) {
    RectTransform* r = ui::Node("Label", button->GetTransform(), CENTRE, offset, {360, 80});
    return ui::Label(r, text, size);
}

/// A rewarded-video button: the video icon and the waiting spinner in the same spot, run by an AdButton
/// that keeps the button disabled while no video is ready.
Button* VideoButton(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                    const std::string& colour, const std::string& text) {
    Button* button = ui::RaisedButton(name, parent, CENTRE, position, size, colour);
    const Vec2 iconAt{-size.x / 2 + 62, 6};
    Image* icon = ui::Picture(ui::Node("Icon", button->GetTransform(), CENTRE, iconAt, {64, 64}),
                              "Images/UI/icon_video", Color::White(), false);
    Image* load = ui::Picture(ui::Node("Load", button->GetTransform(), CENTRE, iconAt, {52, 52}),
                              "Images/UI/icon_replay", Color::White(), false);
    ButtonLabel(button, text, 40, {34, 6});
    AdButton* ad = button->GetGameObject()->AddComponent<AdButton>();
    ad->Button = button;
    ad->Load = load;
    ad->Icon = icon;
    return button;
}

/// A row of an icon and a value on a soft pill.
Text* ValueRow(Transform* parent, const std::string& name, Vec2 position, const std::string& icon, int size,
               Color color) {
    RectTransform* row = ui::Node(name, parent, CENTRE, position, {300, 84});
    ui::Picture(row, "Images/UI/pill", ui::SHADE);
    ui::Picture(ui::Node("Icon", row->GetTransform(), {0, 0.5f}, {44, 0}, {70, 70}), icon, Color::White(),
                false);
    return ui::Label(ui::Node("Value", row->GetTransform(), CENTRE, {30, 2}, {220, 84}), "0", size, color);
}

void BuildLevelClear(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {600, 640}, "LEVEL CLEAR", "Images/UI/header_blue");
    Transform* group = frame.group->GetTransform();
    // Stars over the ribbon, the middle one on a glow.
    ui::Picture(ui::Node("Glow", group, TOP, {0, 120}, {300, 300}), "Images/UI/glow", GLOW, false);
    ui::Picture(ui::Node("StarLeft", group, TOP, {-130, 96}, {92, 92}), "Images/UI/icon_star", Color::White(),
                false);
    ui::Picture(ui::Node("StarRight", group, TOP, {130, 96}, {92, 92}), "Images/UI/icon_star", Color::White(),
                false);
    ui::Picture(ui::Node("StarMiddle", group, TOP, {0, 126}, {124, 124}), "Images/UI/icon_star",
                Color::White(), false);
    frame.group->GetTransform()->Find("Header")->SetAsLastSibling();

    RectTransform* area = ui::Fill("Area", group);
    Transform* content = area->GetTransform();
    Caption(content, "LevelCaption", "LEVEL", {0, 205}, 36);
    Text* level = ui::Label(ui::Node("TextLevel", content, CENTRE, {0, 105}, {320, 150}), "1", 130, ui::GOLD);
    Caption(content, "BonusCaption", "BONUS", {0, -8}, 32);
    Text* bonus = ValueRow(content, "Bonus", {0, -78}, "Images/UI/icon_coin", 52, ui::GOLD);
    Button* next = ui::RaisedButton("ButtonContinue", content, CENTRE, {0, -222}, {340, 116}, "green");
    ButtonLabel(next, "CONTINUE", 44);

    auto* dialog = AttachDialog<DialogLevelClear>(root, frame);
    dialog->TextLevel = level;
    dialog->TextCoinBonus = bonus;
    dialog->ButtonContinue = next;
    dialog->Area = area;
    dialog->Firework = Sprites::Load("Images/Effect/confetti");
}

void BuildGameOver(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {600, 720}, "GAME OVER", "Images/UI/header");
    Transform* content = ui::Fill("Area", frame.group->GetTransform())->GetTransform();
    Caption(content, "ScoreCaption", "SCORE", {0, 250}, 36);
    Text* score = ui::Label(ui::Node("TextScore", content, CENTRE, {0, 168}, {480, 120}), "0%", 100);

    // The best result: trophy and caption to the left of the centre line, the value to the right of it.
    RectTransform* best = ui::Node("Best", content, CENTRE, {0, 78}, {440, 60});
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

void BuildSecondChance(GameObject& root) {
    DialogFrame frame = ModalFrame(root, {560, 620}, "CONTINUE?", "Images/UI/header_blue");
    Transform* content = ui::Fill("Area", frame.group->GetTransform())->GetTransform();
    RectTransform* ring = ui::Node("Countdown", content, CENTRE, {0, 120}, {220, 220});
    ui::Picture(ring, "Images/UI/circle", COUNTDOWN_RING, false);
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
    text->SetBestFit(true, 18, 34);

    auto* toast = AttachDialog<Toast>(root, DialogFrame{group, blur});
    toast->Text = text;
}

}  // namespace

void RegisterDialogTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::TOAST), "Toast", BuildToast);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::LEVEL_CLEAR), "DialogLevelClear",
                          BuildLevelClear);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::GAME_OVER), "DialogGameOver",
                          BuildGameOver);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::SECOND_CHANCE), "DialogSecondChance",
                          BuildSecondChance);
}

}  // namespace qv
