#include "game/content/SlideHintBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/UiKit.h"
#include "game/menu/SlideToShoot.h"

#include <string>

namespace qv {
namespace {

constexpr Vec2 CENTRE{0.5f, 0.5f};
/// Where the hand ends its sweep on the bar, and its size (the baked hand at 0.6).
constexpr Vec2 HAND_END{150, -40};
constexpr Vec2 HAND_SIZE{84, 114};

/// The marks trail to the left of the hand, one above another, their bright heads just behind it.
struct Mark {
    const char* sprite;
    Vec2 size;
    Vec2 fromHand;
};
constexpr Mark MARKS[3] = {
    {"Images/UI/swoosh_1", {120, 40}, {-92, 40}},
    {"Images/UI/swoosh_2", {100, 40}, {-82, 10}},
    {"Images/UI/swoosh_3", {80, 40}, {-72, -20}},
};

Image* Element(Transform* bar, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size) {
    return ui::Picture(ui::Node(name, bar, CENTRE, at, size), sprite, {1, 1, 1, 0}, false);
}

}  // namespace

SlideToShoot* BuildSlideToShoot(Image* bar) {
    Transform* t = bar->GetTransform();
    Image* marks[3];
    for (int i = 0; i < 3; ++i) {
        const Mark& m = MARKS[i];
        marks[i] = Element(t, "Swoosh" + std::to_string(i + 1), m.sprite, HAND_END + m.fromHand, m.size);
    }
    Image* hand = Element(t, "Hand", "Images/UI/hand", HAND_END, HAND_SIZE);
    SlideToShoot* hint = bar->GetGameObject()->AddComponent<SlideToShoot>();
    hint->ImageBar = bar;
    hint->ImageHand = hand;
    hint->ImageSwoosh1 = marks[0];
    hint->ImageSwoosh2 = marks[1];
    hint->ImageSwoosh3 = marks[2];
    return hint;
}

}  // namespace qv
