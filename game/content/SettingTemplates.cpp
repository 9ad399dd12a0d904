/*
 * Builds the settings and rate-us dialogs in code and registers them as prefabs. Each builder
 * receives an empty root, puts a modal frame on it, fills the frame's group with controls, then
 * attaches the dialog component and hands it the controls it works with. What a press does is left
 * to the dialog classes; only layout and wiring happen here.
 */
#include "game/content/SettingTemplates.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/DialogKit.h"
#include "game/content/UiKit.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogRateUs.h"
#include "game/dialogs/DialogSetting.h"

#include <string>

namespace qv {
namespace {

constexpr Vec2 CENTRE = ui::CENTRE;
constexpr float SWITCH_SIZE = 118;
// Distance of the outer switches from the middle one. With buttons 118 wide this leaves 170 - 118
// = 52 between neighbours, and the captions under them have to fit that spacing.
constexpr float SWITCH_X = 170;
constexpr float SWITCH_Y = 0;
constexpr float STAR_SIZE = 78;
// Measured from centre to centre, not edge to edge: stars 78 wide stand 88 - 78 = 10 apart.
constexpr float STAR_GAP = 88;

/// The round close button on the panel's top-right corner.
Button* CloseButton(RectTransform* group) {
    // Anchored to the corner and moved 22 inwards on both axes. With a radius of 42 the button
    // still reaches 20 units past the panel's edges.
    return ui::RoundButton("ButtonClose", group->GetTransform(), {1, 1}, {-22, -22}, 84, "red",
                           "Images/UI/icon_close");
}

// Carries the two parts the dialog needs from MakeSwitch to the builder. The objects themselves
// belong to the scene tree, so nothing is freed here.
struct Switch {
    Button* button = nullptr;
    Image* cross = nullptr;
};

/// A switch: a round button with the setting's icon, its caption under it and the red cross over it,
/// hidden until the setting is off (the dialog shows it from the record).
Switch MakeSwitch(Transform* parent, const std::string& name, float x, const std::string& colour,
                  const std::string& icon, const std::string& caption) {
    Switch out;
    out.button = ui::RoundButton(name, parent, CENTRE, {x, SWITCH_Y}, SWITCH_SIZE, colour, icon);
    Transform* b = out.button->GetTransform();
    ui::Label(ui::Node("Caption", b, CENTRE, {0, -90}, {200, 40}), caption, 28, ui::INK,
              TextAnchor::MiddleCenter, false);
    // On the lower right, so the setting's own icon stays readable under it.
    const float cross = SWITCH_SIZE * 0.5f;
    // The cross is 118 * 0.5 = 59 wide and centred at about (35, -33) from the button's middle. As
    // a child of the button it moves along with it.
    out.cross =
        ui::Picture(ui::Node("ImageX", b, CENTRE, {SWITCH_SIZE * 0.3f, -SWITCH_SIZE * 0.28f}, {cross, cross}),
                    "Images/UI/icon_cross_off", Color::White(), false);
    out.cross->GetGameObject()->SetActive(false);
    return out;
}

void BuildSetting(GameObject& root) {
    ui::DialogFrame frame = ui::ModalFrame(root, {600, 400}, "SETTINGS", "Images/UI/header_blue");
    // The content area fills the panel, so positions below are offsets from the panel's centre,
    // with y up.
    Transform* content = ui::Fill("Area", frame.group->GetTransform())->GetTransform();
    Switch music = MakeSwitch(content, "ButtonMusic", -SWITCH_X, "blue", "Images/UI/icon_music_on", "MUSIC");
    Switch sound = MakeSwitch(content, "ButtonSound", 0, "green", "Images/UI/icon_sound_on", "SOUND");
    Switch vibrate =
        MakeSwitch(content, "ButtonVibrate", SWITCH_X, "orange", "Images/UI/icon_vibrate_on", "VIBRATION");
    Button* close = CloseButton(frame.group);

    // Attached once the controls exist, so the references can be filled in straight away. Each
    // switch gives its button and its cross to the matching pair of fields; mixing up a pair would
    // show the wrong setting as off.
    auto* dialog = ui::AttachDialog<DialogSetting>(root, frame);
    dialog->ButtonClose = close;
    dialog->ButtonMusic = music.button;
    dialog->ButtonSound = sound.button;
    dialog->ButtonVibrate = vibrate.button;
    dialog->ImageXMusic = music.cross;
    dialog->ImageXSound = sound.cross;
    dialog->ImageXVibrate = vibrate.cross;
}

void BuildRateUs(GameObject& root) {
    ui::DialogFrame frame = ui::ModalFrame(root, {600, 600}, "RATE US", "Images/UI/header");
    Transform* content = ui::Fill("Area", frame.group->GetTransform())->GetTransform();
    ui::Caption(content, "Question", "Enjoying the game?", {0, 170}, 34);
    // The row is 5 * 88 = 440 wide, which fits the 600-wide panel.
    RectTransform* stars = ui::Node("Stars", content, CENTRE, {0, 80}, {5 * STAR_GAP, STAR_SIZE});
    // Subtracting 2 centres the row on the middle star: i = 0 gives -176, i = 2 gives 0 and i = 4
    // gives 176. The stars are plain pictures; the choice is made with the two buttons below.
    for (int i = 0; i < 5; ++i)
        ui::Picture(ui::Node("Star" + std::to_string(i), stars->GetTransform(), CENTRE,
                             {(static_cast<float>(i) - 2) * STAR_GAP, 0}, {STAR_SIZE, STAR_SIZE}),
                    "Images/UI/icon_star", Color::White(), false);
    Button* five = ui::RaisedButton("Button5Stars", content, CENTRE, {0, -60}, {400, 116}, "green");
    ui::ButtonLabel(five, "RATE 5 STARS", 40);
    Button* fewer = ui::RaisedButton("Button14Stars", content, CENTRE, {0, -190}, {400, 100}, "blue");
    ui::ButtonLabel(fewer, "1-4 STARS", 36);
    Button* close = CloseButton(frame.group);

    auto* dialog = ui::AttachDialog<DialogRateUs>(root, frame);
    dialog->Button5Stars = five;
    dialog->Button14Stars = fewer;
    dialog->ButtonClose = close;
}

}  // namespace

// Must run before either dialog is first opened. The paths come from DialogManager itself, so the
// place where a template is stored and the place where it is looked up cannot drift apart.
void RegisterSettingTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::SETTING), "DialogSetting", BuildSetting);
    engine.RegisterPrefab(DialogManager::TemplatePath(DialogKind::RATE_US), "DialogRateUs", BuildRateUs);
}

}  // namespace qv
