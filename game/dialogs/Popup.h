#pragma once
// The base of every modal window and of the toast: a full-screen dimming backdrop that fades in and a
// panel (the group) that slides in from the left with an overshoot; closing slides the panel out to the
// right, fades the backdrop out and deactivates the dialog. Dialogs are made once and reused, never
// destroyed by the game; opening and closing drive the ad banner.
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

namespace qv {

class Button;
class Image;
class PlayController;
class RectTransform;

class Popup : public BaseController {
public:
    /// Seconds of the opening fade and slide.
    static constexpr float TIME_OPEN = 0.35f;
    /// Seconds of the closing slide and fade.
    static constexpr float TIME_CLOSE = 0.25f;

    /// The sliding panel; its anchored x is 0 while the dialog is open. Set by the template.
    Ref<RectTransform> Group;
    /// The dimming backdrop over the whole screen; only the alpha of its colour is animated. Set by the
    /// template.
    Ref<Image> BackgroundBlur;

    /// Opens the dialog: in front of every other dialog, backdrop fading in, panel sliding in. Overrides
    /// fill their content and call this. A closing slide still running is cancelled.
    virtual void Show();
    /// Closes the dialog; it is deactivated when the closing slide ends. Does nothing on an inactive dialog.
    virtual void Hide();
    /// Runs when the opening fade has ended (a later frame than Show). Empty here.
    virtual void OnShowComplete() {}
    /// Stops the backdrop fade without running its completion.
    void StopAllTweens();

    /// The button the back key (Esc) presses while this dialog is the front-most one; null when the
    /// dialog has no close action.
    virtual Button* BackButton() const { return nullptr; }
    /// True from Hide() until the dialog is deactivated (or opened again).
    bool IsClosing() const { return _closing; }

    /// Captures the backdrop colour as authored (the first activation).
    void Awake() override;

protected:
    /// Whether opening asks the ad facade for the banner; toasts and the daily reward do not.
    virtual bool RequestsBanner() const { return true; }
    /// The play controller of the open play stage, or null.
    static qv::PlayController* Play();

    /// The backdrop fade that is running or ran last.
    TweenHandle _backgroundBlurTweener;
    /// The backdrop colour as authored.
    Color _blurColor{0, 0, 0, 0.7f};
    float _timeOpen = TIME_OPEN;
    float _timeClose = TIME_CLOSE;

private:
    void CaptureBlurColor();
    void AfterClose();
    /// Anchored x of the group just outside the dialog's rectangle (left: negative).
    float OffScreenX() const;

    TweenHandle _groupTween;
    bool _blurCaptured = false;
    bool _closing = false;
};

}  // namespace qv
