#pragma once
// Placement of a game object in 2D (with a z for ordering), and the parent/child tree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace qv {

/// Local position, z rotation in degrees and scale relative to the parent; world values are derived.
/// Every GameObject has exactly one, created with it.
class Transform : public Component {
public:
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    /// Rotation about z in degrees, relative to the parent.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    float Rotation() const;
    void SetRotation(float degrees);
    /// World scale as the product of the scales up the tree (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;

    /// Moves by a vector in world space.
    void Translate(Vec3 delta);
    /// Unit vector of the local y axis in world space.
    Vec2 Up() const;
    Vec2 Right() const;

    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }
    const Affine2& LocalToWorld() const;

    Transform* Parent() const { return _parent; }
    /// Reparents; with worldPositionStays the world placement is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* Child(int i) const { return _children[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* Root();
    /// Finds a direct or indirect child by its object name ("a/b" walks levels).
    Transform* Find(const std::string& path) const;

    /// Bumped whenever this transform or an ancestor changes; lets caches (bodies, layout) notice.
    uint32_t Version() const { return _version; }
    /// Counts every change of any transform (and every component attached) in the process: equal counts
    /// mean no placement anywhere has changed in between, so a layout may be skipped.
    static uint64_t ChangeCount() { return _changes; }
    /// Counts the changes of this transform and of everything below it (and components attached there): a
    /// layout of this subtree may be skipped while the count stays, whatever moves elsewhere.
    uint64_t SubtreeChangeCount() const { return _subtreeChanges; }
    /// A change below (or at) this transform that is no move, such as a component attached: counted up the
    /// tree.
    void NoteSubtreeChange();

    /// This object's layout rectangle (its component with the ROLE_RECT role), or null.
    Component* RectComponent() const { return _rectComponent; }

    void HashState(StateHasher& h) const override;

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void MarkDirtyBelow();
    /// Takes child off this transform's list of children (nothing else about either changes).
    void RemoveChild(Transform* child);
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Affine2 _world{};
    mutable bool _dirty = true;
    uint32_t _version = 0;
    uint64_t _subtreeChanges = 0;
    Component* _rectComponent = nullptr;
    static inline uint64_t _changes = 0;
};

}  // namespace qv
