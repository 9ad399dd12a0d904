/*
 * Runs one shop page's preview. SetFocus settles the lock state, the add-on and the animation, and
 * leaves _isFocus for Update, which counts time and, through _oddSpeed, turns the fire speed into
 * whole bullets per volley. SpawnBullet then takes those bullets from the pool and fans them out
 * sideways.
 */
#include "game/dialogs/CanonItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Preference.h"
#include "game/effects/VeskPool.h"

#include <algorithm>

namespace qv {
namespace {
constexpr int LEVEL_CANON_8 = 20;
constexpr int LEVEL_CANON_9 = 50;
}  // namespace

int CanonItem::UnlockLevel(int canonId) {
    if (canonId == 9) return LEVEL_CANON_9;
    if (canonId == 8) return LEVEL_CANON_8;
    return 0;
}

// Opens at the level itself: cannon 8 is locked at CurrentLevel 19 and free at 20. An id beyond
// the saved list counts as not open.
bool CanonItem::IsLevelLocked() const {
    const int level = UnlockLevel(CanonId);
    if (level == 0) return false;
    const DataGame& data = Preference::Instance().DataGame;
    const bool open = CanonId < static_cast<int>(data.CannonStatuses.size()) &&
                      data.CannonStatuses[static_cast<size_t>(CanonId)].IsOpen;
    return data.CurrentLevel < level && !open;
}

void CanonItem::SetFocus(bool isFocus) {
    _isFocus = isFocus;
    SkeletonGraphic* view = SkeletonView.Get();
    if (UnlockLevel(CanonId) != 0) {
        const bool locked = IsLevelLocked();
        // A locked cannon drops the request here, before the add-on, animation and firing read
        // _isFocus.
        if (locked) _isFocus = false;
        if (view) {
            if (Text* label = view->GetGameObject()->GetComponentInChildren<Text>(true))
                label->GetGameObject()->SetActive(locked);
            view->SetColor(locked ? Color::Black() : Color::White());
        }
    }
    if (GameObject* plugin = GoPlugin.Get()) plugin->SetActive(_isFocus);
    if (!view) return;
    AnimationState& state = view->GetAnimationState();
    if (!state.SetAnimation(0, _isFocus ? FireName : IdleName, true)) state.ClearTracks();
    view->RefreshPose();
}

void CanonItem::Update() {
    if (!_isFocus) return;
    const float f = _fireSpeed, m = _maxSpeed;
    _timeSpawn += Time::fixedDeltaTime();
    const float interval = 1 / std::min(f, m);
    if (_timeSpawn < interval) return;
    _timeSpawn -= interval;
    // With speeds 30 and 10, each 0.1 s gives k = 3 and carries 0. A fire speed of 25 would
    // alternate 2 and 3 bullets, carrying 5 and then 0.
    const int k = static_cast<int>(std::max((_oddSpeed + f) / m, 1.f));
    _oddSpeed = std::max(0.f, _oddSpeed + f - m * static_cast<float>(k));
    if (GameObject* emitter = BulletEmitter.Get()) SpawnBullet(emitter->GetTransform()->Position(), k);
}

void CanonItem::SpawnBullet(Vec3 position, int num) {
    Transform* t = GetTransform();
    // The bullets hang three levels above the page; with fewer ancestors, nothing is spawned.
    for (int up = 0; up < 3 && t; ++up) t = t->Parent();
    if (!t || !BulletTemplate) return;
    for (int i = 0; i < num; ++i) {
        GameObject* bullet = VeskPool::Spawn(BulletTemplate, t);
        if (!bullet) return;
        Image* image = bullet->GetComponent<Image>();
        if (image && SpriteBullet) image->SetSprite(SpriteBullet);
        Transform* bt = bullet->GetTransform();
        bt->SetPosition(position);
        const float x0 = bt->LocalPosition().x;
        const float w = RectTransform::Of(bullet)->GetRect().width;
        // Centres the fan: three bullets get slots -1, 0 and 1, two get -0.5 and 0.5.
        const float slot = static_cast<float>(i) - static_cast<float>(num - 1) / 2;
        TweenLocalMoveX(bt, x0 + FAN_GAP * w * slot, FAN_TIME);
    }
}

}  // namespace qv
