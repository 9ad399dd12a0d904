#include "engine/ui/SnapScrollRect.h"

#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace qv {

float SnapScrollRect::ContentWidth() const {
    const RectTransform* content = Content();
    return content ? content->Size().x : 0.f;
}

void SnapScrollRect::OnBeginDrag(const PointerEventData& data) {
    // A drag takes the content from a snap still running.
    _tween.Kill();
    ScrollRect::OnBeginDrag(data);
    const Vec2 at = ContentPosition();
    oldAnchored = {at.x, at.y, 0};
}

void SnapScrollRect::OnEndDrag(const PointerEventData& data) {
    ScrollRect::OnEndDrag(data);
    RectTransform* content = Content();
    if (!content) return;
    const float x = ContentPosition().x;
    const float d = oldAnchored.x - x;
    const int p = static_cast<int>(ContentWidth()) / PAGE_COUNT;
    // The page the content is nearest to now (halves to even); a content too narrow to page has none.
    const auto nearest = [&](int fallback) {
        return p > 0 ? static_cast<int>(std::nearbyint(x / static_cast<float>(p))) : fallback;
    };
    if (d > TURN_DRAG)
        Index = std::min(Index - 1, nearest(Index - 1));
    else if (d < -TURN_DRAG)
        Index = std::max(Index + 1, nearest(Index + 1));
    Index = std::clamp(Index, -(PAGE_COUNT - 1), 0);

    // The snap moves the content from here on; the scroll view's own coasting would fight it.
    StopMovement();
    _tween.Kill();
    _tween = Tween::To(
                 content, [content] { return content->AnchoredPosition().x; },
                 [content](float v) {
                     content->SetAnchoredPosition({v, content->AnchoredPosition().y});
                 },
                 static_cast<float>(p * Index), SNAP_TIME)
                 .SetUpdate(true);
    if (_callBack) _callBack();
}

void SnapScrollRect::SetIndex(int index) {
    Index = index;
    _tween.Kill();
    if (RectTransform* content = Content()) {
        const float x = ContentWidth() * static_cast<float>(index) / PAGE_COUNT;
        content->SetAnchoredPosition({x, content->AnchoredPosition().y});
    }
    if (_callBack) _callBack();
}

}  // namespace qv
