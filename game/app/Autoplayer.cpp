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
#include "game/weapons/Canon.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kStep = 0.02f;

Vec2 ScreenCenter(RectTransform* rt) {
    Rect r = rt->WorldRect();
    return r.Center();
}

/// Penalty for the cannon standing at x while a ball flies its course for LOOKAHEAD seconds: large when
/// the ball's circle meets the cannon's box soon, small when late.
float Danger(const Ball& ball, float x, float halfWidth, float cannonBottom, float cannonTop, float groundTop,
             float horz) {
    Rigidbody2D* body = ball.Body.Get();
    if (!body) return 0;
    Vec3 p3 = ball.GetTransform()->Position();
    Vec2 p{p3.x, p3.y};
    Vec2 v = body->Velocity();
    const float r = ball.WorldRadius();
    const float g = kGravity * body->GravityScale();
    const float kick = ball.YForce(ball.Size) * kStep / std::max(0.01f, body->Mass());
    float danger = 0;
    for (float t = 0; t <= Autoplayer::LOOKAHEAD; t += kStep) {
        // Circle against the cannon's box, with a margin for the time it takes to move.
        float nx = std::clamp(p.x, x - halfWidth, x + halfWidth);
        float ny = std::clamp(p.y, cannonBottom, cannonTop);
        float dx = p.x - nx, dy = p.y - ny;
        float margin = r + 0.12f + t * 0.3f;
        if (dx * dx + dy * dy < margin * margin) danger = std::max(danger, 1.0f + (Autoplayer::LOOKAHEAD - t) * 4.f);
        v.y -= g * kStep;
        p.x += v.x * kStep;
        p.y += v.y * kStep;
        if (p.y - r <= groundTop && v.y < 0) { p.y = groundTop + r; v.y = kick; }
        if (p.x - r < -horz && v.x < 0) v.x = -v.x;
        if (p.x + r > horz && v.x > 0) v.x = -v.x;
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

    float best = currentX, bestCost = 1e30f;
    const float lo = halfWidth - horz, hi = horz - halfWidth;
    for (int i = 0; i < CANDIDATES; ++i) {
        float x = lo + (hi - lo) * static_cast<float>(i) / (CANDIDATES - 1);
        float danger = 0;
        for (const auto& ref : field.Balls)
            if (const Ball* b = ref.Get()) danger += Danger(*b, x, halfWidth, cannonBottom, cannonTop, groundTop, horz);
        // Passing under a landing ball on the way there is as bad as standing under it.
        float path = 0;
        for (float s = 0.25f; s < 1.0f; s += 0.25f) {
            float px = currentX + (x - currentX) * s;
            for (const auto& ref : field.Balls)
                if (const Ball* b = ref.Get()) path += 0.5f * Danger(*b, px, halfWidth, cannonBottom, cannonTop, groundTop, horz);
        }
        float cost = std::fabs(x - preyX) + 40.f * (danger + path) + 0.05f * std::fabs(x - currentX);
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
