/*
 * Fills the pool on waking, waits for the end of the frame, then launches the flakes. From then on
 * each landing returns its flake and calls CreateSnow for the next, so the fall keeps itself going
 * without a timer or an Update. The handles held by the completion callback let the chain stop
 * when the background or its area is gone.
 */
#include "game/effects/SnowBackground.h"

#include "engine/core/Random.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/VeskPool.h"

namespace qv {

void SnowBackground::Awake() {
    BaseController::Awake();
    RectTransform* area = Area.Get();
    if (!ImageSnow || !area) return;
    VeskPool::Preload(ImageSnow, area->GetTransform(), SNOW_COUNT);
    StartRoutine(StartSnow());
}

Routine SnowBackground::StartSnow() {
    co_await EndOfFrame();
    RectTransform* area = Area.Get();
    if (!area) co_return;
    const Rect rect = area->GetRect();
    for (int i = 0; i < SNOW_COUNT; ++i) CreateSnow(rect.y + Random::Range(0.f, rect.height));
}

void SnowBackground::CreateSnow(float posY) {
    RectTransform* area = Area.Get();
    if (!area) return;
    GameObject* flake = VeskPool::Spawn(ImageSnow, area->GetTransform());
    if (!flake) return;
    const Rect rect = area->GetRect();
    Transform* t = flake->GetTransform();
    t->SetLocalPosition({rect.x + Random::Range(0.f, rect.width), posY, 0});
    const float k = Random::Range(SCALE_MIN, SCALE_MAX);
    t->SetLocalScale({k, k, 0});
    if (Image* image = flake->GetComponent<Image>())
        image->SetColor({1, 1, 1, Random::Range(ALPHA_MIN, ALPHA_MAX)});
    const int v = Random::Range(SPEED_MIN, SPEED_MAX_EXCLUSIVE);
    // Distance over speed: a flake 600 units above the bottom edge at 120 units per second takes 5
    // seconds.
    const float duration = (t->LocalPosition().y - rect.y) / static_cast<float>(v);
    Ref<GameObject> ref(flake);
    Ref<SnowBackground> self(this);
    // Each flake keeps its own steady speed all the way down.
    TweenLocalMoveY(t, rect.y, duration).SetEase(Ease::Linear).OnComplete([ref, self] {
        // The landed flake goes back first, so the CreateSnow call below can take it out again
        // instead of making another copy.
        if (GameObject* landed = ref.Live()) VeskPool::Despawn(landed);
        SnowBackground* snow = self.Live();
        if (!snow) return;
        if (RectTransform* a = snow->Area.Get()) {
            const Rect r = a->GetRect();
            snow->CreateSnow(r.y + r.height);
        }
    });
}

}  // namespace qv
