#pragma once
// The object pool, keyed by template: objects made and removed at a high rate (bullets, rockets, smoke,
// bombs, snowflakes, the shop's previews) are deactivated and stacked instead of destroyed, and reactivated
// instead of created. The dictionary lives with the current engine (one per app), so a test that throws its
// app away starts the next one with no pools.
#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <vector>

namespace qv {

class VeskPool {
public:
    class PoolMember;
    /// One template's pool.
    class Pool {
    public:
        Pool(const Prefab* prefab, int qty);
        /// Number given to the next newly created object's name (starts at 1).
        int nextId = 1;
        /// Deactivated objects ready for reuse, last in first out; may hold objects destroyed since.
        std::vector<Ref<GameObject>> inactive;
        /// The template this pool copies (not owned).
        const Prefab* prefab = nullptr;

        /// An active object: the last one given back that still exists, else a fresh copy named
        /// "<template name> (<nextId>)".
        GameObject* Spawn(Transform* parent);
        /// Deactivates obj, kills the tweens whose target is obj itself and stacks it.
        void Despawn(GameObject* obj);
        /// Despawn for an object whose marker the caller has found already.
        void Stack(GameObject* obj, PoolMember* member);
    };

    /// The marker the pool puts on every object it creates; objects without it are not pooled.
    class PoolMember : public Component {
    public:
        /// The pool the object belongs to (lives as long as the engine, longer than the object).
        Pool* myPool = nullptr;
        /// True while the object sits in its pool's stack (a second give-back is ignored).
        bool InPool = false;
    };

    /// Room given to a pool that Spawn creates.
    static constexpr int DEFAULT_POOL_SIZE = 3;

    /// Makes sure the dictionary exists and, for a template not yet known, creates its pool with room
    /// for qty. Never creates objects. Null template: only the dictionary.
    static void Init(const Prefab* prefab = nullptr, int qty = DEFAULT_POOL_SIZE);
    /// Creates qty ready objects under parent: the pool ends with at least qty inactive objects.
    static void Preload(const Prefab* prefab, Transform* parent, int qty = 1);
    /// An active copy of prefab parented under parent (local placement kept); the caller places it.
    /// Null template: null.
    static GameObject* Spawn(const Prefab* prefab, Transform* parent);
    /// Gives an object back: pooled objects are deactivated and stacked (their parent is left as it is),
    /// any other object is destroyed. Null: nothing.
    static void Despawn(GameObject* obj);

    /// The pool of a template, or null when none was made yet (tests, benchmarks).
    static Pool* Find(const Prefab* prefab);
    /// Objects waiting in a template's pool, destroyed ones included (0 without a pool).
    static int InactiveCount(const Prefab* prefab);
    /// Objects a template's pool has created so far.
    static int CreatedCount(const Prefab* prefab);

private:
    /// The pool of a (non-null) template, made with room for qty when it is new: one look-up for a spawn.
    static Pool& PoolOf(const Prefab* prefab, int qty);
};

}  // namespace qv
