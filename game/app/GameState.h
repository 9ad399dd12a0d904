#pragma once
// An animated panel: an optional top bar that slides in from above, an optional bottom bar that slides
// in from below and an optional centre area that fades in. The menu and the in-game HUD are panels.
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

namespace qv {

class RectTransform;
class CanvasGroup;
class PlayController;

class GameState : public BaseController {
public:
    /// Seconds of every open and close animation.
    static constexpr float TIME_M = 0.3f;

    /// Top bar; may be absent.
    Ref<RectTransform> Top;
    /// Bottom bar; may be absent.
    Ref<RectTransform> Bottom;
    /// Centre area with its group opacity; may be absent.
    Ref<CanvasGroup> Center;

    /// The play controller of the current scene, looked up by type once and again after it was destroyed;
    /// null when the scene has none.
    static qv::PlayController* PlayController();

    /// Panel set-up, just before the panel's first frame: remembers the bars' shown places, moves them off
    /// screen and makes the centre transparent. Derived panels call it first.
    void Start() override;
    /// Shows the panel: activates it and slides and fades its elements in (from wherever they are).
    virtual void Open();
    /// Hides the panel: slides and fades its elements out; the object is deactivated when the top bar's
    /// slide ends (never, for a panel without a top bar).
    virtual void Close();

protected:
    Vec2 _topPos{};
    Vec2 _bottomPos{};
    float _timeM = TIME_M;
    TweenHandle _tweenTop, _tweenBot, _tweenCenter;

private:
    void SetUp();
    void KillTweens();
    bool _setUp = false;
};

}  // namespace qv
