/*
 * Lines pages up in the scroll content and moves the content so that one page rests in the middle
 * of the viewport. The end of a drag and ScrollToPage both set up a timed move (_from, _to, _t),
 * which LateUpdate then steps. _changing is set just before the started event and cleared just
 * before the ended one, while _animating says whether a timed move is running.
 */
#include "engine/ui/PageView.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace qv {

PageView::PageView() {
    SetHorizontal(true);
    SetVertical(false);
    // With inertia off, ScrollRect::LateUpdate zeroes leftover velocity, so after a drag only the
    // timed move shifts the content.
    SetInertia(false);
    SetMovement(MovementType::Unrestricted);  // the snap brings the content back; no spring of its own
}

void PageView::Awake() { Relayout(); }

void PageView::AddPage(GameObject* page) {
    if (!page) return;
    RectTransform* content = Content();
    if (content) page->GetTransform()->SetParent(content->GetTransform(), false);
    _pages.emplace_back(page);
    Relayout();
}

void PageView::RemovePage(GameObject* page) {
    // Entries whose object is gone are dropped as well.
    std::erase_if(_pages, [page](const Ref<GameObject>& r) { return r.Get() == page || !r.Get(); });
    Relayout();
}

std::vector<GameObject*> PageView::Pages() const {
    std::vector<GameObject*> out;
    for (auto& r : _pages)
        if (GameObject* g = r.Live()) out.push_back(g);
    return out;
}

GameObject* PageView::CurrentPageObject() const {
    auto pages = Pages();
    if (pages.empty()) return nullptr;
    // _current can be past the end if pages have died since the last Relayout.
    return pages[static_cast<size_t>(std::clamp(_current, 0, static_cast<int>(pages.size()) - 1))];
}

float PageView::PageWidth() const {
    if (_pageWidth > 0) return _pageWidth;
    RectTransform* v = Viewport();
    return v ? v->Size().x : 0;
}

void PageView::Relayout() {
    RectTransform* content = Content();
    if (!content) return;
    auto pages = Pages();
    float c = PageWidth();
    _laidOutWidth = c;
    content->SetPivot({0, 0.5f});
    content->SetAnchors({0.5f, 0}, {0.5f, 1});
    content->SetSizeDelta({c * static_cast<float>(pages.size()), 0});
    for (size_t i = 0; i < pages.size(); ++i) {
        RectTransform* r = RectTransform::Of(pages[i]);
        r->SetAnchors({0, 0}, {0, 1});
        r->SetPivot({0, 0.5f});
        r->SetSizeDelta({c, 0});
        r->SetAnchoredPosition({c * static_cast<float>(i), 0});
    }
    _current = pages.empty() ? 0 : std::clamp(_current, 0, static_cast<int>(pages.size()) - 1);
    // A drag or a running move owns the position, so it is left alone then. With pages 400 wide,
    // page 1 rests at −600: it starts 400 into the content and so spans −200 to 200 about the
    // centre.
    if (!_animating && !Dragging()) SetContentPosition({RestOffset(_current), 0});
}

void PageView::SetCurrentPage(int index) {
    int n = PageCount();
    _current = n == 0 ? 0 : std::clamp(index, 0, n - 1);
    _animating = false;
    StopMovement();
    SetContentPosition({RestOffset(_current), 0});
    if (_changing) {  // a change under way ends here, so every start has its end
        // Cleared before the callback, so a handler that starts another change gets its own
        // started event.
        _changing = false;
        _onEnded.Invoke(_current);
    }
}

void PageView::BeginChange() {
    if (_changing) return;
    _changing = true;
    _onStarted.Invoke();
}

void PageView::ScrollToPage(int index, float duration) {
    int n = PageCount();
    if (n == 0) return;
    index = std::clamp(index, 0, n - 1);
    if (index == _current && !_changing && !_animating &&
        std::fabs(ContentOffset() - RestOffset(_current)) < 1e-3f)
        return;  // already at rest there
    BeginChange();
    _target = index;
    _from = ContentOffset();
    _to = RestOffset(index);
    _t = 0;
    _duration = std::max(0.f, duration);
    _animating = true;
    StopMovement();
}

void PageView::OnBeginDrag(const PointerEventData& data) {
    _animating = false;
    BeginChange();
    ScrollRect::OnBeginDrag(data);
}

void PageView::OnEndDrag(const PointerEventData& data) {
    // Read first, because the base call clears the flag.
    bool wasDragging = Dragging();
    ScrollRect::OnEndDrag(data);
    if (!wasDragging) return;
    int n = PageCount();
    float c = PageWidth();
    if (n == 0 || c <= 0) return;
    // Inverse of RestOffset: at width 400, an offset of −700 gives 1.75 − 0.5 = 1.25, so page 1.
    int nearest = static_cast<int>(std::nearbyint(-ContentOffset() / c - 0.5f));
    int target = nearest;
    float v = Velocity().x;
    // A fling counts only if the nearest page is still the current one; leftward motion (negative
    // v) leads to the next page.
    if (target == _current && std::fabs(v) > _flingSpeed) target = _current + (v < 0 ? 1 : -1);
    StopMovement();
    // The change was started by the drag; end it even when the snap goes back to the same page.
    target = std::clamp(target, 0, n - 1);
    _target = target;
    _from = ContentOffset();
    _to = RestOffset(target);
    _t = 0;
    _duration = 0.3f;
    _animating = true;
}

void PageView::LateUpdate() {
    if (!Dragging() && std::fabs(PageWidth() - _laidOutWidth) > 1e-3f) Relayout();
    if (_animating) {
        Engine* e = Engine::CurrentOrNull();
        float dt = e ? e->UnscaledDeltaTime() : 0;
        // Half the time covers three quarters of the way: _t = 0.5 gives k = 0.75. A zero duration
        // finishes in one step.
        _t = _duration > 0 ? std::min(1.f, _t + dt / _duration) : 1.f;
        float k = 1 - (1 - _t) * (1 - _t);  // ease out
        SetContentPosition({Lerp(_from, _to, k), ContentPosition().y});
        if (_t >= 1) {
            _animating = false;
            _current = _target;
            SetContentPosition({_to, ContentPosition().y});
            if (_changing) {
                _changing = false;
                _onEnded.Invoke(_current);
            }
        }
    }
    // Runs last so that its moved event reports the position set above.
    ScrollRect::LateUpdate();
}

}  // namespace qv
