/*
 * Writes the number, shifts the text up to 0.2 units sideways and lets the completion of its
 * upward move destroy it.
 */
#include "game/effects/TextBlood.h"

#include "engine/render/TextRenderer.h"
#include "engine/tween/TransformTween.h"

#include <string>

namespace qv {

void TextBlood::StartEffect(int value, Vec3 position, float scale) {
    if (TextRenderer* label = Label.Get()) label->SetText(std::to_string(value));
    const float d = Random::Range(0.4f, 0.6f);
    Transform* t = GetTransform();
    t->SetPosition({position.x + Random::Range(-0.2f, 0.2f), position.y, 0});
    Ref<GameObject> self(GetGameObject());
    TweenMoveY(t, position.y + 1.8f, d).OnComplete([self] {
        if (GameObject* go = self.Get()) Destroy(go);
    });
    // Multiplying keeps the template's own proportions: a template scale of 0.5 with a factor of 2
    // becomes 1.
    const Vec3 s = t->LocalScale();
    t->SetLocalScale({s.x * scale, s.y * scale, s.z * scale});
}

}  // namespace qv
