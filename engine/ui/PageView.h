#pragma once
// A horizontally paging scroll view: one page per child of the content, snapping to the nearest page (or
// the next one after a fling) when a drag ends.
#include "engine/ui/ScrollRect.h"

#include <vector>

namespace qv {

/// Layout: the content is anchored at the viewport's centre with its left edge as pivot; page i sits in it
/// with its left edge at x = i × PageWidth (its Transform local x). Page i is at rest in the middle when
/// ContentOffset() = −(i + ½) × PageWidth, so a page's distance from the centre is
/// |ContentOffset() + page local x + PageWidth / 2|.
class PageView : public ScrollRect {
public:
    PageView();

    /// Adds a page at the end (reparented under the content, keeping its local placement values).
    void AddPage(GameObject* page);
    /// Removes a page from the list (the object stays, under the content).
    void RemovePage(GameObject* page);
    /// Pages in order (live ones).
    std::vector<GameObject*> Pages() const;
    int PageCount() const { return static_cast<int>(Pages().size()); }

    int CurrentPage() const { return _current; }
    /// Jumps to a page at once (clamped); no page-change events.
    void SetCurrentPage(int index);
    /// The current page's object, or null when there are no pages.
    GameObject* CurrentPageObject() const;
    /// Scrolls to a page over a duration (seconds, unscaled), with page-change started / ended events.
    void ScrollToPage(int index, float duration = 0.3f);
    void NextPage() { ScrollToPage(_current + 1); }
    void PreviousPage() { ScrollToPage(_current - 1); }
    /// Places the pages and the content again (after pages or the viewport changed) on the current page.
    void Relayout();

    /// Width of one page: the set width, or the viewport's width when none is set.
    float PageWidth() const;
    void SetPageWidth(float w) { _pageWidth = w; }
    /// Horizontal offset of the content (its anchored x).
    float ContentOffset() const { return ContentPosition().x; }
    /// Drag speed (design units per second) above which a release turns the page even short of halfway.
    void SetFlingSpeed(float s) { _flingSpeed = s; }

    /// A page change starts (drag begins, or a scroll to another page is asked for).
    UIEvent<>& OnPageChangeStarted() { return _onStarted; }
    /// The content has come to rest on a page (the index), after every started change.
    UIEvent<int>& OnPageChangeEnded() { return _onEnded; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void Awake() override;
    void LateUpdate() override;

private:
    float RestOffset(int index) const { return -(static_cast<float>(index) + 0.5f) * PageWidth(); }
    void BeginChange();
    std::vector<Ref<GameObject>> _pages;
    int _current = 0;
    float _pageWidth = 0;
    float _flingSpeed = 800;
    float _laidOutWidth = -1;
    bool _changing = false;
    bool _animating = false;
    int _target = 0;
    float _from = 0, _to = 0, _t = 0, _duration = 0.3f;
    UIEvent<> _onStarted;
    UIEvent<int> _onEnded;
};

}  // namespace qv
