#pragma once
// Small builders for the menu and dialog templates: rectangles, pictures, labels and buttons in the
// game's look (baked UI sprites, white bold text with a dark navy edge).
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

#include <string>

namespace qv {

class Button;
class Image;
class RectTransform;
class Text;
class Transform;
enum class EFFECT_TYPE;

namespace ui {

/// The dark navy of every outline.
inline constexpr Color EDGE{0.08f, 0.1f, 0.22f, 0.8f};
inline constexpr Color GOLD = Color::Bytes(255, 214, 64);
inline constexpr Color INK = Color::Bytes(58, 52, 92);
inline constexpr Color SHADE{0.06f, 0.08f, 0.2f, 0.45f};

/// A rectangle under parent: anchored (and pivoted) at `anchor` of the parent, at `position`, of `size`.
RectTransform* Node(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size);
/// A rectangle filling its parent.
RectTransform* Fill(const std::string& name, Transform* parent);
/// A picture on the rectangle: 9-sliced for panels and buttons, kept in aspect for icons. Not a pointer
/// target unless asked.
Image* Picture(RectTransform* rect, const std::string& sprite, Color color = Color::White(),
               bool sliced = true, bool raycast = false);
/// A flat colour over the rectangle.
Image* Flat(RectTransform* rect, Color color, bool raycast = false);
/// A single-line label, bold, with the dark edge (outline) unless `edge` is false.
Text* Label(RectTransform* rect, const std::string& text, int size, Color color = Color::White(),
            TextAnchor align = TextAnchor::MiddleCenter, bool edge = true);
/// Gives a button the press feedback of its kind (click sound, shrink, ripple). Null button: nothing.
void Feedback(Button* button, EFFECT_TYPE type);
/// An endless shine across a button's picture, clipped to it (drawn under the button's label and
/// ripples).
void Shine(Button* button);
/// A raised button from the baked set ("green", "orange", "blue", "red", "purple", "yellow"): its pressed
/// and disabled sprites swap in; a press clicks, shrinks it and sends out a rectangular ripple.
Button* RaisedButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& colour);
/// A round button ("Images/UI/button_round_<colour>") with an icon on it; a press clicks, shrinks it and
/// sends out a circular ripple.
Button* RoundButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, float size,
                    const std::string& colour, const std::string& icon);

}  // namespace ui
}  // namespace qv
