/*
 * Makes the shared pieces of the dialogs out of UiKit's nodes, pictures and labels. ModalFrame
 * comes first, since its panel is the parent the other pieces end up under; the helpers then add a
 * child and return the part the caller has to wire, a text or a button. Everything created belongs
 * to the object tree, and the returned pointers are only references into it.
 */
#include "game/content/DialogKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AdButton.h"
#include "game/content/UiKit.h"

namespace qv::ui {

// The root is stretched first so that the backdrop covers the screen. The backdrop is created
// before the panel and therefore lies behind it.
DialogFrame ModalFrame(GameObject& root, Vec2 size, const std::string& title, const std::string& ribbon) {
    RectTransform::Of(&root)->Stretch();
    DialogFrame frame;
    frame.blur = ui::Flat(ui::Fill("BackgroundBlur", root.GetTransform()), DIM, true);
    frame.group = ui::Node("Group", root.GetTransform(), CENTRE, {0, 0}, size);
    // The panel itself takes presses too, so a press beside a button does not reach the backdrop.
    ui::Picture(frame.group, "Images/UI/panel", Color::White(), true, true);
    // Anchored to the panel's top edge with its centre 6 above it, so the 112-high ribbon reaches
    // 62 above the edge and 50 below. Its name matters: the level-clear template finds it as
    // "Header".
    RectTransform* header = ui::Node("Header", frame.group->GetTransform(), TOP, {0, 6}, {470, 112});
    ui::Picture(header, ribbon);
    // Long titles ("DAILY MISSIONS") shrink to stay on the ribbon.
    ui::Label(ui::Node("Title", header->GetTransform(), CENTRE, {0, 10}, {400, 80}), title, 46)
        ->SetBestFit(true, 26, 46);
    return frame;
}

Text* Caption(Transform* parent, const std::string& name, const std::string& text, Vec2 position, int size) {
    return ui::Label(ui::Node(name, parent, CENTRE, position, {480, 50}), text, size, ui::INK,
                     TextAnchor::MiddleCenter, false);
}

// The label box is 360 x 80 whatever the button's size and the font does not shrink, so the caller
// must choose a text and size that fit the button.
Text* ButtonLabel(Button* button, const std::string& text, int size, Vec2 offset) {
    RectTransform* r = ui::Node("Label", button->GetTransform(), CENTRE, offset, {360, 80});
    return ui::Label(r, text, size);
}

Button* VideoButton(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                    const std::string& colour, const std::string& text) {
    Button* button = ui::RaisedButton(name, parent, CENTRE, position, size, colour);
    // Measured from the left edge: on a 400-wide button x is -138, which leaves 30 units before
    // the 64-wide icon. The label moves 34 to the right to balance it.
    const Vec2 iconAt{-size.x / 2 + 62, 6};
    Image* icon = ui::Picture(ui::Node("Icon", button->GetTransform(), CENTRE, iconAt, {64, 64}),
                              "Images/UI/icon_video", Color::White(), false);
    Image* load = ui::Picture(ui::Node("Load", button->GetTransform(), CENTRE, iconAt, {52, 52}),
                              "Images/UI/icon_replay", Color::White(), false);
    ButtonLabel(button, text, 40, {34, 6});
    // AdButton needs all three references, so it is added once the button and both pictures exist.
    AdButton* ad = button->GetGameObject()->AddComponent<AdButton>();
    ad->Button = button;
    ad->Load = load;
    ad->Icon = icon;
    return button;
}

Text* ValueRow(Transform* parent, const std::string& name, Vec2 position, const std::string& icon, int size,
               Color color) {
    // Across the 300-wide row the icon covers 9 to 79 and the value 92 to 288, so the two never
    // touch.
    RectTransform* row = ui::Node(name, parent, CENTRE, position, {300, 84});
    ui::Picture(row, "Images/UI/pill", ui::SHADE);
    ui::Picture(ui::Node("Icon", row->GetTransform(), {0, 0.5f}, {44, 0}, {70, 70}), icon, Color::White(),
                false);
    Text* value =
        ui::Label(ui::Node("Value", row->GetTransform(), CENTRE, {40, 2}, {196, 84}), "0", size, color);
    value->SetBestFit(true, size / 2, size);  // big balances shrink rather than run into the icon
    return value;
}

}  // namespace qv::ui
