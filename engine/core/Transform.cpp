/*
 * Keeps each object's local placement as the stored truth and derives world placement from it on
 * demand. A local setter that changes a value marks the transform and its whole subtree dirty and
 * raises their versions; LocalToWorld later rebuilds the matrix, asking the parent first. World
 * setters convert to local values and go through the local setters, so marking stays in one place.
 * Reparenting also carries scene and active state over to the moved object.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHasher.h"

#include <algorithm>

namespace qv {

void Transform::MarkDirty() {
    // Ancestors only count the change: their own matrices do not depend on a child, so they stay
    // clean and keep their version.
    for (Transform* p = _parent; p; p = p->_parent) ++p->_subtreeChanges;
    MarkDirtyBelow();
}

void Transform::MarkDirtyBelow() {
    ++_changes;
    ++_subtreeChanges;
    _dirty = true;
    ++_version;
    // No early exit for a child that is already dirty: its version must still rise, because the
    // physics sync compares versions, not the flag.
    for (Transform* c : _children) c->MarkDirtyBelow();
}

void Transform::NoteSubtreeChange() {
    ++_changes;
    for (Transform* t = this; t; t = t->_parent) ++t->_subtreeChanges;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(float degrees) {
    if (degrees == _localRotation) return;
    _localRotation = degrees;
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    if (s == _localScale) return;
    _localScale = s;
    MarkDirty();
}

const Affine2& Transform::LocalToWorld() const {
    if (_dirty) {
        Affine2 local = Affine2::TRS(_localPosition.XY(), _localRotation, _localScale.XY());
        // The parent's matrix stands on the left, so the local placement applies first: local x 3
        // under a parent at x 10 with scale 2 lands at 16. A clean transform has no dirty
        // ancestor, so testing its own flag is enough.
        _world = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
    }
    return _world;
}

Vec3 Transform::Position() const {
    const Affine2& m = LocalToWorld();
    float z = _localPosition.z;
    // z is summed outside the matrix, so no parent's scale or rotation alters it: -1 under a
    // parent at 5 gives 4.
    for (Transform* p = _parent; p; p = p->_parent) z += p->_localPosition.z;
    return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 p) {
    float parentZ = 0;
    for (Transform* t = _parent; t; t = t->_parent) parentZ += t->_localPosition.z;
    Vec2 local = _parent ? _parent->LocalToWorld().Inverse().Apply(p.XY()) : p.XY();
    SetLocalPosition({local.x, local.y, p.z - parentZ});
}

float Transform::Rotation() const {
    // Angles add up without wrapping: 350 under a parent at 20 reads 370.
    float r = _localRotation;
    for (Transform* p = _parent; p; p = p->_parent) r += p->_localRotation;
    return r;
}

void Transform::SetRotation(float degrees) {
    float parentRot = 0;
    for (Transform* p = _parent; p; p = p->_parent) parentRot += p->_localRotation;
    SetLocalRotation(degrees - parentRot);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent)
        s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    return s;
}

void Transform::Translate(Vec3 d) {
    Vec3 p = Position();
    SetPosition({p.x + d.x, p.y + d.y, p.z + d.z});
}

Vec2 Transform::Up() const {
    float r = (Rotation() + 90.f) * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}
Vec2 Transform::Right() const {
    float r = Rotation() * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before the unlinking below, since these values are derived through the old parent.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (_parent) _parent->RemoveChild(this);
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // World scale 3 under a parent of 2 becomes local 1.5; a zero parent scale leaves the
        // value undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Needed even when no local value changed: the same local values give another world placement
    // under a new parent.
    MarkDirty();
    GameObject* go = GetGameObject();
    Scene* target = parent ? parent->GetGameObject()->GetScene() : nullptr;
    if (target && target != go->GetScene()) go->SetSceneRecursive(target);
    // A root has no ancestor to switch it off, hence true.
    go->UpdateActiveInHierarchy(parent ? parent->GetGameObject()->ActiveInHierarchy() : true);
}

void Transform::RemoveChild(Transform* child) {
    // A child is listed once: the search stops at it, and only the children after it move up.
    auto& sib = _children;
    if (auto it = std::find(sib.begin(), sib.end(), child); it != sib.end()) sib.erase(it);
}

int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& sib = _parent->_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& sib = _parent->_children;
    auto at = std::find(sib.begin(), sib.end(), this);
    if (at == sib.end()) return;  // never: a child is always listed under its parent
    // Only the children between the old place and the new one move, by one.
    const auto to = sib.begin() + std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    // Moving A of [A, B, C, D] to index 2 rotates the first three into [B, C, A, D].
    if (to < at)
        std::rotate(to, at, at + 1);
    else
        std::rotate(at, at + 1, to + 1);
    ++_version;
}
// Relies on the clamp in SetSiblingIndex to land on the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so each one counts as a child of itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->GetGameObject()->Name() != head) continue;
        if (slash == std::string::npos) return c;
        // For "a/b" the child "a" searches for "b"; if that fails, the next sibling also named "a"
        // is tried.
        if (Transform* f = c->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

void Transform::HashState(StateHasher& h) const {
    h.Add(_localPosition.x);
    h.Add(_localPosition.y);
    h.Add(_localPosition.z);
    h.Add(_localRotation);
    h.Add(_localScale.x);
    h.Add(_localScale.y);
    h.Add(static_cast<int32_t>(_children.size()));
}

}  // namespace qv
