#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/StateHasher.h"
#include "engine/render/Corners.h"

#include <algorithm>

namespace qv {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = On(go->GetTransform())) return r;
    return go->AddComponent<RectTransform>();
}

void RectTransform::Awake() { Apply(); }

void RectTransform::SetAnchorMin(Vec2 a) {
    FoldOutsideMove();
    _anchorMin = a;
    Apply();
}
void RectTransform::SetAnchorMax(Vec2 a) {
    FoldOutsideMove();
    _anchorMax = a;
    Apply();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    FoldOutsideMove();
    _anchorMin = min;
    _anchorMax = max;
    Apply();
}
void RectTransform::SetPivot(Vec2 p) {
    FoldOutsideMove();
    _pivot = p;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 p) {
    FoldOutsideMove();
    _placement.anchoredPosition = p;
    Apply();
}
void RectTransform::SetSizeDelta(Vec2 s) {
    FoldOutsideMove();
    _sizeDelta = s;
    Apply();
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    FoldOutsideMove();
    _sizeDelta = offsetMax - offsetMin;
    _placement.anchoredPosition = {offsetMin.x + _sizeDelta.x * _pivot.x,
                                   offsetMin.y + _sizeDelta.y * _pivot.y};
    Apply();
}

void RectTransform::Stretch() {
    FoldOutsideMove();
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _sizeDelta = {0, 0};
    _placement.anchoredPosition = {0, 0};
    Apply();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* t = GetTransform();
    Transform* p = t ? t->Parent() : nullptr;
    return On(p);
}

Vec2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    return {ps.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            ps.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::GetRect() const {
    Vec2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    FoldOutsideMove();
    if (axis == 0)
        _sizeDelta.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
    Apply();
}

void RectTransform::SetSize(Vec2 size) {
    RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    FoldOutsideMove();
    _sizeDelta = {size.x - ps.x * (_anchorMax.x - _anchorMin.x),
                  size.y - ps.y * (_anchorMax.y - _anchorMin.y)};
    Apply();
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    PlacedCorners(GetTransform()->LocalToWorld(), GetRect(), out);
}

Rect RectTransform::WorldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    return BoundingRect(c, 4);
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    return GetRect().Contains(GetTransform()->InverseTransformPoint(world));
}

void RectTransform::FoldOutsideMove(Transform* t) {
    Placement& placed = _placement;
    if (!t || !placed.placed) return;
    // Someone moved the Transform since we placed it (code, a tween of the local position, a reparent that
    // kept the world position): keep that move as part of the anchored position.
    Vec3 local = t->LocalPosition();
    if (local.x != placed.written.x || local.y != placed.written.y) {
        placed.anchoredPosition += Vec2{local.x - placed.written.x, local.y - placed.written.y};
        placed.written = {local.x, local.y};
    }
}

Rect RectTransform::RectIn(Rect pr) const {
    Vec2 size{pr.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
              pr.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplyFrom(Transform* t, Rect pr) {
    Placement& placed = _placement;
    // The same parent rectangle and fields give the same reference point: only a move by code (folded) or
    // a change further down can have happened, so the fields and the anchors need not be read.
    const bool same = placed.placed && placed.to == t && placed.in == pr;
    if (same && placed.at == t->SubtreeChangeCount()) return;
    FoldOutsideMove(t);
    Vec3 local = t->LocalPosition();
    if (!same)
        placed.ref = {pr.x + pr.width * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x),
                      pr.y + pr.height * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y)};
    Vec2 p = placed.ref + placed.anchoredPosition;
    placed.written = p;
    placed.placed = true;
    if (local.x != p.x || local.y != p.y) t->SetLocalPosition({p.x, p.y, local.z});
    if (!t->Children().empty()) ApplyBelow(t, RectIn(pr));
    placed.to = t;
    placed.at = t->SubtreeChangeCount();
    placed.in = pr;
}

// Children's rectangles follow ours; below a plain object they have no rectangle to follow.
void RectTransform::ApplyBelow(Transform* t, Rect rect) {
    const std::vector<Transform*>& children = t->Children();
    const size_t n = children.size();
    for (size_t i = 0; i < n; ++i) {
        // Many children (the fifty flakes of a snowfall) lie far apart in memory: ask for the transforms a
        // few places ahead, and for the rectangles of those nearer, whose transforms have arrived by now.
        if (i + 4 < n) PrefetchObject(children[i + 4]);
        if (i + 2 < n) PrefetchObject(static_cast<const RectTransform*>(children[i + 2]->RectComponent()));
        Transform* child = children[i];
        if (auto* r = On(child))
            r->ApplyFrom(child, rect);
        else
            ApplyBelow(child, {});
    }
}

void RectTransform::Apply() {
    Transform* t = GetTransform();
    if (!GetGameObject() || !t) return;
    _placement.to = nullptr;  // asked for, or our own fields changed: place this one again
    RectTransform* parent = ParentRect();
    ApplyFrom(t, parent ? parent->GetRect() : Rect{});
}

void RectTransform::HashState(StateHasher& h) const {
    h.Add(_anchorMin.x), h.Add(_anchorMin.y), h.Add(_anchorMax.x), h.Add(_anchorMax.y);
    h.Add(_pivot.x), h.Add(_pivot.y), h.Add(_placement.anchoredPosition.x),
        h.Add(_placement.anchoredPosition.y);
    h.Add(_sizeDelta.x), h.Add(_sizeDelta.y);
}

}  // namespace qv
