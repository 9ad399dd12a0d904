/*
 * Fits a root canvas to the screen, then walks its hierarchy depth first, either to draw it or to
 * find the graphic under a point. Both walks visit objects in the same order, so of the graphics
 * under a point the one drawn last wins the hit. DrawOverlay brings the layout up to date before
 * it draws, while Raycast uses the rectangles as the last layout left them. A stored snapshot of
 * change count, screen size and scale tells whether a new layout is due.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace qv {

namespace {

// The enabled component T on an object, found only where the object has one (role) at all.
template <class T>
T* Enabled(GameObject* go, uint8_t role) {
    if (!(go->Roles() & role)) return nullptr;
    T* c = go->GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

// An object's own graphics are drawn before its mask is pushed, so a mask clips only what lies
// below it. Group alpha multiplies on the way down: a 0.5 group inside a 0.5 group draws at 0.25.
void DrawNode(Transform* t, DrawContext& context, float alpha) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    if (auto* g = Enabled<CanvasGroup>(go, Component::ROLE_GROUP))
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
    if (alpha <= 0) return;
    if (go->Roles() & Component::ROLE_GRAPHIC)
        for (auto& c : go->Components()) {
            if (!(c->Roles() & Component::ROLE_GRAPHIC)) continue;
            auto* graphic = static_cast<Graphic*>(c.get());
            if (!graphic->Enabled() || graphic->IsDestroying()) continue;
            // The context is shared by the whole walk, so the tint is set before each graphic; an
            // earlier branch may have left another alpha in it.
            context.SetTint({1, 1, 1, alpha});
            graphic->DrawGraphic(context);
        }
    RectMask* mask = Enabled<RectMask>(go, Component::ROLE_MASK);
    RectTransform* rect = mask ? RectTransform::On(t) : nullptr;
    if (rect) context.PushClip(rect->WorldRect());
    if (!rect || !context.ClippedAway())
        for (Transform* child : t->Children()) DrawNode(child, context, alpha);
    // Pops even when the children were skipped as clipped away, so that each push is matched.
    if (rect) context.PopClip();
}

// Walks in drawing order; a later hit is in front of an earlier one.
void HitNode(Transform* t, Vec2 screen, bool blocked, Graphic*& best) {
    GameObject* go = t->GetGameObject();
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    // A blocked branch is still walked, because a group further down may ignore its parents and
    // catch the pointer again.
    if (auto* g = Enabled<CanvasGroup>(go, Component::ROLE_GROUP))
        blocked = (g->IgnoreParentGroups() ? false : blocked) || !g->BlocksRaycasts();
    if (!blocked && (go->Roles() & Component::ROLE_GRAPHIC)) {
        Vec2 local{};
        bool haveLocal = false;
        for (auto& c : go->Components()) {
            if (!(c->Roles() & Component::ROLE_GRAPHIC)) continue;
            auto* graphic = static_cast<Graphic*>(c.get());
            if (!graphic->Enabled() || !graphic->RaycastTarget() || graphic->IsDestroying()) continue;
            // The inverse transform is worked out at most once per object, and only if one of its
            // graphics can be hit.
            if (!haveLocal) {
                local = t->InverseTransformPoint(screen);
                haveLocal = true;
            }
            if (graphic->HitTest(local)) best = graphic;
        }
    }
    // As in drawing, the mask limits the children but not the graphics on its own object, which
    // were tested above.
    if (Enabled<RectMask>(go, Component::ROLE_MASK))
        if (auto* rect = RectTransform::On(t); rect && !rect->ContainsWorldPoint(screen)) return;
    for (Transform* child : t->Children()) HitNode(child, screen, blocked, best);
}

}  // namespace

Canvas::Canvas() {
    if (EventSystem* es = EventSystem::Ensure()) es->Add(this);
}

Canvas::~Canvas() {
    if (EventSystem* es = EventSystem::Current()) es->Remove(this);
}

void Canvas::Awake() {
    RectTransform::Of(GetGameObject());
    UpdateLayout();
}

RectTransform* Canvas::GetRectTransform() const { return RectTransform::On(GetTransform()); }

float Canvas::ScaleFactor() const {
    Engine* e = Engine::CurrentOrNull();
    float w = e ? static_cast<float>(e->ScreenWidth()) : _reference.x;
    float h = e ? static_cast<float>(e->ScreenHeight()) : _reference.y;
    // Blending the logarithms makes the match a geometric mean. On a 1440 × 1280 screen with the
    // 720 × 1280 reference, lw is 1 and lh is 0: match 0 gives 2, match 1 gives 1 and match 0.5
    // gives about 1.41.
    float lw = std::log2(w / _reference.x), lh = std::log2(h / _reference.y);
    return std::exp2(Lerp(lw, lh, _match));
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas::LaidOut Canvas::Now() const {
    Engine* e = Engine::CurrentOrNull();
    // Only what lies below the canvas can move its layout: the game world moving every frame does not.
    return {GetTransform()->SubtreeChangeCount(), e ? e->ScreenWidth() : 0, e ? e->ScreenHeight() : 0,
            ScaleFactor()};
}

void Canvas::UpdateLayoutIfChanged() {
    if (Now() != _laidOut) UpdateLayout();
}

void Canvas::UpdateLayout() {
    // The layout changes transforms itself, so the snapshot has to be taken at the end; one taken
    // at the start could already be out of date and cause another layout on the next check.
    struct Stamp {  // on every way out: what this layout was made from
        Canvas* canvas;
        ~Stamp() { canvas->_laidOut = canvas->Now(); }
    } stamp{this};
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (IsRootCanvas()) {
        Engine* e = Engine::CurrentOrNull();
        float w = e ? static_cast<float>(e->ScreenWidth()) : _reference.x;
        float h = e ? static_cast<float>(e->ScreenHeight()) : _reference.y;
        float s = ScaleFactor();
        Transform* t = GetTransform();
        if (!(t->LocalScale() == Vec3{s, s, 1})) t->SetLocalScale({s, s, 1});
        if (!(rect->AnchorMin() == Vec2{0, 0}) || !(rect->AnchorMax() == Vec2{0, 0}))
            rect->SetAnchors({0, 0}, {0, 0});
        if (!(rect->Pivot() == Vec2{0.5f, 0.5f})) rect->SetPivot({0.5f, 0.5f});
        // With both anchors at the lower-left corner and a central pivot, the position is the
        // middle of the screen in pixels, while the size is in design units. A 1440 × 2560 screen
        // at scale 2 gives size 720 × 1280 and position (720, 1280).
        Vec2 size{w / s, h / s}, pos{w * 0.5f, h * 0.5f};
        if (!(rect->SizeDelta() == size)) rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(pos);  // the canvas is placed by us alone: a stray move is dropped
        return;                          // SetAnchoredPosition laid out everything below
    }
    rect->Apply();
}

void Canvas::DrawOverlay(DrawContext& context) {
    if (!IsRootCanvas()) return;  // drawn by the canvas above
    UpdateLayoutIfChanged();
    DrawNode(GetTransform(), context, 1.f);
    context.SetTint({1, 1, 1, 1});
}

Graphic* Canvas::Raycast(Vec2 screen) const {
    Graphic* best = nullptr;
    HitNode(GetTransform(), screen, false, best);
    return best;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return GetTransform()->InverseTransformPoint(screen); }

}  // namespace qv
