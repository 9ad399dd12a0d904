/*
 * Runs the frame loop and owns what it works on: objects, behaviours, routines, templates and
 * systems. Frame advances the clocks, then takes queued Starts, fixed steps, Update, routines,
 * LateUpdate, rendering and end-of-frame work in that order, walking phase lists sorted by each
 * behaviour's slot in the main list. QueueDestroy only marks and queues; FlushDestroyed deletes
 * near the end of the frame. Deleted entries leave null holes that CompactLists closes after the
 * walks, so loops that run hooks go by index. Build brackets hold back Awake until a template is
 * whole.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <span>
#include <stdexcept>

namespace qv {
namespace {
Engine* g_current = nullptr;

std::string LowerPath(const std::string& path) {
    std::string out = path;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

Engine::Engine(EngineConfig config) : _config(std::move(config)), _rng(_config.seed) {
    if (_config.assetRoot.empty()) _config.assetRoot = QV_DEFAULT_ASSET_DIR;
    _rng.Seed(_config.seed);
    _screenW = _config.screenWidth;
    _screenH = _config.screenHeight;
    // Engines nest: each remembers the one that was current and puts it back when destroyed, so
    // they must be destroyed in the reverse order of their creation.
    _previous = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still reach systems), then the systems.
    for (auto& go : _objects)
        if (go && !go->GetTransform()->Parent()) go->_destroying = true;
    // Goes by index because an OnDestroy may create objects and grow the list. RemoveNow empties
    // slots without erasing them, so the indices stay put.
    for (size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i] && !_objects[i]->GetTransform()->Parent()) RemoveNow(_objects[i].get());
    _objects.clear();
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    // Systems go in reverse order of the list, so a later one may still use an earlier one while
    // it is torn down.
    while (!_systems.empty()) {
        EngineSystem* last = _systems.back().get();
        std::erase(_removalListeners, last);  // a system's own teardown may still remove objects
        _systems.pop_back();
    }
    g_current = _previous;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no current Engine");
    return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::SetScreenSize(int w, int h) {
    _screenW = std::max(1, w);
    _screenH = std::max(1, h);
}

void Engine::SetInput(const InputFrame& input) {
    // The old held state has to be saved before the new input overwrites it. An input without a
    // screen size (0) leaves the current size alone.
    _prevHeld = _input.pointerHeld;
    _input = input;
    if (input.screenWidth > 0 && input.screenHeight > 0) SetScreenSize(input.screenWidth, input.screenHeight);
}

size_t detail::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// ---------------------------------------------------------------- per-frame phases

std::vector<Behaviour*>::iterator Engine::PhaseList::Place(const Behaviour* b) {
    // Binary search by _listSlot, which relies on two things: each list stays sorted by slot, and
    // b still has its real slot when this is called.
    return std::lower_bound(items.begin(), items.end(), b, [](const Behaviour* x, const Behaviour* y) {
        return x->_listSlot < y->_listSlot;
    });
}

void Engine::ListRunning(Behaviour* b) {
    // Only the phases b has a hook for and is not yet listed in: hooks 7 with listed 2 leaves 5,
    // the fixed and late lists. Calling this again for a listed behaviour therefore does nothing.
    const uint8_t missing = b->_hooks & ~b->_listedHooks;
    if (!missing || !b->_started || !b->IsActiveAndEnabled()) return;
    for (int phase = 0; phase < PHASE_COUNT; ++phase) {
        const uint8_t bit = static_cast<uint8_t>(1u << phase);
        if (!(missing & bit)) continue;
        PhaseList& list = _phaseLists[phase];
        auto at = list.Place(b);
        const size_t pos = static_cast<size_t>(at - list.items.begin());
        list.items.insert(at, b);
        // With the cursor at 3, an insert at 3 or before pushes the behaviour being visited one
        // place on. Moving the cursor with it keeps that behaviour from being run twice.
        if (list.walking && pos <= list.cursor)
            ++list.cursor;  // before the one being visited: its turn passed
        b->_listedHooks |= bit;
    }
}

void Engine::UnlistPhases(Behaviour* b) {
    for (int phase = 0; phase < PHASE_COUNT; ++phase) {
        const uint8_t bit = static_cast<uint8_t>(1u << phase);
        if (!(b->_listedHooks & bit)) continue;
        PhaseList& list = _phaseLists[phase];
        auto at = list.Place(b);
        if (at != list.items.end() && *at == b) {
            const size_t pos = static_cast<size_t>(at - list.items.begin());
            list.items.erase(at);
            // Removing an earlier entry shifts the rest down, so the cursor follows. When the
            // entry at the cursor itself goes, the cursor stays, because the next one has moved
            // into its place.
            if (list.walking && pos < list.cursor) --list.cursor;
        }
        b->_listedHooks &= static_cast<uint8_t>(~bit);
    }
}

// Calls one hook on each running behaviour of a phase, in slot order. Hooks may list, unlist or
// disable behaviours during the walk; ListRunning and UnlistPhases correct the cursor as they do.
template <class Call>
void Engine::WalkPhase(Phase phase, Call call) {
    PhaseList& list = _phaseLists[phase];
    // Behaviours registered during the walk get slots from this number up. As the list is sorted,
    // the first of them ends the walk, and they wait for the next one.
    const size_t limit = _behaviours.size();
    const uint8_t bit = static_cast<uint8_t>(1u << phase);
    list.walking = true;
    list.cursor = 0;
    while (list.cursor < list.items.size()) {
        // Behaviours and their objects lie far apart (a hundred bullets): ask for the behaviour a few
        // places ahead, and for the object and transform of a nearer one, whose behaviour has arrived.
        if (list.cursor + 4 < list.items.size()) PrefetchObject(list.items[list.cursor + 4]);
        if (list.cursor + 2 < list.items.size()) {
            const Behaviour* near = list.items[list.cursor + 2];
            PrefetchObject(near->GetGameObject());
            PrefetchBytes<sizeof(Component), sizeof(Transform)>(near->GetTransform());  // what a move reads
        }
        Behaviour* b = list.items[list.cursor];
        if (b->_listSlot >= limit) break;
        if (!b->_started || !b->IsActiveAndEnabled()) {
            // Disabling a behaviour does not take it off the list; it is dropped here when the
            // walk reaches it. Its bit must be cleared too, or ListRunning would think it still
            // listed and never put it back.
            b->_listedHooks &= static_cast<uint8_t>(~bit);
            list.items.erase(list.items.begin() + static_cast<long>(list.cursor));
            continue;
        }
        call(b);
        // The hook may have listed or unlisted others (the cursor follows) or taken b itself off.
        if (list.cursor < list.items.size() && list.items[list.cursor] == b) ++list.cursor;
    }
    list.walking = false;
}

// ---------------------------------------------------------------- frame

void Engine::Frame(float dt) {
    if (_paused) {
        // The frozen frame is still drawn: a window that was covered or resized must show it again.
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Render();
        return;
    }
    ++_frameCount;
    if (!(dt >= 0)) dt = 0;  // NaN or negative from a broken clock
    _unscaledDelta = std::min(dt, _config.maximumDeltaTime);
    _unscaledTime += _unscaledDelta;
    // A time scale of 0 freezes the game clock, so no fixed steps fall due, while the unscaled
    // clock above keeps running.
    _deltaTime = _unscaledDelta * _timeScale;
    _time += _deltaTime;
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->BeginFrame(_deltaTime);

    // 2. Fixed steps, as many as the clock allows.
    RunStarts();
    _fixedStepsLastFrame = 0;
    const double step = _config.fixedDeltaTime;
    // Fixed time catches up with the game clock in whole steps: from 0, with a step of 0.02 and a
    // clock at 0.05, two steps run and 0.01 is left for later frames. The small tolerance keeps
    // rounding from delaying a step that is just due.
    while (_fixedTime + step <= _time + 1e-7) {
        _fixedTime += step;
        _inFixed = true;
        WalkPhase(PHASE_FIXED_UPDATE, [](Behaviour* b) { b->FixedUpdate(); });
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->FixedStep(_config.fixedDeltaTime);
        _inFixed = false;
        ++_fixedStepsLastFrame;
    }

    // 3. Start, then Update.
    RunStarts();
    WalkPhase(PHASE_UPDATE, [](Behaviour* b) { b->Update(); });
    // 4. Routines, then tweens and other systems.
    RunRoutines(false);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Update(_deltaTime);
    // 5. LateUpdate.
    WalkPhase(PHASE_LATE_UPDATE, [](Behaviour* b) { b->LateUpdate(); });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->LateUpdate(_deltaTime);
    // 6. Render.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Render();
    // 7. End of frame.
    RunRoutines(true);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->EndOfFrame();
    // Flushed before a pending scene is activated and again after it, because removing the old
    // scene and building the new one can queue further destruction.
    FlushDestroyed();
    _scenes.ActivatePending(_frameCount);
    FlushDestroyed();
    // Compacting gives behaviours new slots, which WalkPhase compares with its limit, so it has to
    // wait until the frame's walks are over.
    CompactLists();
    _pointerOverUI = false;
}

void Engine::RunStarts() {
    // Start may create behaviours that need Start too; loop until the queue is drained.
    while (!_startQueue.empty()) {
        // The queue drained last time takes the new entries, so neither list is grown anew each frame.
        std::vector<Ref<Behaviour>> queue = std::move(_startSpare);
        // Entries go into a local list, so a Start that queues more fills _startQueue without
        // disturbing the loop below.
        queue.clear();
        queue.swap(_startQueue);
        for (auto& ref : queue) {
            Behaviour* b = ref.Get();
            if (!b) continue;
            // Cleared before the checks: a behaviour that is inactive now is skipped, and
            // CallEnable could not queue it again if the flag were still set.
            b->_startQueued = false;
            if (b->_started) continue;
            if (!b->IsActiveAndEnabled()) continue;  // queued again when enabled
            // Must be set before ListRunning, which ignores behaviours that have not started. A
            // Start that disables its own object is fine: the walk drops the entry later.
            b->_started = true;
            ListRunning(b);
            b->Start();
        }
        queue.clear();
        _startSpare = std::move(queue);
    }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewGameObject(std::string name, Transform* parent) {
    // A child takes its parent's scene, a root the active one. The slot recorded below is the
    // object's index in _objects, by which RemoveNow finds the owning pointer.
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : _scenes.ActiveScene();
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* raw = go.get();
    raw->_slot = _objects.size();
    _objects.push_back(std::move(go));
    ++_liveObjects;
    if (parent) {
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
        raw->_activeInHierarchy = parent->GetGameObject()->ActiveInHierarchy();
    }
    // Marked as awoken from the start, so the activation code never calls Awake on a transform.
    raw->_transform->_awoken = true;
    return raw;
}

void Engine::RegisterComponent(Component* c) {
    if (c->IsBehaviour()) {
        // The slot is taken even while a template is being built, so behaviours run in the order
        // they were added, not in the order they woke.
        static_cast<Behaviour*>(c)->_listSlot = _behaviours.size();
        _behaviours.push_back(static_cast<Behaviour*>(c));
        ++_liveBehaviours;
    }
    if (_buildDepth > 0) {
        _awakeQueue.emplace_back(c);
        return;
    }
    // On an inactive object nothing is called yet; OnActiveChanged gives the component its Awake
    // when the object is first switched on.
    if (c->GetGameObject()->ActiveInHierarchy()) {
        c->_awoken = true;
        c->Awake();
        // Checked again after Awake, which may have disabled the component, destroyed it or
        // switched its object off.
        if (c->_enabled && !c->IsDestroying() && c->GetGameObject()->ActiveInHierarchy()) CallEnable(c);
    }
}

void Engine::EndBuild() {
    // Only the outermost build wakes anything. A template that instantiates another goes from
    // depth 2 to 1 here and returns; the inner object's components wait in the same queue until
    // depth reaches 0.
    if (--_buildDepth > 0) return;
    // The list the next template fills is the one the last build used: no new list grown per copy.
    std::vector<Ref<Component>> queue = std::move(_awakeSpare);
    queue.clear();
    queue.swap(_awakeQueue);
    // Awake may instantiate more templates, whose own EndBuild runs inside this loop. They fill
    // the member queue, not this local one, so the iteration stays valid.
    for (auto& ref : queue) {
        Component* c = ref.Get();
        if (!c || c->_awoken || !c->GetGameObject()->ActiveInHierarchy()) continue;
        c->_awoken = true;
        c->Awake();
        if (c->_enabled && !c->IsDestroying() && c->GetGameObject()->ActiveInHierarchy()) CallEnable(c);
    }
    queue.clear();
    _awakeSpare = std::move(queue);
}

void Engine::CallEnable(Component* c) {
    // The flag keeps OnEnable and OnDisable strictly paired. It changes before the hook runs, so a
    // hook that switches the component or its object does not lead to a second call.
    if (c->_enabledCalled) return;
    c->_enabledCalled = true;
    c->OnEnable();
    if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        // Start is only queued here, and RunStarts calls it later in the frame loop. One that has
        // already started is not queued again when re-enabled.
        if (!b->_started && !b->_startQueued) {
            b->_startQueued = true;
            _startQueue.emplace_back(b);
        }
    }
}

void Engine::CallDisable(Component* c) {
    // A component that never got OnEnable gets no OnDisable either, so removal code can call this
    // without checking.
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    c->OnDisable();
}

void Engine::OnActiveChanged(GameObject* go, bool nowActive) {
    // Behaviours that started earlier go back on their phase lists before any hook runs;
    // ListRunning skips those that have not started.
    if (nowActive)
        for (auto& c : go->_components)
            if (c->IsBehaviour()) ListRunning(static_cast<Behaviour*>(c.get()));
    if (_buildDepth > 0 && nowActive) return;  // EndBuild wakes the template as a whole
    // Snapshot: hooks may add components. A pooled object is switched on and off many times a frame, so
    // its few components are copied onto the stack rather than into a new list each time.
    constexpr size_t ON_STACK = 8;
    // Up to 8 components fit here; a ninth sends all of them to the vector. Either way the count
    // is fixed first, so components added by a hook are not visited.
    Component* onStack[ON_STACK];
    std::vector<Component*> spilled;
    const size_t count = go->_components.size();
    Component** first = onStack;
    if (count > ON_STACK) {
        spilled.resize(count);
        first = spilled.data();
    }
    for (size_t i = 0; i < count; ++i) first[i] = go->_components[i].get();
    const std::span<Component*> comps(first, count);
    if (nowActive) {
        for (Component* c : comps) {
            if (c->IsDestroying()) continue;
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            // Awake or an earlier component's OnEnable may have switched the object off again, so
            // its state is read anew for each component.
            if (c->_enabled && go->ActiveInHierarchy()) CallEnable(c);
        }
    } else {
        for (Component* c : comps) {
            CallDisable(c);
            // Routines end when their object goes inactive. Disabling only the component does not
            // end them: OnComponentEnabledChanged leaves them running.
            if (c->IsBehaviour()) StopAllRoutines(static_cast<Behaviour*>(c));
        }
    }
}

void Engine::OnComponentEnabledChanged(Component* c) {
    if (c->_enabled && c->IsBehaviour()) ListRunning(static_cast<Behaviour*>(c));
    // A component that is not awake, or whose object is inactive, only keeps the new flag; its
    // hooks follow when the object is activated.
    if (!c->_awoken || !c->GetGameObject()->ActiveInHierarchy()) return;
    if (c->_enabled)
        CallEnable(c);
    else
        CallDisable(c);
}

void Engine::QueueDestroy(Object* o) {
    // An object marked already is either queued or goes with its parent, so destroying it twice
    // queues it once.
    if (!o || o->_destroying) return;
    if (o->_kind == Object::Kind::Transform) {  // a transform cannot go alone: take its object
        QueueDestroy(static_cast<Transform*>(o)->GetGameObject());
        return;
    }
    o->_destroying = true;
    if (o->_kind == Object::Kind::GameObject) {
        auto* go = static_cast<GameObject*>(o);
        // Children go with their parent; mark them so handles' Live() already reads null.
        std::vector<Transform*> stack(go->_transform->Children().begin(), go->_transform->Children().end());
        // Walks the whole subtree with its own stack, not by recursion, so a deep hierarchy cannot
        // exhaust the call stack. Only the top object is queued.
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->GetGameObject()->_destroying = true;
            for (auto& c : t->GetGameObject()->_components) c->_destroying = true;
            stack.insert(stack.end(), t->Children().begin(), t->Children().end());
        }
        for (auto& c : go->_components) c->_destroying = true;
    }
    _destroyQueue.push_back(o);
}

void Engine::FlushDestroyed() {
    // Handles let us skip entries whose object went with an earlier parent in this same flush. The list
    // of them is kept from flush to flush rather than grown anew twice a frame.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<Object>> queue = std::move(_flushSpare);
        queue.clear();
        // The raw pointers become handles before anything is deleted. If a child was queued first
        // and then its parent, whichever goes first leaves the other handle either valid or null.
        for (Object* o : _destroyQueue) queue.emplace_back(o);
        _destroyQueue.clear();
        for (auto& ref : queue) {
            Object* o = ref.Get();
            if (!o) continue;
            if (o->_kind == Object::Kind::GameObject) {
                RemoveNow(static_cast<GameObject*>(o));
                continue;
            }
            auto* c = static_cast<Component*>(o);
            GameObject* owner = c->GetGameObject();
            // The order matters: OnDisable, then the routines, then OnDestroy while the component
            // is still on its object, and only then off the lists and deleted. A component that
            // never woke gets no OnDestroy.
            CallDisable(c);
            if (c->IsBehaviour()) StopAllRoutines(static_cast<Behaviour*>(c));
            if (c->_awoken) c->OnDestroy();
            if (c->IsBehaviour()) Unlist(static_cast<Behaviour*>(c));
            auto& comps = owner->_components;
            // The transform keeps a direct pointer to its rectangle component. It must not outlive
            // c, so another rectangle on the object that is not being destroyed takes over, or it
            // stays null.
            if (Transform* t = owner->_transform; t->_rectComponent == c) {
                t->_rectComponent = nullptr;
                for (auto& other : comps)
                    if (other.get() != c && (other->Roles() & Component::ROLE_RECT) &&
                        !other->IsDestroying()) {
                        t->_rectComponent = other.get();
                        break;
                    }
            }
            comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }),
                        comps.end());
        }
        queue.clear();
        _flushSpare = std::move(queue);
    }
}

void Engine::RemoveNow(GameObject* root) {
    // Collect the subtree, children after parents (into a list kept from call to call; a removal nested in
    // an OnDestroy gets one of its own).
    std::vector<GameObject*> subtree = std::move(_subtreeSpare);
    subtree.clear();
    subtree.push_back(root);
    // The list grows while it is walked, one level of children after another, so parents always
    // come before their children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->_transform->Children()) subtree.push_back(c->GetGameObject());
    // Separate passes over the subtree: every OnDisable runs before the first OnDestroy, and both
    // before the listeners are told, so hooks and listeners still find the whole subtree in
    // memory.
    for (GameObject* go : subtree) {
        go->_destroying = true;
        for (auto& c : go->_components) {
            c->_destroying = true;
            CallDisable(c.get());
            if (c->IsBehaviour()) StopAllRoutines(static_cast<Behaviour*>(c.get()));
        }
    }
    for (GameObject* go : subtree)
        for (auto& c : go->_components)
            if (c->_awoken) c->OnDestroy();
    for (GameObject* go : subtree)
        for (EngineSystem* s : _removalListeners) s->OnObjectRemoved(go);
    // Effects that go are mostly their parent's oldest children, so the search for one is short.
    if (Transform* p = root->_transform->_parent) p->RemoveChild(root->_transform);
    // Unregister behaviours, then delete from the deepest object up.
    for (GameObject* go : subtree) {
        for (auto& c : go->_components) {
            if (c->IsBehaviour()) Unlist(static_cast<Behaviour*>(c.get()));
        }
    }
    // Backwards through the list means children are deleted before their parents. The slot becomes
    // a hole, so the other objects keep their indices.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        size_t slot = go->_slot;
        go->_transform->_children.clear();
        _objects[slot].reset();
        --_liveObjects;
        _listsDirty = true;
    }
    subtree.clear();
    _subtreeSpare = std::move(subtree);
}

void Engine::Unlist(Behaviour* b) {
    const size_t slot = b->_listSlot;
    // A behaviour already taken off has SIZE_MAX as its slot and stops here, so the live count is
    // lowered once.
    if (slot >= _behaviours.size() || _behaviours[slot] != b) return;
    // Must come before the slot is overwritten, since Place finds b in the sorted phase lists by
    // that slot.
    UnlistPhases(b);
    _behaviours[slot] = nullptr;
    b->_listSlot = SIZE_MAX;
    --_liveBehaviours;
    _listsDirty = true;
}

void Engine::CompactLists() {
    if (!_listsDirty) return;
    _listsDirty = false;
    // Both lists may keep their holes for a while (every walk of them skips one, and the behaviours' slots
    // stay in list order, which is all the phase lists ask of them). Closing them only once they are a good
    // share of the list moves each entry about once per that many removals instead of once a frame, and
    // what comes before the first hole is not touched, so it stays out of the cache.
    if (ManyHoles(_behaviours.size(), _liveBehaviours)) {
        size_t kept = 0;
        while (kept < _behaviours.size() && _behaviours[kept]) ++kept;
        for (size_t r = kept; r < _behaviours.size(); ++r) {
            Behaviour* b = _behaviours[r];
            if (!b) continue;
            // Entries A, hole, B, C become A, B, C with B at slot 1 and C at 2. The order does not
            // change, so the phase lists remain sorted without being touched.
            b->_listSlot = kept;
            _behaviours[kept++] = b;
        }
        _behaviours.resize(kept);
    }
    if (ManyHoles(_objects.size(), _liveObjects)) {
        size_t w = 0;
        while (w < _objects.size() && _objects[w]) ++w;
        for (size_t r = w; r < _objects.size(); ++r) {
            if (!_objects[r]) continue;
            _objects[r]->_slot = w;
            _objects[w++] = std::move(_objects[r]);
        }
        _objects.resize(w);
    }
    // Stopped and finished routines stay in the vector, marked dead, until this point, so the
    // indices RunRoutines uses do not shift under it.
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(), [](auto& r) { return r.dead; }),
                    _routines.end());
}

void Engine::MoveToScene(GameObject* root, Scene* scene) {
    if (Transform* p = root->_transform->Parent()) {
        (void)p;  // only roots move between scenes; children follow their root
        return;
    }
    root->SetSceneRecursive(scene);
}

void Engine::RemoveSceneObjects(Scene* scene) {
    // Roots are gathered first, since RemoveNow runs hooks that may add objects and move the list.
    // A null scene matches the objects that have none.
    std::vector<GameObject*> roots;
    for (auto& go : _objects)
        if (go && go->GetScene() == scene && !go->_transform->Parent()) roots.push_back(go.get());
    for (GameObject* r : roots) {
        if (!r->_destroying) {
            r->_destroying = true;
        }
        RemoveNow(r);
    }
}

// ---------------------------------------------------------------- routines

uint64_t Engine::StartRoutine(Behaviour* owner, Routine routine) {
    // Returns 0, which is no routine's id here, when the owner is missing, inactive or being
    // destroyed. These checks come before Release, so a refused routine is still held by its
    // Routine.
    if (!owner || !owner->GetGameObject()->ActiveInHierarchy() || owner->IsDestroying()) return 0;
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineEntry e;
    e.id = _nextRoutineId++;
    e.owner = owner;
    e.handle = h;
    _routines.push_back(std::move(e));
    // Read before the first resume, which can grow the vector. A routine that finishes without
    // waiting still returns its id, and stopping it later does nothing.
    uint64_t id = _routines.back().id;
    ResumeEntry(_routines.size() - 1);
    return id;
}

void Engine::ResumeEntry(size_t index) {
    uint64_t id = _routines[index].id;
    Routine::Handle h = _routines[index].handle;
    // Kept as a stack because a routine can start another while it runs. StopRoutine looks here to
    // avoid destroying a coroutine that is still executing.
    _runningRoutines.push_back(id);
    h.resume();  // may start or stop routines, growing the vector
    _runningRoutines.pop_back();
    // Find the entry again: the vector may have moved.
    auto it = std::find_if(_routines.begin(), _routines.end(), [id](auto& r) { return r.id == id; });
    if (it == _routines.end()) return;
    RoutineEntry& e = *it;
    // Either it ran to its end or it was stopped while running. Now that it is suspended its frame
    // can be destroyed, and the empty handle prevents a second destroy.
    if (e.dead || h.done()) {
        if (e.handle) e.handle.destroy();
        e.handle = {};
        e.dead = true;
        _listsDirty = true;
        return;
    }
    WaitRequest& w = h.promise().wait;
    // Waits are turned into a due time here: 0.5 seconds asked for at 2.0 resumes at 2.5. The
    // frame number keeps the routine from being resumed again by the regular pass of this same
    // frame.
    e.suspendFrame = _frameCount;
    if (w.kind == WaitKind::Seconds)
        e.resumeAt = TimeD() + w.seconds;
    else if (w.kind == WaitKind::SecondsRealtime)
        e.resumeAt = _unscaledTime + w.seconds;
}

void Engine::RunRoutines(bool endOfFrame) {
    // The count is taken up front, so routines started during the pass are not visited in it;
    // StartRoutine has already run them to their first wait.
    size_t n = _routines.size();
    for (size_t i = 0; i < n && i < _routines.size(); ++i) {
        RoutineEntry& e = _routines[i];
        if (e.dead || !e.handle) continue;
        const WaitRequest& w = e.handle.promise().wait;
        bool due = false;
        if (endOfFrame) {
            // There is no frame check here, so a routine that begins waiting during Update resumes
            // at the end of that same frame.
            due = w.kind == WaitKind::EndOfFrame;
        } else if (e.suspendFrame < _frameCount) {
            switch (w.kind) {
                case WaitKind::Seconds:
                    due = _time + 1e-6 >= e.resumeAt;
                    break;
                case WaitKind::SecondsRealtime:
                    due = _unscaledTime + 1e-6 >= e.resumeAt;
                    break;
                case WaitKind::NextFrame:
                case WaitKind::None:
                    due = true;
                    break;
                case WaitKind::Until:
                    // A wait without a predicate counts as met. Otherwise the predicate is asked
                    // once per frame, starting the frame after the wait began.
                    due = !w.predicate || w.predicate();
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (due) ResumeEntry(i);
    }
}

bool Engine::IsRunningRoutine(uint64_t id) const {
    return std::find(_runningRoutines.begin(), _runningRoutines.end(), id) != _runningRoutines.end();
}

void Engine::StopRoutine(Behaviour* owner, uint64_t id) {
    for (auto& e : _routines) {
        // The owner must match as well as the id, so a behaviour cannot stop another's routine.
        if (e.id != id || e.owner != owner || e.dead) continue;
        e.dead = true;
        _listsDirty = true;
        // A routine on the stack (itself, or one that started the routine stopping it) is destroyed by its
        // ResumeEntry when it suspends.
        if (!IsRunningRoutine(id) && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void Engine::StopAllRoutines(Behaviour* owner) {
    for (auto& e : _routines) {
        if (e.owner != owner || e.dead) continue;
        e.dead = true;
        _listsDirty = true;
        // Same rule as in StopRoutine: one that is on the stack is only marked, and ResumeEntry
        // destroys it.
        if (!IsRunningRoutine(e.id) && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

size_t Engine::RoutineCount() const {
    size_t n = 0;
    for (auto& e : _routines)
        if (!e.dead) ++n;
    return n;
}

// ---------------------------------------------------------------- templates

const Prefab* Engine::RegisterPrefab(const std::string& path, const std::string& name,
                                     std::function<void(GameObject&)> build) {
    auto p = std::make_unique<Prefab>();
    p->path = path;
    p->name = name;
    p->build = std::move(build);
    const Prefab* raw = p.get();
    // Paths are compared in lower case. Registering a path again frees the earlier template, so
    // pointers to it must not be used afterwards.
    _prefabs[LowerPath(path)] = std::move(p);
    return raw;
}

const Prefab* Engine::LoadPrefab(const std::string& path) const {
    auto it = _prefabs.find(LowerPath(path));
    if (it == _prefabs.end()) {
        Log::Once("prefab:" + path, "missing template " + path);
        return nullptr;
    }
    return it->second.get();
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    Engine& e = Engine::Current();
    // Opened before the object exists and closed on an exception too. If the depth stayed above 0,
    // components added later would wait in the queue and never wake.
    e.BeginBuild();
    GameObject* go = e.NewGameObject(prefab->name, parent);
    try {
        if (prefab->build) prefab->build(*go);
    } catch (...) {
        e.EndBuild();
        throw;
    }
    e.EndBuild();
    return go;
}

// ---------------------------------------------------------------- application events

void Engine::SendApplicationPause(bool paused) {
    // Behaviours a hook adds are past this count and miss the event; removed ones are null and are
    // skipped.
    size_t n = _behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->IsActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void Engine::SendApplicationQuit() {
    size_t n = _behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->IsActiveAndEnabled()) b->OnApplicationQuit();
    }
}

uint64_t Engine::StateHash() const {
    StateHasher h;
    h.Add(static_cast<int64_t>(_frameCount));
    h.Add(_time);
    h.Add(_fixedTime);
    _rng.HashState(h);
    // Holes are skipped and list order is hashed, so compacting the list does not change the
    // result.
    for (auto& go : _objects) {
        if (!go) continue;
        h.Add(std::string_view(go->Name()));
        h.Add(go->ActiveSelf());
        h.Add(static_cast<int32_t>(go->Layer()));
        for (auto& c : go->Components()) {
            h.Add(c->Enabled());
            c->HashState(h);
        }
    }
    for (auto& s : _systems) s->HashState(h);
    return h.Value();
}

// ---------------------------------------------------------------- scenes

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    _builders[name] = std::move(builder);
}

void SceneManager::LoadScene(const std::string& name) { Replace(name); }

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->sceneName = name;
    op->requestFrame = Engine::Current().FrameCount();
    // Only one load can wait: a second request made before activation replaces the first, which is
    // then never activated.
    _pending = op;
    return op;
}

void SceneManager::ActivatePending(long frame) {
    // A load asked for during frame 10 is passed over at the end of that frame and activated at
    // the end of frame 11.
    if (!_pending || _pending->requestFrame >= frame) return;
    // Taken out of _pending first, so a load requested by the scene's own builder is kept for a
    // later frame.
    auto op = std::move(_pending);
    Replace(op->sceneName);
    op->isDone = true;
}

void SceneManager::Replace(const std::string& name) {
    Engine& e = Engine::Current();
    // Looked up before anything is torn down: an unknown name leaves the current scene as it is.
    auto it = _builders.find(name);
    if (it == _builders.end()) {
        Log::Info("unknown scene " + name);
        return;
    }
    std::unique_ptr<Scene> old = std::move(_active);
    // The new scene is active before the old objects go, so roots that an OnDestroy creates belong
    // to the new one and are not removed. The old scene itself lives until this returns, after its
    // objects are gone.
    _active = std::make_unique<Scene>(name);
    e.RemoveSceneObjects(old.get());
    e.BeginBuild();
    try {
        it->second();
    } catch (...) {
        e.EndBuild();
        throw;
    }
    e.EndBuild();
}

// ---------------------------------------------------------------- statics

float Time::time() { return static_cast<float>(Engine::Current().TimeD()); }
// Like the other accessors here, this reads the current engine, and Engine::Current throws when
// there is none.
float Time::deltaTime() { return Engine::Current().DeltaTime(); }
float Time::fixedDeltaTime() { return Engine::Current().FixedDeltaTime(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().UnscaledTime()); }
float Time::unscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
float Time::timeScale() { return Engine::Current().TimeScale(); }
void Time::setTimeScale(float s) { Engine::Current().SetTimeScale(s); }
long Time::frameCount() { return Engine::Current().FrameCount(); }
bool Time::inFixedStep() { return Engine::Current().InFixedStep(); }

bool Input::PointerHeld() { return Engine::Current().CurrentInput().pointerHeld; }
bool Input::PointerDown() { return Engine::Current().PointerDownThisFrame(); }
bool Input::PointerUp() { return Engine::Current().PointerUpThisFrame(); }
Vec2 Input::PointerPosition() { return Engine::Current().CurrentInput().pointerPosition; }
bool Input::KeyDown(Key key) { return Engine::Current().CurrentInput().keysDown[static_cast<int>(key)]; }
float Input::MoveAxis() { return Engine::Current().CurrentInput().moveAxis; }
bool Input::FireHeld() { return Engine::Current().CurrentInput().fireHeld; }
bool Input::PointerOverUI() { return Engine::Current().PointerOverUI(); }

int Screen::width() { return Engine::Current().ScreenWidth(); }
int Screen::height() { return Engine::Current().ScreenHeight(); }
void Screen::SetNeverSleep(bool never) { Engine::Current().neverSleep = never; }
bool Screen::NeverSleep() { return Engine::Current().neverSleep; }
void Application::SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
int Application::TargetFrameRate() { return Engine::Current().targetFrameRate; }
// Only raises a flag; Frame does not read it, so the frame in progress runs to its end.
void Application::Quit() { Engine::Current().quitRequested = true; }

}  // namespace qv
