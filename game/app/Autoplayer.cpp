#include "game/app/Autoplayer.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/Ball.h"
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
#include <cmath>
#include <vector>

namespace qv {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kStep = 0.02f;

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
    f = {{p.x, p.y}, body->Velocity(), ball.WorldRadius(), kGravity * body->GravityScale(),
         ball.YForce(ball.Size) * kStep / std::max(0.01f, body->Mass()), false};
    return true;
}

bool AsFaller(const BombBoss& bomb, Faller& f) {
    Rigidbody2D* body = bomb.Body.Get();
    Collider2D* collider = bomb.Collider.Get();
    if (!body || !collider || bomb.Exploded()) return false;
    Rect b = collider->Bounds();
    f = {b.Center(), body->Velocity(), std::max(b.width, b.height) * 0.5f, kGravity * body->GravityScale(), 0, true};
    return true;
}

/// A faller's course over the lookahead, worked out once per frame and tried against every position.
struct Course {
    std::vector<Vec2> points;  // one per physics step from now
    float r = 0;
};

Course Fly(Faller f, float groundTop, float horz) {
    Course c;
    c.r = f.r;
    for (float t = 0; t <= Autoplayer::LOOKAHEAD; t += kStep) {
        c.points.push_back(f.p);
        f.v.y -= f.g * kStep;
        f.p.x += f.v.x * kStep;
        f.p.y += f.v.y * kStep;
        if (f.p.y - f.r <= groundTop && f.v.y < 0) {
            if (f.bursts) break;
            f.p.y = groundTop + f.r;
            f.v.y = f.kick;
        }
        if (f.p.x - f.r < -horz && f.v.x < 0) f.v.x = -f.v.x;
        if (f.p.x + f.r > horz && f.v.x > 0) f.v.x = -f.v.x;
    }
    return c;
}

/// Penalty for the cannon standing at x while a faller flies its course: large when its circle meets the
/// cannon's box soon, small when late.
float Danger(const Course& c, float x, float halfWidth, float cannonBottom, float cannonTop) {
    float danger = 0;
    for (size_t i = 0; i < c.points.size(); ++i) {
        const float t = static_cast<float>(i) * kStep;
        const Vec2 p = c.points[i];
        // Circle against the cannon's box, with a margin for the time it takes to move.
        float nx = std::clamp(p.x, x - halfWidth, x + halfWidth);
        float ny = std::clamp(p.y, cannonBottom, cannonTop);
        float dx = p.x - nx, dy = p.y - ny;
        float margin = c.r + 0.12f + t * 0.3f;
        if (dx * dx + dy * dy < margin * margin) {
            danger = std::max(danger, 1.0f + (Autoplayer::LOOKAHEAD - t) * 4.f);
            break;  // later meetings only weigh less
        }
    }
    return danger;
}

}  // namespace

float Autoplayer::ChooseTargetX(const FrameGame& field, const Canon& canon, float currentX) {
    const float horz = field.HorzExtent;
    const float halfWidth = canon.HalfWidth();
    const float cannonBottom = canon.GetTransform()->Position().y;
    float cannonTop = cannonBottom + 2 * halfWidth;
    if (BoxCollider2D* box = canon.BoxCollider.Get()) {
        Rect b = box->Bounds();
        cannonTop = b.yMax();
    }
    float groundTop = -field.VertExtent;
    if (BoxCollider2D* ground = field.Ground.Get()) groundTop = ground->Bounds().yMax();

    // The most dangerous ball: the lowest one on the field; shoot it first.
    const Ball* prey = nullptr;
    for (const auto& ref : field.Balls) {
        const Ball* b = ref.Get();
        if (!b || !b->OnFrameGame()) continue;
        if (!prey || b->GetTransform()->Position().y - b->WorldRadius() <
                         prey->GetTransform()->Position().y - prey->WorldRadius())
            prey = b;
    }
    const float preyX = prey ? prey->GetTransform()->Position().x : currentX;

    // With no ball to chase on a boss level, stand under the boss.
    float targetX = preyX;
    if (!prey)
        if (const Boss* boss = field.Boss.Get()) targetX = boss->GetTransform()->Position().x;

    std::vector<Course> fallers;
    Faller f;
    for (const auto& ref : field.Balls)
        if (const Ball* b = ref.Get(); b && AsFaller(*b, f)) fallers.push_back(Fly(f, groundTop, horz));
    for (const auto& ref : field.BombBosss)
        if (const auto* bomb = dynamic_cast<const BombBoss*>(ref.Get()); bomb && AsFaller(*bomb, f))
            fallers.push_back(Fly(f, groundTop, horz));

    float best = currentX, bestCost = 1e30f;
    const float lo = halfWidth - horz, hi = horz - halfWidth;
    for (int i = 0; i < CANDIDATES; ++i) {
        float x = lo + (hi - lo) * static_cast<float>(i) / (CANDIDATES - 1);
        float danger = 0;
        for (const Course& c : fallers) danger += Danger(c, x, halfWidth, cannonBottom, cannonTop);
        // Passing under a landing ball on the way there is as bad as standing under it.
        float path = 0;
        for (float s = 0.25f; s < 1.0f; s += 0.25f) {
            float px = currentX + (x - currentX) * s;
            for (const Course& c : fallers) path += 0.5f * Danger(c, px, halfWidth, cannonBottom, cannonTop);
        }
        float cost = std::fabs(x - targetX) + 40.f * (danger + path) + 0.05f * std::fabs(x - currentX);
        if (cost < bestCost) { bestCost = cost; best = x; }
    }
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
    if (_cooldown > 0) { --_cooldown; return; }

    ScreenManager* screens = GameController::ScreenManager();
    PlayController* pc = screens ? screens->PlayController.Get() : nullptr;
    if (!pc) return;

    if (DialogManager* dialogs = GameController::DialogManager()) {
        if (Popup* front = dialogs->FrontDialog()) {
            Button* target = nullptr;
            if (auto* clear = dynamic_cast<DialogLevelClear*>(front)) target = clear->ButtonContinue.Get();
            else if (auto* over = dynamic_cast<DialogGameOver*>(front)) target = over->ButtonContinue.Get();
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
            if (d.Coin >= static_cast<int>(price) && Click(in, buy)) {
                _buySpeedNext = !_buySpeedNext;
                return;
            }
            // A run starts on a fresh press: let go first if the last press did not start one.
            if (_holding) { _holding = false; _cooldown = 5; return; }
            Hold(in, ScreenCenter(menu->StartArea.Get()));
            ++_runsStarted;
            return;
        }
        case PLAYING:
        case WAIT: {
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
