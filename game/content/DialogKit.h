#pragma once
// The parts every dialog template is made of: the full-screen rectangle with its dimming backdrop, the
// panel with its title ribbon, captions, button labels, rewarded-video buttons and value rows.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

namespace qv {

class Button;
class Image;
class RectTransform;
class Text;
class Transform;

namespace ui {

inline constexpr Vec2 CENTRE{0.5f, 0.5f};
inline constexpr Vec2 TOP{0.5f, 1};
/// The dimming backdrop's colour.
inline constexpr Color DIM{0.03f, 0.04f, 0.12f, 0.72f};

/// The backdrop and panel of a dialog, handed to its Popup.
struct DialogFrame {
    RectTransform* group = nullptr;
    Image* blur = nullptr;
};

/// Builds the frame of a modal dialog on `root`: a dimming backdrop that takes every press, a panel of
/// `size` and a ribbon sprite with the title over the panel's top edge.
DialogFrame ModalFrame(GameObject& root, Vec2 size, const std::string& title, const std::string& ribbon);

/// Adds the dialog component to the root and hands it its backdrop and panel.
template <class T>
T* AttachDialog(GameObject& root, const DialogFrame& frame) {
    T* dialog = root.AddComponent<T>();
    dialog->Group = frame.group;
    dialog->BackgroundBlur = frame.blur;
    return dialog;
}

/// A caption in the panel's ink (no edge), 480 wide.
Text* Caption(Transform* parent, const std::string& name, const std::string& text, Vec2 position, int size);
/// The label of a button, centred on it (slightly raised above the button's lip).
Text* ButtonLabel(Button* button, const std::string& text, int size, Vec2 offset = {0, 6});
/// A rewarded-video button: the video icon and the waiting spinner in the same spot, run by an AdButton
/// that keeps the button disabled while no video is ready.
Button* VideoButton(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                    const std::string& colour, const std::string& text);
/// A row of an icon and a value on a soft pill; returns the value's text.
Text* ValueRow(Transform* parent, const std::string& name, Vec2 position, const std::string& icon, int size,
               Color color);

}  // namespace ui
}  // namespace qv
