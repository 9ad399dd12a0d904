/*
 * Slides and fades a panel's optional elements between a shown and a hidden pose. SetUp measures
 * the shown places and puts the elements in the hidden pose; Open and Close then tween from the
 * current pose to targets computed from the stored places, so an interrupted animation turns round
 * without drifting. Both stop the running tweens first, because two tweens on one bar would write
 * the same position.
 */
#include "game/app/GameState.h"

#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AppContext.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/core/PlayController.h"

namespace qv {
namespace {
// Extra distance by which an opened top bar sits below its stored place; 0 when the scene has no
// play controller.
int PlayYOffset() {
    qv::PlayController* pc = GameState::PlayController();
    return pc ? pc->YOffset : 0;
}
float Height(RectTransform* rect) { return rect->Size().y; }
}  // namespace

// A failed search stores null, so the next call searches the scene again.
qv::PlayController* GameState::PlayController() {
    AppContext& ctx = AppContext::Get();
    if (qv::PlayController* pc = ctx.PanelPlayController.Get()) return pc;
    ctx.PanelPlayController = Engine::Current().FindObjectOfType<qv::PlayController>();
    return ctx.PanelPlayController.Get();
}

void GameState::Start() {
    BaseController::Start();
    SetUp();
}

// Open may come before the first frame of a panel that starts hidden; the set-up runs once, whichever
// comes first, so the bars always know their shown places.
void GameState::SetUp() {
    // A second pass would take the hidden place for the shown one and push each bar off by another
    // height.
    if (_setUp) return;
    _setUp = true;
    if (RectTransform* top = Top.Get()) {
        Transform* t = top->GetTransform();
        Vec3 p = t->LocalPosition();
        _topPos = p.XY();
        // A bar 120 high shown at y 600 waits at 720.
        t->SetLocalPosition({p.x, p.y + Height(top), p.z});
    }
    if (RectTransform* bottom = Bottom.Get()) {
        Transform* t = bottom->GetTransform();
        Vec3 p = t->LocalPosition();
        _bottomPos = p.XY();
        t->SetLocalPosition({p.x, p.y - Height(bottom), p.z});
    }
    if (CanvasGroup* center = Center.Get()) center->SetAlpha(0);
}

void GameState::KillTweens() {
    _tweenTop.Kill();
    _tweenBot.Kill();
    _tweenCenter.Kill();
}

void GameState::Open() {
    if (qv::AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::APPEAR);
    // A closing slide left running would deactivate the reopened panel when it ends.
    KillTweens();
    GetGameObject()->SetActive(true);
    SetUp();
    // With a stored y of 600 and a YOffset of 40 the bar stops at 560. The offset is not stored,
    // so repeated opens do not add it up.
    if (RectTransform* top = Top.Get())
        _tweenTop =
            TweenLocalMoveY(top->GetTransform(), _topPos.y - static_cast<float>(PlayYOffset()), _timeM)
                .SetEase(Ease::OutQuad);
    if (RectTransform* bottom = Bottom.Get())
        _tweenBot = TweenLocalMoveY(bottom->GetTransform(), _bottomPos.y, _timeM).SetEase(Ease::OutQuad);
    if (CanvasGroup* center = Center.Get())
        _tweenCenter = Tween::To(
            center, [center] { return center->Alpha(); }, [center](float a) { center->SetAlpha(a); }, 1.f,
            _timeM);
}

void GameState::Close() {
    KillTweens();
    // A panel closed before its first frame has no stored places yet; without this the targets
    // would be worked out from zero.
    SetUp();
    if (RectTransform* top = Top.Get()) {
        GameObject* panel = GetGameObject();
        _tweenTop = TweenLocalMoveY(top->GetTransform(), _topPos.y + Height(top), _timeM)
                        .SetEase(Ease::OutQuad)
                        .OnComplete([panel] { panel->SetActive(false); });
    }
    if (RectTransform* bottom = Bottom.Get())
        _tweenBot = TweenLocalMoveY(bottom->GetTransform(), _bottomPos.y - Height(bottom), _timeM)
                        .SetEase(Ease::OutQuad);
    if (CanvasGroup* center = Center.Get())
        _tweenCenter = Tween::To(
            center, [center] { return center->Alpha(); }, [center](float a) { center->SetAlpha(a); }, 0.f,
            _timeM);
}

}  // namespace qv
