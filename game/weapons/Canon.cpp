/*
 * Steers the cannon, paces its volleys and ends the run when a ball or bomb touches it. Awake
 * finds the skeleton slots and the play controller, then scales the cannon to the field and resets
 * it. After that each fixed step runs fire control, movement and the immortality countdown in that
 * order. The play controller's status gates firing, steering and losing, while the firing flag
 * keeps the animation and the add-on in step with the volleys.
 */
#include "game/weapons/Canon.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/tween/TransformTween.h"
#include "game/app/AudioController.h"
#include "game/app/GameController.h"
#include "game/content/Layers.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/effects/EffectController.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/CanonPlugin.h"

#include <algorithm>

namespace qv {
namespace {

/// Half-width of the view when the cannon has no field to read it from (the 9:16 design screen).
constexpr float DEFAULT_HORZ_EXTENT = 3.6f;
constexpr float DEFAULT_VERT_EXTENT = 6.4f;

/// Scale shake of an upgrade.
constexpr float POWER_UP_SHAKE_TIME = 0.15f;
constexpr float POWER_UP_SHAKE_STRENGTH = 0.2f;
constexpr int POWER_UP_SHAKE_VIBRATO = 10;
constexpr float POWER_UP_SHAKE_RANDOMNESS = 90.f;

}  // namespace

// The index is checked against the skeleton's current slot count on each call, so callers should
// fetch the slot anew rather than keep the pointer.
Slot* SkeletonSlotRef::Get() const {
    SkeletonRenderer* owner = Owner.Get();
    if (!owner || Index < 0) return nullptr;
    auto& slots = owner->GetSkeleton().Slots();
    return static_cast<size_t>(Index) < slots.size() ? &slots[static_cast<size_t>(Index)] : nullptr;
}

// The order matters: the controller is looked up first because FitToField reads the field through
// it, and the collider is measured before FitToField changes the scale.
void Canon::Awake() {
    FindSlots();
    if (!PlayController) PlayController = Engine::Current().FindObjectOfType<qv::PlayController>(true);

    _templateWidth = BoxCollider ? BoxCollider->Bounds().width : 0.f;  // before any scaling of ours
    FitToField();
}

void Canon::FitToField() {
    Transform* t = GetTransform();
    const float width = _templateWidth;
    // Makes the collider a quarter of the field's half-width: with a half-width of 3.6 and a
    // template width of 1.2 the scale is 0.75, giving 0.9 units. Working from the stored template
    // width keeps repeated calls from compounding the scale. A missing or zero-width collider
    // leaves the scale at 1.
    _canonScale = width > 0 ? FieldHorzExtent() / (4.f * width) : 1.f;
    t->SetLocalScale({_canonScale, _canonScale, _canonScale});
    Reset();
}

// Slots that are not found keep index -1 and read as null, so the wheels or laser hands that use
// them are simply skipped.
void Canon::FindSlots() {
    SkeletonRenderer* view = Skeleton.Get();
    if (!view) return;
    const auto& slots = view->GetSkeleton().Slots();
    // Every slot is looked at: when a name repeats, the later slot wins.
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string& name = slots[i].Name();
        SkeletonSlotRef ref{view, static_cast<int>(i)};
        if (name == "Wheel_L")
            LeftWheel = ref;
        else if (name == "Wheel_R")
            RightWheel = ref;
        else if (name == "laser_l")
            LeftArm = ref;
        else if (name == "laser_r")
            RightArm = ref;
    }
}

const FrameGame* Canon::Field() const {
    const qv::PlayController* pc = PlayController.Get();
    if (const FrameGame* field = pc ? pc->FrameGame.Get() : nullptr) return field;
    return Engine::Current().FindObjectOfType<FrameGame>(true);
}

// Falls back from the field to the main camera and then to the design constant, so the scale and
// the movement bounds can be worked out without a field.
float Canon::FieldHorzExtent() const {
    if (const FrameGame* field = Field()) return field->HorzExtent;
    if (const Camera* camera = Camera::Main()) return camera->HorizontalExtent();
    return DEFAULT_HORZ_EXTENT;
}

float Canon::FieldVertExtent() const {
    if (const FrameGame* field = Field()) return field->VertExtent;
    if (const Camera* camera = Camera::Main()) return camera->OrthographicSize();
    return DEFAULT_VERT_EXTENT;
}

float Canon::HalfWidth() const { return BoxCollider ? _canonScale * BoxCollider->Size().x * 0.5f : 0.f; }

// Clearing the firing flag here, along with the idle animation and the hidden add-on, lets the
// next volley enter the firing state afresh. The fire-speed remainder and the immortal time are
// not touched.
void Canon::Reset() {
    Transform* t = GetTransform();
    TweenLocalMoveX(t, 0, RESET_MOVE_TIME);
    // Read before the move has begun: a reset outside PLAYING and WAIT leaves the destination where the
    // cannon stood, and the next reset (at the start of the run) records the centre.
    _destination = t->Position().XY();
    const DataGame& data = Preference::Instance().DataGame;
    FirePower = data.FirePower;
    FireSpeed = static_cast<float>(data.FireSpeed);
    _shoot = false;
    SetAnim(IdleName);
    if (qv::CanonPlugin* plugin = CanonPlugin.Get()) plugin->SetVisible(false);
}

void Canon::SetAnim(const std::string& animName) {
    SkeletonRenderer* view = Skeleton.Get();
    if (!view) return;
    AnimationState& state = view->GetAnimationState();
    if (!state.SetAnimation(0, animName, true)) state.ClearTracks();
}

// Shoot runs before Movement, so a volley starts from where the muzzle stood before this step's
// move. The shield is placed after Movement and therefore sits on the cannon's new position.
void Canon::FixedUpdate() {
    Shoot();
    Movement();

    TimeImmortal -= Time::deltaTime();
    GameObject* shield = nullptr;
    if (const qv::PlayController* pc = PlayController.Get()) shield = pc->Shield.Get();
    if (TimeImmortal <= 0) {
        // Held at zero so that the countdown does not run ever further below it and eat into time
        // added later.
        TimeImmortal = 0;
        if (shield && shield->ActiveSelf()) shield->SetActive(false);
    } else if (shield) {
        shield->SetActive(true);
        shield->GetTransform()->SetPosition(GetTransform()->Position());
    }
}

void Canon::Shoot() {
    const qv::PlayController* pc = PlayController.Get();
    const Game_Status status = pc ? pc->GameStatus : START;
    if (status != PLAYING) {
        // Zero lets the first volley of the next run leave at once. Releasing the pointer during
        // play keeps the time instead, so quick tapping cannot beat the fire rate.
        _timeSpawn = 0;
        if (_shoot) LeaveFiring();
        return;
    }
    if (!Input::PointerHeld() && !Input::FireHeld()) {
        if (_shoot) LeaveFiring();
        return;
    }
    const float now = Time::time();
    if (!(now > _timeSpawn)) return;
    // A template without a positive volley rate cannot fire (the count below would be unbounded).
    if (!(MaxSpeed > 0)) return;

    // Volleys come at FireSpeed up to MaxSpeed, and beyond that each carries more bullets. With
    // FireSpeed 100 and MaxSpeed 40 they are 0.025 s apart: the first has 100 / 40 = 2 bullets and
    // carries 20 over, the next has 120 / 40 = 3 and carries 0. That averages 2.5 bullets over 40
    // volleys, the 100 per second asked for. At FireSpeed 10 there is one bullet every 0.1 s and
    // nothing is carried.
    _timeSpawn = now + 1.f / std::min(FireSpeed, MaxSpeed);
    const int n = static_cast<int>(std::max((_oddSpeed + FireSpeed) / MaxSpeed, 1.f));
    _oddSpeed = std::max(0.f, _oddSpeed + FireSpeed - MaxSpeed * static_cast<float>(n));
    const Transform* muzzle = BulletEmiter.Get();
    SpawnBullet(muzzle ? muzzle->Position() : GetTransform()->Position(), n);
    // Done only on the first volley of a burst; setting the animation on each volley would keep
    // restarting its loop.
    if (!_shoot) {
        SetAnim(AnimName);
        if (qv::CanonPlugin* plugin = CanonPlugin.Get()) plugin->SetVisible(true);
    }
    _shoot = true;
}

void Canon::LeaveFiring() {
    SetAnim(IdleName);
    if (qv::CanonPlugin* plugin = CanonPlugin.Get()) plugin->SetVisible(false);
    _shoot = false;
}

void Canon::SpawnBullet(Vec3 position, int num) {
    const qv::PlayController* pc = PlayController.Get();
    const FrameGame* field = pc ? pc->FrameGame.Get() : nullptr;
    Transform* parent = field ? field->GetTransform() : nullptr;
    const Sprite* look = pc ? pc->BulletSprite : nullptr;
    const float yLimit = FieldVertExtent();
    for (int i = 0; i < num; ++i) {
        // When the pool yields no object, the rest of the volley is dropped.
        GameObject* go = VeskPool::Spawn(Bullet, parent);
        if (!go) return;
        auto* bullet = go->GetComponent<qv::Bullet>();
        if (bullet && bullet->Picture && look) bullet->Picture->SetSprite(look);
        Transform* t = go->GetTransform();
        // The scale must be set before Width() is read, since the spacing is multiplied by it.
        t->SetLocalScale({_canonScale, _canonScale, _canonScale});
        const float w = bullet ? bullet->Width() : 0.f;
        // Centres the row on the given point: three bullets spaced 0.25 around x = 1 stand at
        // 0.75, 1 and 1.25, and a single bullet stands exactly on it. This has to come before
        // SetInfo, which takes the position as the fan-out's target.
        t->SetPosition(
            {position.x - w * static_cast<float>(num - 1) / 2.f + w * static_cast<float>(i), position.y, 0});
        if (bullet) bullet->SetInfo(this, yLimit);
    }
}

void Canon::Movement() {
    const qv::PlayController* pc = PlayController.Get();
    const Game_Status status = pc ? pc->GameStatus : START;
    Transform* t = GetTransform();
    if (status == PLAYING || status == WAIT) {
        // The centre stays a half-width off each wall: with an extent of 3.6 and a half-width of
        // 0.45 it ranges from -3.15 to 3.15. If the cannon were wider than the field, both bounds
        // would become 0, which keeps the lower one from passing the upper, as std::clamp
        // requires.
        const float extent = FieldHorzExtent();
        const float h = HalfWidth();
        auto clampX = [&](float x) {
            return std::clamp(x, std::min(h - extent, 0.f), std::max(extent - h, 0.f));
        };
        // A held pointer wins over keys and sticks. Its last destination stays after release, so
        // the cannon still glides on to that point.
        if (Input::PointerHeld()) {
            const Camera* camera = Camera::Main();
            const Vec2 screen = Input::PointerPosition();
            const Vec2 world = camera ? camera->ScreenToWorldPoint(screen) : screen;
            _destination = {clampX(world.x), t->Position().y};
        } else if (const float axis = Input::MoveAxis(); axis != 0 && _speed > 0) {
            // Steering keys and sticks aim a little ahead of the cannon: the follow law below then moves
            // it at a steady KEY_SPEED field half-widths per second, however long the key is held.
            const float ahead = axis * KEY_SPEED * extent / _speed;
            // At full deflection with an extent of 3.6 and a rate of 30 the aim is 0.264 units
            // ahead; a 0.02 s step covers 0.6 of that, about 0.158 units, or 7.92 per second.
            _destination = {clampX(t->Position().x + ahead), t->Position().y};
            _keySteering = true;
        } else if (_keySteering) {
            _destination = {t->Position().x, t->Position().y};  // a released key stops the cannon where it is
            _keySteering = false;
        }
        const Vec3 p = t->Position();
        // Clamped so that a step longer than 1/30 s, at the rate of 30, lands on the destination
        // instead of overshooting it.
        const float factor = Clamp01(_speed * Time::deltaTime());
        t->SetPosition({Lerp(p.x, _destination.x, factor), p.y, 0});
    }
    // The wheels' angle follows the cannon's place: rolling right turns them clockwise.
    for (const SkeletonSlotRef* wheel : {&LeftWheel, &RightWheel})
        if (Slot* slot = wheel->Get()) {
            Bone& bone = slot->GetBone();
            // The angle is derived from the position rather than added up, so it cannot drift: a
            // wheel at x = 0.5 stands at -70 degrees. It runs in every status, so the wheels also
            // roll during the centring move of a reset.
            bone.SetRotation(WHEEL_DEGREES_PER_UNIT * bone.WorldPosition().x);
        }
}

void Canon::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = other->GetGameObject();
    if (!go->CompareTag(Tags::BALL) && !go->CompareTag(Tags::BOMB)) return;
    if (!GetGameObject()->ActiveInHierarchy()) return;
    qv::PlayController* pc = PlayController.Get();
    // Contacts outside PLAYING are ignored, so once the status has changed a further touch does
    // not end the run again.
    if (!pc || pc->GameStatus != PLAYING || TimeImmortal > IMMORTAL_GRACE) return;
    pc->GameOver();
    if (AudioController* audio = GameController::AudioController()) audio->PlayDeadVibrate();
}

void Canon::PowerUp() {
    // A shake still running is first brought to its end: shaking from a shaken scale would keep it.
    _powerUpShake.Kill(true);
    // The handle is kept so that the next upgrade can finish this shake before it starts its own.
    _powerUpShake = ShakeScale(GetTransform(), POWER_UP_SHAKE_TIME, POWER_UP_SHAKE_STRENGTH,
                               POWER_UP_SHAKE_VIBRATO, POWER_UP_SHAKE_RANDOMNESS, true);
    const qv::PlayController* pc = PlayController.Get();
    if (EffectController* effects = pc ? pc->EffectController.Get() : nullptr)
        effects->StartPowerUpEff(GetTransform()->Position());
}

}  // namespace qv
