/*
 * Runs two tweens on one transform: an endless sideways yoyo that flips the colour at each end
 * through Toggle, and a single rise whose completion destroys the object.
 */
#include "game/effects/TextCoin.h"

#include "engine/render/TextRenderer.h"
#include "engine/tween/TransformTween.h"

#include <string>

namespace qv {
namespace {
constexpr float RISE_IN_SIZES = 8.f;
}  // namespace

void TextCoin::StartEffect(int value, Vec3 position, float size, float scale) {
    if (TextRenderer* label = Label.Get()) label->SetText("$" + std::to_string(value));
    const float d = Random::Range(0.4f, 0.6f);
    Transform* t = GetTransform();
    t->SetPosition({position.x + size, position.y, 0});
    Ref<TextCoin> self(this);
    TweenMoveX(t, position.x - size, d).SetLoops(-1, LoopType::Yoyo).OnStepComplete([self] {
        if (TextCoin* text = self.Get()) text->Toggle();
    });
    Vec3 s = t->LocalScale();
    t->SetLocalScale({s.x * scale, s.y * scale, s.z * scale});
    GameObject* go = GetGameObject();
    // The sideways tween loops without end, so the rise is what finishes the effect; a size of
    // 0.25 gives a climb of 2 units.
    TweenMoveY(t, position.y + RISE_IN_SIZES * size, Random::Range(1.5f, 2.f)).OnComplete([go] {
        Destroy(go);
    });
}

void TextCoin::Toggle() {
    if (TextRenderer* label = Label.Get()) label->SetColor(_red ? Color::White() : Color::Red());
    _red = !_red;
}

}  // namespace qv
