#include "game/effects/VeskPool.h"

#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <string>

namespace qv {
namespace {

/// The pools of one engine: made on first use, gone with the engine.
class PoolStore : public EngineSystem {
public:
    std::map<const Prefab*, std::unique_ptr<VeskPool::Pool>> pools;

    static PoolStore& Get() {
        Engine& engine = Engine::Current();
        if (auto* store = engine.GetSystem<PoolStore>()) return *store;
        return *engine.AddSystem(std::make_unique<PoolStore>());
    }
    static PoolStore* Find() {
        Engine* engine = Engine::CurrentOrNull();
        return engine ? engine->GetSystem<PoolStore>() : nullptr;
    }

    void HashState(StateHasher& h) const override {
        // By path, not by address: the same run hashes the same whatever the allocator did.
        std::vector<const VeskPool::Pool*> sorted;
        for (auto& [prefab, pool] : pools) sorted.push_back(pool.get());
        std::sort(sorted.begin(), sorted.end(), [](const VeskPool::Pool* a, const VeskPool::Pool* b) {
            return a->prefab->path < b->prefab->path;
        });
        for (const VeskPool::Pool* pool : sorted) {
            h.Add(std::string_view(pool->prefab->path));
            h.Add(static_cast<int32_t>(pool->nextId));
            h.Add(static_cast<uint64_t>(pool->inactive.size()));
        }
    }
};

/// The pool's marker on obj, or null. It is the last component the pool adds, and the only one of its kind:
/// looking from the end finds it at once instead of asking every component of a bullet whether it is one.
VeskPool::PoolMember* MemberOf(const GameObject* obj) {
    const auto& components = obj->Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (!(*it)->IsDestroying())
            if (auto* member = detail::CastComponent<VeskPool::PoolMember>(it->get())) return member;
    return nullptr;
}

}  // namespace

VeskPool::Pool::Pool(const Prefab* source, int qty) : prefab(source) {
    inactive.reserve(static_cast<size_t>(std::max(qty, 0)));
}

GameObject* VeskPool::Pool::Spawn(Transform* parent) {
    GameObject* obj = nullptr;
    while (!inactive.empty() && !obj) {
        obj = inactive.back().Live();  // something outside the pool may have destroyed it meanwhile
        inactive.pop_back();
    }
    if (obj) {
        if (auto* member = MemberOf(obj)) member->InPool = false;
        obj->SetActive(true);
        obj->GetTransform()->SetParent(parent, false);
        return obj;
    }
    obj = Instantiate(prefab, parent);
    if (!obj) return nullptr;
    obj->SetName(prefab->name + " (" + std::to_string(nextId) + ")");
    ++nextId;
    obj->AddComponent<PoolMember>()->myPool = this;
    return obj;
}

void VeskPool::Pool::Despawn(GameObject* obj) { Stack(obj, MemberOf(obj)); }

void VeskPool::Pool::Stack(GameObject* obj, PoolMember* member) {
    // Stacking an object twice would hand it to two owners later.
    if (member->InPool) return;
    member->InPool = true;
    obj->SetActive(false);
    if (TweenSystem* tweens = TweenSystem::Find()) tweens->KillTweensOf(obj);
    inactive.emplace_back(obj);
}

VeskPool::Pool& VeskPool::PoolOf(const Prefab* prefab, int qty) {
    auto& slot = PoolStore::Get().pools[prefab];
    if (!slot) slot = std::make_unique<Pool>(prefab, qty);
    return *slot;
}

void VeskPool::Init(const Prefab* prefab, int qty) {
    PoolStore::Get();  // the dictionary, even for no template
    if (prefab) PoolOf(prefab, qty);
}

void VeskPool::Preload(const Prefab* prefab, Transform* parent, int qty) {
    if (!prefab) return;
    Pool& pool = PoolOf(prefab, qty);
    std::vector<GameObject*> made;
    made.reserve(static_cast<size_t>(std::max(qty, 0)));
    for (int i = 0; i < qty; ++i)
        if (GameObject* obj = pool.Spawn(parent)) made.push_back(obj);
    for (GameObject* obj : made) pool.Despawn(obj);
}

GameObject* VeskPool::Spawn(const Prefab* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    return PoolOf(prefab, DEFAULT_POOL_SIZE).Spawn(parent);
}

void VeskPool::Despawn(GameObject* obj) {
    if (!obj) return;
    auto* member = MemberOf(obj);
    if (!member || !member->myPool) {
        Destroy(obj);
        return;
    }
    member->myPool->Stack(obj, member);
}

VeskPool::Pool* VeskPool::Find(const Prefab* prefab) {
    PoolStore* store = PoolStore::Find();
    if (!store) return nullptr;
    auto it = store->pools.find(prefab);
    return it == store->pools.end() ? nullptr : it->second.get();
}

int VeskPool::InactiveCount(const Prefab* prefab) {
    Pool* pool = Find(prefab);
    return pool ? static_cast<int>(pool->inactive.size()) : 0;
}

int VeskPool::CreatedCount(const Prefab* prefab) {
    Pool* pool = Find(prefab);
    return pool ? pool->nextId - 1 : 0;
}

}  // namespace qv
