/*
 * Builds interface elements in layers: Node or Fill creates an object with its rectangle, Picture,
 * Flat or Label puts one graphic on it, and the button builders add a Button and its feedback.
 * Apart from Feedback and Shine, the helpers return what they made, so a caller can go on
 * adjusting it or use its transform as the next parent. Nothing is remembered between calls. Shine
 * comes last, since it needs the button's picture and its final size.
 */
#include "game/content/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/FlashEfffect.h"
#include "game/menu/AdditionButton.h"

#include <algorithm>

namespace qv::ui {
namespace {

/// Outline distance of a label: at least two design units, one more for every thirty units of text.
constexpr float EDGE_MIN = 2;
// A divisor, not a factor: size 90 gives an edge of 3, while size 40 gives 1.33 and is raised to
// EDGE_MIN, which therefore decides up to size 60.
constexpr float EDGE_PER_UNIT = 30;
/// The shine's clip stays this far inside a button's edges, off its rounded corners, and its stripe is
/// this wide for each unit of the button's height.
constexpr Vec2 SHINE_INSET{10, 8};
constexpr float SHINE_WIDTH_PER_HEIGHT = 0.6f;

}  // namespace

RectTransform* Node(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* r = RectTransform::Of(go);
    // With both anchors on one point the size delta is the full size, and the rectangle does not
    // stretch with its parent.
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

RectTransform* Fill(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* r = RectTransform::Of(go);
    r->Stretch();
    return r;
}

Image* Picture(RectTransform* rect, const std::string& sprite, Color color, bool sliced, bool raycast) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(sliced ? ImageType::Sliced : ImageType::Simple);
    // A sliced picture must take the rectangle's shape, while a simple one would look squashed in
    // a rectangle of other proportions.
    image->SetPreserveAspect(!sliced);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Image* Flat(RectTransform* rect, Color color, bool raycast) {
    Image* image = rect->GetGameObject()->AddComponent<Image>();
    // No sprite is set, so the colour alone covers the rectangle. With Color::Clear() and raycast
    // on, it becomes an unseen drag area, as on the shop's page strip.
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Text* Label(RectTransform* rect, const std::string& text, int size, Color color, TextAnchor align,
            bool edge) {
    Text* label = rect->GetGameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(align);
    label->SetWrap(false);
    // Markup is off by default; a caller that needs it turns it on for the returned label, as the
    // shop does for its unlock text.
    label->SetRichText(false);
    label->SetColor(color);
    if (edge) {
        // The edge grows with the text, so big numbers on pale panels keep a readable rim.
        const float d = std::max(EDGE_MIN, static_cast<float>(size) / EDGE_PER_UNIT);
        label->SetEffect(TextEffect::Outline, EDGE, {d, -d});
    }
    return label;
}

void Feedback(Button* button, EFFECT_TYPE type) {
    if (button) button->GetGameObject()->AddComponent<AdditionButton>(type);
}

void Shine(Button* button) {
    Image* picture = button ? button->GetComponent<Image>() : nullptr;
    if (!picture) return;
    // The clip is a child of its own, so the ripples that grow beyond the button stay unclipped.
    RectTransform* clip = Fill("ShineMask", button->GetTransform());
    // The far corner takes negative offsets to move inward: a 320 × 116 button leaves a clip of
    // 300 × 100.
    clip->SetOffsets(SHINE_INSET, {-SHINE_INSET.x, -SHINE_INSET.y});
    clip->GetGameObject()->AddComponent<RectMask>();
    clip->GetTransform()->SetAsFirstSibling();
    // The height is read once, so a button resized later keeps the old stripe. A height of 116
    // gives a stripe 69.6 wide, and the clip cuts off what reaches past its edges.
    const float h = RectTransform::Of(button->GetGameObject())->Size().y;
    RectTransform* stripe =
        Node("Flash", clip->GetTransform(), {0.5f, 0.5f}, {0, 0}, {h * SHINE_WIDTH_PER_HEIGHT, h});
    FlashEfffect* shine = button->GetGameObject()->AddComponent<FlashEfffect>();
    shine->Image = picture;
    shine->Flash = Picture(stripe, "Images/UI/shine", Color::White(), false);
}

Button* RaisedButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& colour) {
    RectTransform* r = Node(name, parent, anchor, position, size);
    const std::string base = "Images/UI/button_" + colour;
    Picture(r, base, Color::White(), true, true);
    Button* button = r->GetGameObject()->AddComponent<Button>();
    button->SetTransition(Transition::SpriteSwap);
    button->SetSprites({Sprites::Load(base + "_pressed"), Sprites::Load(base + "_disabled")});
    Feedback(button, EFFECT_TYPE::RECTANGLE);
    return button;
}

Button* RoundButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, float size,
                    const std::string& colour, const std::string& icon) {
    // `size` is the width alone; the height is slightly larger, so 84 gives 84 × 89.6.
    RectTransform* r = Node(name, parent, anchor, position, {size, size * 128.f / 120.f});
    const std::string base = "Images/UI/button_round_" + colour;
    Picture(r, base, Color::White(), false, true);
    Button* button = r->GetGameObject()->AddComponent<Button>();
    button->SetTransition(Transition::SpriteSwap);
    button->SetSprites({Sprites::Load(base + "_pressed"), nullptr});
    Feedback(button, EFFECT_TYPE::CIRCLE);
    // The icon sits a little above the centre: for size 84 it is a 47.04 square raised by 4.2.
    RectTransform* glyph =
        Node("Icon", r->GetTransform(), {0.5f, 0.5f}, {0, size * 0.05f}, {size * 0.56f, size * 0.56f});
    Picture(glyph, icon, Color::White(), false);
    return button;
}

}  // namespace qv::ui
