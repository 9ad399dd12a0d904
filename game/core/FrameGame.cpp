/*
 * Sizes the play field to the screen and runs the life of everything that bounces or drops in it.
 * Balls enter through SpawnBall or SpawnBallBoss, leave through SplitBall or EndBoss, and stay in
 * Balls meanwhile, so an empty list means that no ball is left. The shared CurrentBall counter
 * only rises here, once per ball created, and drives the progress display. A normal level ends in
 * SplitBall and a boss level in EndBoss, both through PlayController::NextLevel. Extents must be
 * computed before walls are placed or anything is spawned, because positions and sizes derive from
 * them.
 */
#include "game/core/FrameGame.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/core/Ball.h"
#include "game/core/BallsManager.h"
#include "game/core/Coin.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/core/Preference.h"
#include "game/effects/EffectController.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"
#include "game/weapons/Canon.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr float DEFAULT_VERT_EXTENT = 6.4f;
constexpr float BOSS_DROP_HEIGHT = 3.f;
constexpr float BOSS_DROP_TIME = 1.f;
constexpr float BOSS_BALL_GROW_TIME = 0.3f;
constexpr float BOSS_BALL_TINT_TIME = 0.5f;

AudioController* Audio() { return GameController::AudioController(); }

void PlaySound(const char* path) {
    if (AudioController* audio = Audio()) audio->PlayOneShot(path);
}

/// The burst of a broken ball, through the stage's effect controller.
void Explode(const FrameGame& field, Ball* ball) {
    if (PlayController* pc = field.PlayController.Get())
        if (EffectController* effects = pc->EffectController.Get()) effects->StartExploEffect(ball);
}

/// The play-field scale shared with the cannon (1 while there is no cannon).
float CanonScale(const PlayController& pc) {
    const Canon* canon = pc.Canon.Get();
    return canon ? canon->_canonScale : 1.f;
}

/// The level generator's release position, or null without one.
const BallsManager* Generator(const FrameGame& field) {
    const PlayController* pc = field.PlayController.Get();
    return pc ? pc->BallsManager.Get() : nullptr;
}

// Removes by identity and sweeps out empty references in the same pass, so a later Balls.empty()
// is not held up by a stale entry. The item is only compared, not dereferenced, which lets
// SplitBall call this after Destroy.
template <class T>
void Erase(std::vector<Ref<T>>& list, const T* item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item || !r; }),
        list.end());
}

}  // namespace

void FrameGame::Awake() {
    ComputeExtents();
    InitFrame();
}

void FrameGame::ComputeExtents() {
    const Camera* camera = Camera::Main();
    VertExtent = camera ? camera->OrthographicSize() : DEFAULT_VERT_EXTENT;
    Engine& engine = Engine::Current();
    const int w = engine.ScreenWidth(), h = engine.ScreenHeight();
    // The width follows the screen's aspect ratio: 6.4 on a 1080 by 1920 screen gives 6.4 * 1080 /
    // 1920 = 3.6. A zero height would divide by zero, so a 9:16 portrait ratio stands in. The
    // multiplication comes first and in float, so no integer division cuts the ratio to 0.
    HorzExtent = h > 0 ? VertExtent * static_cast<float>(w) / static_cast<float>(h) : VertExtent * 9.f / 16.f;
}

void FrameGame::InitFrame() {
    // Sizes are in the colliders' local units: divide the world sizes by their objects' scales.
    if (BoxCollider2D* ground = Ground.Get()) {
        const Vec3 s = ground->GetTransform()->LossyScale();
        ground->SetSize({2 * HorzExtent / s.x, ground->Size().y});
    }
    // The wall's thickness is kept and only its height changes, so running this again gives the
    // same result. The centre lies half a thickness outside the field: with HorzExtent 3.6 and a
    // wall 1 unit thick it goes to ±4.1, leaving the inner face at ±3.6.
    auto placeWall = [this](BoxCollider2D* wall, float side) {
        if (!wall) return;
        Transform* t = wall->GetTransform();
        const Vec3 s = t->LossyScale();
        wall->SetSize({wall->Size().x, 2 * VertExtent / s.y});
        const float width = wall->Size().x * s.x;
        const Vec3 p = t->Position();
        t->SetPosition({side * (HorzExtent + width / 2), p.y, p.z});
    };
    placeWall(LeftFrame.Get(), -1);
    placeWall(RightFrame.Get(), 1);
}

Game_Status FrameGame::Status() const {
    // The qv:: prefix is needed inside the class, where the member PlayController hides the type
    // of the same name.
    const qv::PlayController* pc = PlayController.Get();
    return pc ? pc->GameStatus : START;
}

bool FrameGame::Survival() const {
    const qv::PlayController* pc = PlayController.Get();
    return pc && pc->SurvivalMode;
}

bool FrameGame::BossLevel() const {
    const qv::PlayController* pc = PlayController.Get();
    return pc && pc->BossFighting;
}

// Lists are cleared along with the objects so that no entry refers to a destroyed one. StartGame
// must call this before CreateBoss, or the new boss would be destroyed with the old one.
void FrameGame::ReSet() {
    for (Ref<Coin>& coin : Coins)
        if (Coin* c = coin.Get()) Destroy(c->GetGameObject());
    Coins.clear();
    for (Ref<BaseController>& bomb : BombBosss)
        if (BaseController* b = bomb.Get()) Destroy(b->GetGameObject());
    BombBosss.clear();
    if (qv::Boss* boss = Boss.Get()) Destroy(boss->GetGameObject());
    Boss = nullptr;
}

// Thresholds are tested from the highest down, so the strongest relief that applies wins. With
// maxHP 25 and 12 losses the factor is 0.9, and 22.5 is cut to 22; below 10 losses the value is
// returned untouched.
int FrameGame::RelievedMaxHP(int maxHP, int numLose) {
    float factor = 1;
    if (numLose >= 25)
        factor = 0.5f;
    else if (numLose >= 20)
        factor = 0.7f;
    else if (numLose >= 15)
        factor = 0.8f;
    else if (numLose >= 10)
        factor = 0.9f;
    else
        return maxHP;
    return static_cast<int>(static_cast<float>(maxHP) * factor);
}

int FrameGame::ChildHearth(int origilHearth) {
    // In the default rounding mode 5 gives 2.5 and then 2, while 7 gives 3.5 and then 4. A parent
    // of 1 gives 0, which InitBall has to raise.
    return static_cast<int>(std::nearbyint(static_cast<float>(origilHearth) * 0.5f));
}

// Grows with the square of the level number and with the root of the fire stats. Index 4 ignores p
// and uses a smaller multiplier: with s = 20 it is (sqrt(100) + 25) * 8 = 280. Index 14 with p = 4
// and s = 15 gives (15 * 2 + 225) * 14 = 3570.
float FrameGame::BossHearth(int c, float p, int s) {
    const int n = c + 1;
    const float a = static_cast<float>(n * s);
    const float n2 = static_cast<float>(n * n);
    if (c == 4) return (std::sqrt(a) + n2) * 8.f;
    return (std::sqrt(a) * std::sqrt(p) + n2) * 14.f;
}

// Creates the ball under the field's transform but neither initialises it nor adds it to Balls;
// callers do both. The result is null when the prefab yields no object or has no Ball component,
// so each caller checks it.
Ball* FrameGame::NewBall() {
    GameObject* go = Instantiate(Engine::Current().LoadPrefab(DATA_RESOURCES::PREFAB::BALL), GetTransform());
    return go ? go->GetComponent<Ball>() : nullptr;
}

void FrameGame::SpawnBall(int minHP, int maxHP, int level) {
    Ball* ball = NewBall();
    if (!ball) return;
    const int side = Random::Range(0, 2);
    const float x = side == 0 ? -HorzExtent : HorzExtent;
    // The ball starts on the wall line and is given a target on the same side, two thirds of the
    // way out: ±2.4 when HorzExtent is 3.6. With VertExtent 6.4 its height falls between 3.2 and
    // 5.12.
    const float targetX = side == 0 ? -2 * HorzExtent / 3 : 2 * HorzExtent / 3;
    const float y = Random::Range(0.5f * VertExtent, 4 * VertExtent / 5);
    // Survival runs skip the relief, since NumLose counts lost level runs only.
    if (!Survival()) maxHP = RelievedMaxHP(maxHP, Preference::Instance().DataGame.NumLose);
    const int hearth = Random::Range(minHP, maxHP);
    ball->InitBall(this, {x, y}, side == 0, targetX, level, hearth);
    if (const BallsManager* generator = Generator(*this)) ball->IndexBall = generator->CurrentBallIndex;
    Balls.emplace_back(ball);
    BallsManager::CurrentBall() += 1;
    // A ball created while the game is not PLAYING must start frozen, or it would move behind a
    // dialog. This is also why StartGame sets the status before it spawns.
    if (Status() != PLAYING) ball->Pause();
}

// Inputs: a ball that reached zero and its world point. State: Balls, Coins, the shared ball counter, the
// record's NumBallShoot. Outputs: two children of the next smaller size (or a coin for the smallest), the
// score or progress, the burst, and NextLevel once the level's last ball is gone.
void FrameGame::SplitBall(Ball* ball, Vec3 position) {
    // A ball breaks once: a second hit that reaches zero in the same step finds its collider disabled and
    // must not drop children, coins, score or a second level end.
    if (!ball) return;
    CircleCollider2D* collider = ball->CircleCollider.Get();
    if (ball->GetGameObject()->IsDestroying() || (collider && !collider->Enabled())) return;

    if (ball->Size >= 1) {
        const int childHearth = ChildHearth(ball->OrigilHearth);
        for (int i = 0; i < 2; ++i) {
            Ball* child = NewBall();
            if (!child) break;
            child->InitBall(this, ball->Size - 1, childHearth);
            child->StartRig();
            const float r = child->WorldRadius();
            float x = position.x;
            // Keeps the whole child inside the walls when the parent broke close to one. With
            // radius 0.5 and HorzExtent 3.6, an x of 3.5 is pulled back to 3.1.
            if (x < r - HorzExtent) x = r - HorzExtent;
            if (x > HorzExtent - r) x = HorzExtent - r;
            child->GetTransform()->SetPosition({x, position.y, position.z});
            // The first child is pushed left and the second right, so the pair separates. The
            // upper bound of an integer range is exclusive, so the sideways force is -120 to -71
            // or 70 to 119.
            const int fx = i == 0 ? Random::Range(-120, -70) : Random::Range(70, 120);
            const int fy = Random::Range(150, 200);
            if (Rigidbody2D* body = child->Body.Get())
                body->AddForce({static_cast<float>(fx), static_cast<float>(fy)});
            Balls.emplace_back(child);
            if (Status() != PLAYING) child->Pause();
        }
        // The parent is not subtracted: the counter measures balls created during the level, not
        // balls alive.
        BallsManager::CurrentBall() += 2;
    } else {
        SpawnCoin(ball->GetTransform()->Position());
    }

    qv::PlayController* pc = PlayController.Get();
    PlayUI* ui = pc ? pc->PlayUI.Get() : nullptr;
    if (ui) {
        if (Survival())
            ui->AddScore(2);
        else if (!BossLevel())
            ui->UpdateProgress(BallsManager::CurrentBall());
    }
    // The burst takes the ball itself, so it is started before the ball is disabled and destroyed.
    Explode(*this, ball);

    if (collider) collider->SetEnabled(false);
    Destroy(ball->GetGameObject());
    // Must come after the children were added and before the empty test below. Otherwise the
    // broken ball would still count, or a ball with children could end the level.
    Erase(Balls, ball);

    int& broken = Preference::Instance().DataGame.NumBallShoot;
    broken = DataGame::SaturatingAdd(broken, 1);
    if (AudioController* audio = Audio()) {
        audio->PlayVibrate();
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::BALL_BREAK1);
    }

    // An empty field is not enough to win: between two releases the list may be empty while the
    // generator still has balls to send. Boss levels are left to EndBoss, and survival runs have
    // no last ball.
    const BallsManager* generator = Generator(*this);
    if (pc && generator && !Survival() && !BossLevel() &&
        generator->CurrentBallIndex >= generator->NumberOfBallToSpawn && Balls.empty())
        pc->NextLevel();
}

void FrameGame::SpawnCoin(Vec3 position) {
    GameObject* go = Instantiate(Engine::Current().LoadPrefab(DATA_RESOURCES::PREFAB::COIN), GetTransform());
    Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
    if (!coin) return;
    Coins.emplace_back(coin);
    // The coin's worth is read from the record at the moment of the drop. HorzExtent / 18 is 0.2
    // on a field 3.6 wide to each side, so it scales with the screen.
    coin->InitCoin(Preference::Instance().DataGame.CoinDrop(), position, HorzExtent / 18, this);
}

void FrameGame::CreateBoss() {
    qv::PlayController* pc = PlayController.Get();
    if (!pc) return;
    const DataGame& data = Preference::Instance().DataGame;
    const int c = data.CurrentLevel;
    // Alternates two prefabs over every ten levels: index 4 gives k = 1 and the first prefab, 14
    // gives k = 2 and the second, 24 gives k = 3 and the first again.
    const int k = (c + 6) / 10;
    const size_t index = k % 2 != 0 ? 0 : 1;
    const Prefab* prefab = index < pc->BossPrefabs.size() ? pc->BossPrefabs[index] : nullptr;
    GameObject* go = Instantiate(prefab, nullptr);
    qv::Boss* boss = go ? go->GetComponent<qv::Boss>() : nullptr;
    if (!boss) {
        if (go) Destroy(go);
        return;
    }
    Boss = boss;
    const float hearth = BossHearth(c, data.FirePower, data.FireSpeed);
    Transform* t = go->GetTransform();
    // The resting place is read before the boss is lifted by BOSS_DROP_HEIGHT, because the drop
    // tween below needs it as its end point.
    const Vec3 rest = t->Position();
    t->SetPosition({rest.x, rest.y + BOSS_DROP_HEIGHT, 0});
    const float scale = CanonScale(*pc);
    t->SetLocalScale({scale, scale, scale});
    boss->OrigilHearth = static_cast<int>(hearth);
    boss->SetHearth(hearth);
    t->SetParent(GetTransform(), false);
    PlaySound(DATA_RESOURCES::AUDIO::BOSS);
    // The callback holds a Ref, not the raw pointer: ReSet may destroy the boss during the
    // one-second drop, and StartMove must then not be called.
    Ref<qv::Boss> landed(boss);
    TweenMoveY(t, rest.y, BOSS_DROP_TIME).SetEase(Ease::OutBounce).OnComplete([landed] {
        if (qv::Boss* b = landed.Live()) b->StartMove();
    });
    if (c == 4) {
        boss->TimeFire = 2;
        boss->TimeSpawnBall = 5;
    } else if (c == 14) {
        boss->TimeFire = 1.5f;
        boss->TimeSpawnBall = 4;
    } else {
        boss->TimeFire = 1.5f;
        boss->TimeSpawnBall = 3.5f;
    }
}

// Balls burst without going through SplitBall, so they leave no children, coins or progress. The
// boss object itself is not destroyed here; it goes with the ReSet that follows the level-clear
// wait.
void FrameGame::EndBoss() {
    for (Ref<Ball>& ref : Balls) {
        Ball* ball = ref.Get();
        if (!ball) continue;
        Explode(*this, ball);
        // Its collider goes with it, so a hit later in this step cannot split it into new balls.
        if (CircleCollider2D* collider = ball->CircleCollider.Get()) collider->SetEnabled(false);
        Destroy(ball->GetGameObject());
    }
    Balls.clear();
    for (Ref<BaseController>& bomb : BombBosss)
        if (BaseController* b = bomb.Get()) Destroy(b->GetGameObject());
    BombBosss.clear();
    int& bosses = Preference::Instance().DataGame.NumBossKill;
    bosses = DataGame::SaturatingAdd(bosses, 1);
    if (qv::PlayController* pc = PlayController.Get()) pc->NextLevel();
}

void FrameGame::SpawnBallBoss(int HP, int level, Vec3 position) {
    Ball* ball = NewBall();
    if (!ball) return;
    Balls.emplace_back(ball);
    ball->InitBall(this, level, HP);
    ball->StartRig();
    Transform* t = ball->GetTransform();
    t->SetPosition(position);
    const int fx = Random::Range(-120, -70);
    const int fy = Random::Range(150, 200);
    if (Rigidbody2D* body = ball->Body.Get())
        body->AddForce({static_cast<float>(fx), static_cast<float>(fy)});

    // The full size set up by InitBall is saved before the scale goes to zero; read afterwards,
    // the tween would have zero as its target. The colour below follows the same pattern.
    const Vec3 scale = t->LocalScale();
    t->SetLocalScale({0, 0, 0});
    TweenScale(t, scale, BOSS_BALL_GROW_TIME);
    if (SpriteRenderer* picture = ball->Picture.Get()) {
        const Color color = picture->GetColor();
        const qv::Boss* boss = Boss.Get();
        const BossHit* hit = boss ? boss->BossHit.Get() : nullptr;
        // Without a boss hit component the picture keeps its colour, and the tween then runs from
        // that colour to itself with no visible change.
        if (hit) picture->SetColor(hit->BloodColor);
        Tween::To(
            picture, [picture] { return picture->GetColor(); }, [picture](Color c) { picture->SetColor(c); },
            color, BOSS_BALL_TINT_TIME);
    }
    BallsManager::CurrentBall() += 1;
    if (Status() != PLAYING) ball->Pause();
}

void FrameGame::ShakeCamera(float strength, float duration) {
    Camera* camera = Camera::Main();
    if (!camera) return;
    // Overlapping shakes would each settle on the offset the other left; end the running one first so the
    // camera always comes back to its rest position.
    _cameraShake.Kill(true);
    _cameraShake = ShakePosition(camera->GetTransform(), duration, strength, 10, 90, true);
}

}  // namespace qv
