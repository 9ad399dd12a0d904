/*
 * Moves the rocket by its velocity each frame and drops pooled puffs on a timer; each puff then
 * runs on its own tweens and returns itself to the pool, independent of the rocket.
 */
#include "game/dialogs/RocketUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/effects/VeskPool.h"

namespace qv {
namespace {
constexpr float LIFE_MIN = 0.4f, LIFE_MAX = 0.5f;
constexpr float DRIFT = 5, BEHIND = 20;
constexpr float SCALE_MIN = 0.8f, SCALE_MAX = 1;
constexpr float TURN = 180;
}  // namespace

void RocketUI::Update() {
    Transform* t = GetTransform();
    t->SetLocalPosition(t->LocalPosition() + _velocity * Time::deltaTime());
    if (t->LocalPosition().y > TOP) {
        VeskPool::Despawn(GetGameObject());
        // A rocket just given back must not leave another puff.
        return;
    }
    _time += Time::deltaTime();
    // At 400 units a second, 0.05 s puts puffs about 20 units apart, or further when frames are
    // long.
    if (_time >= DUST_INTERVAL) {
        _time = 0;
        SpawnDust();
    }
}

void RocketUI::SpawnDust() {
    const float life = Random::Range(LIFE_MIN, LIFE_MAX);
    const Prefab* kind = Random::Range(0, 2) == 0 ? Dust1 : Dust2;
    GameObject* puff = VeskPool::Spawn(kind, GetTransform()->Parent());
    if (!puff) return;
    Transform* t = puff->GetTransform();
    t->SetPosition(GetTransform()->Position());
    // The world position is copied first, then shifted in local units: up to 5 sideways and 20
    // below.
    t->SetLocalPosition(t->LocalPosition() + Vec3{Random::Range(-DRIFT, DRIFT), -BEHIND, 0});
    const float scale = Random::Range(SCALE_MIN, SCALE_MAX);
    // A pooled puff may come back shrunk to 0 and turned, so scale, rotation and colour are all
    // set afresh.
    t->SetLocalScale({scale, scale, scale});
    t->SetLocalRotation(0);
    Image* image = puff->GetComponent<Image>();
    if (image) image->SetColor(Color1);

    Ref<GameObject> ref(puff);
    // The shrink lasts the whole life, so its end is what recycles the puff.
    TweenScale(t, 0.f, life).OnComplete([ref] {
        if (GameObject* go = ref.Get()) VeskPool::Despawn(go);
    });
    TweenLocalRotate(t, TURN, life, RotateMode::FastBeyond360);
    if (!image) return;
    const Color white = Color::White();
    // Two halves in sequence: a life of 0.4 s takes 0.2 s to Color2 and 0.2 s to white.
    Tween::To(
        image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); }, Color2,
        life / 2)
        .OnComplete([image, white, life, img = Ref<Image>(image)] {
            if (!img.Get()) return;
            Tween::To(
                image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); }, white,
                life / 2);
        });
}

}  // namespace qv
