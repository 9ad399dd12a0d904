#pragma once
// A horizontal scroll view of five pages that snaps to a page when a drag ends: a drag of more than 30
// units turns at least one page that way (further when the content was dragged past it), a shorter one
// springs back. Page k (0 down to -4) rests at content anchored x = p·k, p being a fifth of the content's
// width in whole units.
#include "engine/tween/TweenHandle.h"
#include "engine/ui/ScrollRect.h"

#include <functional>

namespace qv {

class SnapScrollRect : public ScrollRect {
public:
    using CallBack = std::function<void()>;
    /// Pages, the drag (units) that turns one, and seconds of a snap.
    static constexpr int PAGE_COUNT = 5;
    static constexpr float TURN_DRAG = 30;
    static constexpr float SNAP_TIME = 0.3f;

    /// Current page: 0 (first) down to -4 (fifth).
    int Index = 0;
    /// The content's anchored position when the current drag began.
    Vec3 oldAnchored{};

    /// Jumps to page `index` (not clamped): content anchored x = width·index / 5 at once, y kept.
    void SetIndex(int index);
    /// Called after each snap decision and each SetIndex (replaces the one before; empty: none).
    void SetEndCallBack(CallBack callBack) { _callBack = std::move(callBack); }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    float ContentWidth() const;
    TweenHandle _tween;
    CallBack _callBack;
};

}  // namespace qv
