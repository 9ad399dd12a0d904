#include "game/weapons/Boss.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/app/GameState.h"
#include "game/core/Ball.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/core/Preference.h"
#include "game/effects/EffectController.h"
#include "game/weapons/Canon.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

/// Coins spilled at half health and at death: a bound drawn from [min, maxExcl) before each coin.
constexpr int HALF_COINS_MIN = 10;
constexpr int HALF_COINS_MAX_EXCL = 15;
constexpr int DEATH_COINS_MIN = 20;
constexpr int DEATH_COINS_MAX_EXCL = 25;
/// Coins land within this distance of the boss's centre on each axis.
constexpr float COIN_SPREAD = 0.5f;
/// Ball sizes the boss drops: 0, 1 or 2.
constexpr int BALL_SIZE_MAX_EXCL = 3;
/// The camera shake when the dead boss lands: seconds and strength in world units.
constexpr float DIE_SHAKE_TIME = 0.2f;
constexpr float DIE_SHAKE_STRENGTH = 0.2f;

void PlaySound(const char* path) {
    if (AudioController* audio = GameController::AudioController()) audio->PlayOneShot(path);
}

/// The loss relief of the boss's ball strength: a player who keeps losing meets weaker balls.
float RelievedTop(float top, int numLose) {
    if (numLose >= 25) return std::trunc(top * 0.5f);
    if (numLose >= 20) return std::trunc(top * 0.7f);
    if (numLose >= 15) return std::trunc(top * 0.8f);
    if (numLose >= 10) return std::trunc(top * 0.9f);
    return top;
}

}  // namespace

FrameGame* Boss::Field() const {
    if (FrameGame* field = GetGameObject()->GetComponentInParent<FrameGame>()) return field;
    qv::PlayController* pc = GameState::PlayController();
    return pc ? pc->FrameGame.Get() : nullptr;
}

qv::PlayController* Boss::Controller() const {
    const FrameGame* field = GetGameObject()->GetComponentInParent<FrameGame>();
    qv::PlayController* pc = field ? field->PlayController.Get() : nullptr;
    return pc ? pc : GameState::PlayController();
}

bool Boss::Playing() const {
    const qv::PlayController* pc = Controller();
    return pc && pc->GameStatus == PLAYING;
}

bool Boss::PlayAnimation(const std::string& name, bool loop) {
    SkeletonRenderer* view = Skeleton.Get();
    return view && view->GetAnimationState().SetAnimation(0, name, loop) != nullptr;
}

void Boss::Start() {
    BaseController::Start();
    _spwanCoin = false;
}

void Boss::Update() {
    if (_dead || !GetGameObject()->ActiveInHierarchy() || !Playing()) return;
    const float dt = Time::deltaTime();
    _time += dt;
    if (_time >= TimeFire) {
        _time = 0;
        Fire();
    }
    _timeSpawnBall += dt;
    if (_timeSpawnBall >= TimeSpawnBall) {
        _timeSpawnBall = 0;
        SpawnBall();
    }
}

void Boss::Fire() {
    // A new attack replaces one still running, so the old one cannot bring idle back over the new one.
    StopRoutine(_fireRoutine);
    _fireRoutine = StartRoutine(IeFire());
}

Routine Boss::IeFire() {
    PlayAnimation(FireName, false);
    SkeletonRenderer* view = Skeleton.Get();
    const float duration = view ? view->GetAnimationState().CurrentDuration(0) : 0;
    co_await WaitSeconds(duration);
    _fireRoutine = 0;
    if (Playing()) PlayAnimation(IdleName, true);
}

float Boss::SpawnBallTop(int currentLevel, int fireSpeed, float firePower, int numLose) {
    const float l = static_cast<float>(currentLevel + 1);
    const float s = static_cast<float>(fireSpeed);
    const float k = std::max(std::sqrt(firePower) - 1 + 0.1f, 0.7f);
    const float top = l * l / 3 + k * (std::sqrt(l * s) * 3);
    return RelievedTop(top, numLose);
}

void Boss::SpawnBall() {
    FrameGame* field = Field();
    if (!field) return;
    const auto live = std::count_if(field->Balls.begin(), field->Balls.end(),
                                    [](const Ref<Ball>& b) { return static_cast<bool>(b); });
    if (live > MAX_FIELD_BALLS) return;
    const DataGame& data = Preference::Instance().DataGame;
    const float low = static_cast<float>(data.CurrentLevel + 1);
    const float top = SpawnBallTop(data.CurrentLevel, data.FireSpeed, data.FirePower, data.NumLose);
    const int hp = static_cast<int>(Random::Range(low, top));
    const int size = Random::Range(0, BALL_SIZE_MAX_EXCL);
    const Transform* at = BallPosition ? BallPosition.Get() : GetTransform();
    field->SpawnBallBoss(hp, size, at->Position());
}

void Boss::DropCoins(int min, int maxExcl) {
    FrameGame* field = Field();
    if (!field) return;
    const Vec3 at = GetTransform()->Position();
    for (int n = 0; n < Random::Range(min, maxExcl); ++n) {
        const float r1 = Random::Range(-COIN_SPREAD, COIN_SPREAD);
        const float r2 = Random::Range(-COIN_SPREAD, COIN_SPREAD);
        field->SpawnCoin(at + Vec3{r1, r2, 0});
    }
}

void Boss::Bleed(float power) {
    qv::PlayController* pc = Controller();
    if (!pc || pc->GameStatus != PLAYING) return;
    SetHearth(Hearth - power);
    // What is left after the hit bounds the packet, so the killing blow adds nothing past zero.
    _damageHurt += std::min(power, Hearth);
    PlaySound(DATA_RESOURCES::AUDIO::BALL_BREAK2);
    EffectController* effects = pc->EffectController.Get();
    if (effects) effects->StartBleed(BossHit.Get());
    HitEffect();
    if (_damageHurt >= static_cast<float>(OrigilHearth) / 100.f) {
        if (effects) effects->StartTextBlood(static_cast<int>(_damageHurt), this);
        _damageHurt = 0;
    }
    if (!_spwanCoin && Hearth < static_cast<float>(OrigilHearth / 2)) {
        _spwanCoin = true;
        PlaySound(DATA_RESOURCES::AUDIO::BOSS);
        DropCoins(HALF_COINS_MIN, HALF_COINS_MAX_EXCL);
    }
}

void Boss::SetOrigilHearth(float hearth) {
    OrigilHearth = static_cast<int>(hearth);
    SetHearth(hearth);
}

void Boss::SetHearth(float hearth) {
    Hearth = hearth;
    FrameGame* field = Field();
    if (hearth <= 0) {
        Hearth = 0;
        // Only the first blow that empties the boss kills it and ends the level.
        if (!_dead) {
            _dead = true;
            // An attack or a bomb still on its way dies with the boss.
            StopAllRoutines();
            _fireRoutine = 0;
            StartRoutine(IeDie());
            if (field) field->EndBoss();
        }
    }
    qv::PlayController* pc = Controller();
    if (PlayUI* ui = pc ? pc->PlayUI.Get() : nullptr) {
        const float full = static_cast<float>(OrigilHearth);
        ui->UpdateProgress2(full > 0 ? (1 - hearth / full) * 100 : 100);
    }
}

// State: the boss has just reached zero. Outputs: the die animation and the death coins at once, the fall to
// just above the cannon 1.9 s later with a camera shake on landing, and the boss's removal 1.8 s after that.
Routine Boss::IeDie() {
    if (Rigidbody2D* body = Body.Get()) body->SetVelocity({0, 0});
    PlayAnimation(DieName, false);
    PlaySound(DATA_RESOURCES::AUDIO::BOSS);
    DropCoins(DEATH_COINS_MIN, DEATH_COINS_MAX_EXCL);
    co_await WaitSeconds(DIE_FALL_DELAY);

    PlaySound(DATA_RESOURCES::AUDIO::BOSS_DIE);
    const qv::PlayController* pc = Controller();
    const Canon* canon = pc ? pc->Canon.Get() : nullptr;
    Transform* t = GetTransform();
    const float y = canon ? canon->GetTransform()->Position().y + DIE_FALL_ABOVE_CANON : t->Position().y;
    Ref<FrameGame> field(Field());
    TweenMoveY(t, y, DIE_FALL_TIME).OnComplete([field] {
        if (FrameGame* f = field.Get()) f->ShakeCamera(DIE_SHAKE_STRENGTH, DIE_SHAKE_TIME);
    });
    co_await WaitSeconds(DIE_REMOVE_DELAY);
    Destroy(GetGameObject());
}

}  // namespace qv
