#include "game/app/Autoplayer.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/Ball.h"
#include "game/core/Coin.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/DialogGameOver.h"
#include "game/dialogs/DialogLevelClear.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/Popup.h"
#include "game/menu/MenuUI.h"
#include "game/weapons/BombBoss.h"
#include "game/weapons/Boss.h"
#include "game/weapons/Canon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qv {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kStep = 0.02f;
constexpr int kSteps = static_cast<int>(Autoplayer::LOOKAHEAD / kStep + 0.5f);
// The cannon covers this share of the way to the pointer each physics step (its follow rate times the step).
constexpr float kFollow = 0.6f;
// Steps of a move checked against the courses: by then the cannon has covered 99.9 % of the way.
constexpr int kMoveSteps = 8;

/// Share of the way still to go after k physics steps of a move, k = 0 … kMoveSteps (worked out once).
const std::array<float, kMoveSteps + 1>& Remaining() {
    static const std::array<float, kMoveSteps + 1> table = [] {
        std::array<float, kMoveSteps + 1> t{};
        for (int k = 0; k <= kMoveSteps; ++k)
            t[static_cast<size_t>(k)] = std::pow(1.f - kFollow, static_cast<float>(k));
        return t;
    }();
    return table;
}

Vec2 ScreenCenter(RectTransform* rt) {
    Rect r = rt->WorldRect();
    return r.Center();
}

/// Something falling that must not touch the cannon: a ball (bounces with its kick) or a bomb (bursts on
/// the ground).
struct Faller {
    Vec2 p, v;
    float r = 0, g = 0, kick = 0;
    bool bursts = false;
};

bool AsFaller(const Ball& ball, Faller& f) {
    Rigidbody2D* body = ball.Body.Get();
    if (!body) return false;
    Vec3 p = ball.GetTransform()->Position();
    f = {{p.x, p.y},
         body->Velocity(),
         ball.WorldRadius(),
         kGravity * body->GravityScale(),
         ball.YForce(ball.Size) * kStep / std::max(0.01f, body->Mass()),
         false};
    return true;
}

bool AsFaller(const BombBoss& bomb, Faller& f) {
    Rigidbody2D* body = bomb.Body.Get();
    Collider2D* collider = bomb.Collider.Get();
    if (!body || !collider || bomb.Exploded()) return false;
    Rect b = collider->Bounds();
    f = {b.Center(), body->Velocity(), std::max(b.width, b.height) * 0.5f, kGravity * body->GravityScale(), 0,
         true};
    return true;
}

/// A moment at which a faller is low enough to touch the cannon: which physics step from now, where, how big.
struct LowPoint {
    int step;
    float x, r;
};

/// Everything the player knows about the field this frame, worked out once: the low stretches of every
/// faller's course over the lookahead (the only moments it can touch the cannon), and the cannon's box.
/// Only those moments are tried against positions, which keeps the planning cheap.
class Lookahead {
public:
    Lookahead(const FrameGame& field, const Canon& canon) {
        horz = field.HorzExtent;
        halfWidth = canon.HalfWidth();
        float cannonTop = canon.GetTransform()->Position().y + 2 * halfWidth;
        if (BoxCollider2D* box = canon.BoxCollider.Get()) cannonTop = box->Bounds().yMax();
        groundTop = -field.VertExtent;
        if (BoxCollider2D* ground = field.Ground.Get()) groundTop = ground->Bounds().yMax();
        reach = cannonTop + 0.1f;
        bulletSpeed = std::max(1.f, canon.BulletVelocity.y);
        Faller f;
        for (const auto& ref : field.Balls)
            if (const Ball* b = ref.Get(); b && AsFaller(*b, f)) Fly(f);
        for (const auto& ref : field.BombBosss)
            if (const auto* bomb = dynamic_cast<const BombBoss*>(ref.Get()); bomb && AsFaller(*bomb, f))
                Fly(f);
        // In time order: a position's first meeting ends its search, and a move's steps are a prefix.
        std::stable_sort(low.begin(), low.end(),
                         [](const LowPoint& a, const LowPoint& b) { return a.step < b.step; });
        duringMove =
            static_cast<size_t>(std::upper_bound(low.begin(), low.end(), kMoveSteps,
                                                 [](int s, const LowPoint& p) { return s < p.step; }) -
                                low.begin());
    }

    /// Seconds until something touches the cannon standing at x (LOOKAHEAD or more: nothing does). Later
    /// meetings get a wider margin: the courses grow less certain.
    float TimeToHit(float x) const {
        for (const LowPoint& p : low) {
            const float margin = halfWidth + p.r + 0.06f + 0.2f * static_cast<float>(p.step) * kStep;
            if (std::fabs(p.x - x) < margin) return static_cast<float>(p.step) * kStep;
        }
        return static_cast<float>(kSteps + 1) * kStep;
    }

    /// True when the cannon, going from `from` to `to`, is touched on the way (in the steps of the move).
    bool HitOnTheWay(float from, float to) const {
        for (size_t i = 0; i < duringMove; ++i) {
            const LowPoint& p = low[i];
            const float at = to + (from - to) * Remaining()[static_cast<size_t>(p.step)];
            if (std::fabs(p.x - at) < halfWidth + p.r + 0.08f) return true;
        }
        return false;
    }

    float horz = 3.6f, halfWidth = 0.3f, groundTop = -6.f, reach = -5.f;
    float bulletSpeed = 14.f;   // world units per second, straight up
    std::vector<LowPoint> low;  // by step
    size_t duringMove = 0;      // points within the steps of a move

private:
    void Fly(Faller f) {
        for (int i = 0; i <= kSteps; ++i) {
            if (f.p.y - f.r <= reach) low.push_back({i, f.p.x, f.r});
            f.v.y -= f.g * kStep;
            f.p.x += f.v.x * kStep;
            f.p.y += f.v.y * kStep;
            if (f.p.y - f.r <= groundTop && f.v.y < 0) {
                if (f.bursts) {
                    // The burst is reported a step or two after the bomb meets the ground: until then it
                    // still takes a cannon that rolls into it.
                    for (int j = i + 1; j <= std::min(kSteps, i + 4); ++j) low.push_back({j, f.p.x, f.r});
                    return;
                }
                f.p.y = groundTop + f.r;
                f.v.y = f.kick;
            }
            if (f.p.x - f.r < -horz && f.v.x < 0) f.v.x = -f.v.x;
            if (f.p.x + f.r > horz && f.v.x > 0) f.v.x = -f.v.x;
        }
    }
};

/// What standing at x costs: the danger of what lands there soon, far above anything else.
float DangerCost(float timeToHit) {
    const float exposure = std::max(0.f, Autoplayer::LOOKAHEAD - timeToHit);
    return 30.f * exposure * exposure + (timeToHit < 0.3f ? 100.f : 0.f);
}

/// Where to shoot: the ball that dies soonest (fewest hit points), where it will be when the bullets
/// reach it, unless standing there is dangerous. Returns false when no ball is on the field.
bool ChoosePrey(const FrameGame& field, const Lookahead& plan, float cannonTop, float& aimX) {
    float best = 1e30f;
    for (const auto& ref : field.Balls) {
        const Ball* b = ref.Get();
        if (!b || !b->OnFrameGame()) continue;
        const Vec3 p = b->GetTransform()->Position();
        const Rigidbody2D* body = b->Body.Get();
        const float lead = std::max(0.f, p.y - cannonTop) / plan.bulletSpeed;
        const float x = std::clamp(p.x + (body ? body->Velocity().x * lead : 0.f), plan.halfWidth - plan.horz,
                                   plan.horz - plan.halfWidth);
        const float score = b->Hearth + DangerCost(plan.TimeToHit(x)) * 10.f;
        if (score < best) {
            best = score;
            aimX = x;
        }
    }
    return best < 1e30f;
}

}  // namespace

float Autoplayer::ChooseTargetX(const FrameGame& field, const Canon& canon, float currentX) {
    const Lookahead plan(field, canon);
    float aimX = currentX;
    const bool shooting = ChoosePrey(field, plan, plan.reach, aimX);
    // With no ball to shoot on a boss level, stand under the boss.
    if (!shooting)
        if (const Boss* boss = field.Boss.Get()) aimX = boss->GetTransform()->Position().x;
    // Coins are worth a detour where it is safe; with nothing to shoot, the nearest one is the aim.
    std::vector<float> coins;
    for (const auto& ref : field.Coins)
        if (const Coin* c = ref.Get()) coins.push_back(c->GetTransform()->Position().x);
    if (!shooting && !field.Boss.Get() && !coins.empty()) {
        aimX = coins.front();
        for (float c : coins)
            if (std::fabs(c - currentX) < std::fabs(aimX - currentX)) aimX = c;
    }

    const float lo = plan.halfWidth - plan.horz, hi = plan.horz - plan.halfWidth;
    float best = currentX, bestCost = 1e30f;
    auto consider = [&](float x) {
        const float timeToHit = plan.TimeToHit(x);
        // Among balls, near a wall there is only one way out: stay off it unless the aim is there.
        const float wall = shooting ? std::max(0.f, std::fabs(x) - (plan.horz - plan.halfWidth - 0.9f)) : 0.f;
        float cost =
            std::fabs(x - aimX) + DangerCost(timeToHit) + 0.05f * std::fabs(x - currentX) + 2.f * wall;
        if (plan.HitOnTheWay(currentX, x)) cost += 200.f;
        if (timeToHit > 0.8f) {
            int near = 0;
            for (float c : coins) near += std::fabs(c - x) < plan.halfWidth * 0.8f;
            cost -= 0.8f * static_cast<float>(std::min(near, 3));
        }
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    };
    consider(std::clamp(aimX, lo, hi));
    consider(std::clamp(currentX, lo, hi));
    for (int i = 0; i < CANDIDATES; ++i) consider(lo + (hi - lo) * static_cast<float>(i) / (CANDIDATES - 1));
    return best;
}

bool Autoplayer::Click(InputFrame& in, Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    auto* rt = button->GetGameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    _clickAt = ScreenCenter(rt);
    _click = Phase::Press;
    in.pointerHeld = false;  // a click starts from a released pointer
    in.pointerPosition = _clickAt;
    return true;
}

void Autoplayer::Hold(InputFrame& in, Vec2 screen) {
    in.pointerHeld = true;
    in.pointerPosition = screen;
    _holding = true;
}

void Autoplayer::Drive(InputFrame& in) {
    const bool wasHolding = _holding;
    _holding = false;
    in.pointerHeld = false;
    // A click in progress: press on one frame, release over the same point on the next.
    if (_click == Phase::Press) {
        in.pointerHeld = true;
        in.pointerPosition = _clickAt;
        _click = Phase::Release;
        return;
    }
    if (_click == Phase::Release) {
        in.pointerPosition = _clickAt;
        _click = Phase::Idle;
        _cooldown = 20;
        return;
    }
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }

    ScreenManager* screens = GameController::ScreenManager();
    PlayController* pc = screens ? screens->PlayController.Get() : nullptr;
    if (!pc) return;

    if (DialogManager* dialogs = GameController::DialogManager()) {
        if (Popup* front = dialogs->FrontDialog()) {
            Button* target = nullptr;
            if (auto* clear = dynamic_cast<DialogLevelClear*>(front))
                target = clear->ButtonContinue.Get();
            else if (auto* over = dynamic_cast<DialogGameOver*>(front))
                target = over->ButtonContinue.Get();
            if (!target) target = front->BackButton();
            Click(in, target);
            return;
        }
    }

    Camera* cam = Camera::Main();
    switch (pc->GameStatus) {
        case START: {
            _holding = wasHolding;
            MenuUI* menu = pc->MenuUI.Get();
            if (!menu || !menu->StartArea) return;
            // Spend coins between runs so the player keeps up with the levels.
            const DataGame& d = Preference::Instance().DataGame;
            Button* buy = _buySpeedNext ? menu->ButonUpgradeSpeed.Get() : menu->ButtonUpgradePower.Get();
            float price = _buySpeedNext ? d.CoinUpgradeSpeed : d.CoinUpgradePower;
            if (d.Coin >= DataGame::Charge(price) && Click(in, buy)) {
                _buySpeedNext = !_buySpeedNext;
                return;
            }
            // A run starts on a fresh press: let go first if the last press did not start one.
            if (_holding) {
                _holding = false;
                _cooldown = 5;
                return;
            }
            Hold(in, ScreenCenter(menu->StartArea.Get()));
            ++_runsStarted;
            return;
        }
        case PLAYING:
        case WAIT: {  // after the last ball the coins left on the field can still be picked up
            FrameGame* field = pc->FrameGame.Get();
            Canon* canon = pc->Canon.Get();
            if (!field || !canon || !cam) return;
            float x = ChooseTargetX(*field, *canon, canon->GetTransform()->Position().x);
            Vec2 screen = cam->WorldToScreenPoint({x, 0});
            Hold(in, {screen.x, Screen::height() * 0.5f});
            return;
        }
        default:
            return;
    }
}

}  // namespace qv
