#include "engine/tween/TweenSystem.h"

#include "engine/core/Prefetch.h"
#include "engine/core/StateHasher.h"
#include "engine/tween/Sequence.h"

#include <algorithm>

namespace qv {
namespace {
// Systems alive right now: handles name their system by serial, so a handle kept past its engine (or
// used under another engine) reads invalid instead of reaching freed memory.
std::vector<TweenSystem*> g_liveSystems;
uint64_t g_nextSerial = 1;
}  // namespace

TweenSystem::TweenSystem(Engine& engine) : _engine(engine), _serial(g_nextSerial++) {
    g_liveSystems.push_back(this);
}

TweenSystem::~TweenSystem() {
    g_liveSystems.erase(std::remove(g_liveSystems.begin(), g_liveSystems.end(), this), g_liveSystems.end());
}

TweenSystem& TweenSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.GetSystem<TweenSystem>()) return *s;
    return *engine.AddSystem(std::make_unique<TweenSystem>(engine));
}

TweenSystem* TweenSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

TweenHandle TweenSystem::Add(std::unique_ptr<Tweener> tween) {
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    tween->_slot = index;
    slot.tween = std::move(tween);
    _running.push_back(slot.tween.get());
    return TweenHandle(_serial, index, slot.generation);
}

Tweener* TweenSystem::Resolve(const TweenHandle& handle) {
    if (handle.Generation() == 0) return nullptr;
    for (TweenSystem* s : g_liveSystems) {
        if (s->_serial != handle.SystemId()) continue;
        if (handle.Index() >= s->_slots.size()) return nullptr;
        const Slot& slot = s->_slots[handle.Index()];
        return slot.generation == handle.Generation() ? slot.tween.get() : nullptr;
    }
    return nullptr;
}

int TweenSystem::KillTweensOf(const Object* target, bool complete) {
    if (!target || !target->IsTweenTarget()) return 0;
    int killed = 0;
    // Completing runs callbacks that may add tweens: walk by index, new ones included.
    for (size_t i = 0; i < _running.size(); ++i) {
        Tweener* t = _running[i];
        if (t->_parent || !t->IsActive() || !t->_hasTarget || t->_target.Get() != target) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    for (size_t i = 0; i < _running.size(); ++i) {
        Tweener* t = _running[i];
        if (!t->_parent && t->IsActive()) t->Kill(complete);
    }
}

size_t TweenSystem::LiveCount() const {
    size_t n = 0;
    for (const Tweener* t : _running)
        if (!t->_parent && t->IsActive()) ++n;
    return n;
}

void TweenSystem::Update(float dt) {
    if (_updating) return;
    _updating = true;
    const float unscaled = _engine.UnscaledDeltaTime();
    // Only the tweens that existed when the update began; those added by callbacks wait a frame.
    const size_t n = _running.size();
    bool ended = false;
    // Tweens lie where the pool put them and their targets all over the heap, so a step waits on
    // memory more than it computes. While one steps, ask for the two lines of a tween further on, and
    // for the lines its target's own fields start in (past the Object header: where a Transform keeps
    // its position, scale and rotation) of one nearer, whose first line has arrived by now. Hints
    // only: a target already gone reads null and is skipped.
    constexpr size_t TWEEN_AHEAD = 8, TARGET_AHEAD = 4, LINE = detail::TweenPool::LINE;
    for (size_t i = 0; i < n; ++i) {
        if (i + TWEEN_AHEAD < n) PrefetchBytes<0, 2 * LINE>(_running[i + TWEEN_AHEAD]);
        if (i + TARGET_AHEAD < n) PrefetchBytes<LINE, 3 * LINE>(_running[i + TARGET_AHEAD]->_target.Get());
        Tweener* t = _running[i];
        t->Step(t->_unscaled ? unscaled : dt);
        ended |= !t->IsActive() || t->_parent != nullptr;
    }
    _updating = false;
    // Everything that ended since the last purge is in [0, n): killed outside the update, or here.
    if (ended) Purge();
}

void TweenSystem::Purge() {
    // Keep the living first, free the dead after: freeing a sequence frees its children, which may
    // still sit further down the list until this pass drops them.
    _dead.clear();
    size_t w = 0;
    for (size_t r = 0; r < _running.size(); ++r) {
        Tweener* t = _running[r];
        if (t->_parent) continue;  // now driven (and freed) by its sequence
        if (!t->IsActive())
            _dead.push_back(t);
        else
            _running[w++] = t;
    }
    _running.resize(w);
    for (Tweener* t : _dead) Free(t);
    _dead.clear();
}

void TweenSystem::Free(Tweener* tween) {
    if (tween->_hasChildren)
        if (Sequence* seq = tween->AsSequence()) seq->ForEachChild([this](Tweener* child) { Free(child); });
    Slot& slot = _slots[tween->_slot];
    uint32_t index = tween->_slot;
    slot.tween.reset();
    if (++slot.generation == 0) slot.generation = 1;
    _freeSlots.push_back(index);
}

void TweenSystem::HashState(StateHasher& h) const {
    h.Add(static_cast<uint64_t>(LiveCount()));
    for (const Tweener* t : _running)
        if (!t->_parent && t->IsActive()) t->HashState(h);
}

}  // namespace qv
