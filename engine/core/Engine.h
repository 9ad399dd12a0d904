#pragma once
// The engine context: clock, random source, objects, routines, scenes, templates and the frame loop.
// One Engine is current at a time; the static accessors (Time, Random, Input, Screen) read it.
// A test makes one, drives it and throws it away: nothing survives into the next test.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace qv {

/// A module's hook into the frame (physics, tweens, rendering, audio …). Phases run in DESIGN order.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// At the start of the frame, with its input applied, before any behaviour runs (UI pointer routing).
    virtual void BeginFrame(float /*dt*/) {}
    /// After every behaviour's FixedUpdate, once per fixed step.
    virtual void FixedStep(float /*dt*/) {}
    /// After the routines of the frame have resumed (tweens advance here).
    virtual void Update(float /*dt*/) {}
    /// After every behaviour's LateUpdate.
    virtual void LateUpdate(float /*dt*/) {}
    /// Draws the frame.
    virtual void Render() {}
    /// After end-of-frame routines, before destroyed objects are removed.
    virtual void EndOfFrame() {}
    /// Adds the system's own state to the run's state hash.
    virtual void HashState(StateHasher&) const {}
    /// Called when an object is about to be deleted (its components still exist). Only systems whose type
    /// overrides it are called (see Engine::AddSystem).
    virtual void OnObjectRemoved(GameObject*) {}
};

namespace detail {
/// True when T (or a class between it and EngineSystem) overrides OnObjectRemoved.
template <class T>
constexpr bool HearsRemovals() {
    return !std::is_same_v<decltype(&T::OnObjectRemoved), void (EngineSystem::*)(GameObject*)>;
}
/// A process-wide number for each system type, handed out on first use.
size_t NextSystemSlot();
template <class T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace detail

struct EngineConfig {
    uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
    /// Longest frame the clock accepts; a longer stall is clamped so fixed steps cannot spiral.
    float maximumDeltaTime = 0.25f;
    int screenWidth = 720, screenHeight = 1280;
    std::string assetRoot;  // empty: the build's asset folder
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; only valid while one exists.
    static Engine& Current();
    static Engine* CurrentOrNull();

    /// Runs one frame of dt seconds (before clamping and time scale), in the engine's phase order. While
    /// paused only the render phase runs: no clock, physics, behaviour, routine or tween moves.
    void Frame(float dt);
    /// Freezes (true) or resumes (false) the whole frame; the next Frame after a resume carries on as if
    /// the paused frames never happened.
    void SetPaused(bool paused) { _paused = paused; }
    bool Paused() const { return _paused; }
    /// The input to use for the next frame.
    void SetInput(const InputFrame& input);

    // ---- systems
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        const size_t slot = detail::SystemSlot<T>();
        if (_systemsBySlot.size() <= slot) _systemsBySlot.resize(slot + 1, nullptr);
        _systemsBySlot[slot] = raw;
        // Every removed object is offered to the systems that listen, not to all of them. A system added
        // as a base of its real type may override the hook out of sight: it is asked too.
        if (detail::HearsRemovals<T>() || typeid(*raw) != typeid(T)) _removalListeners.push_back(raw);
        _systems.push_back(std::move(system));
        return raw;
    }
    /// The system added as exactly T, or null. Asked tens of thousands of times a frame (every tween and
    /// sprite finds its system), so it is an index, not a search by type name.
    template <class T>
    T* GetSystem() const {
        const size_t slot = detail::SystemSlot<T>();
        return slot < _systemsBySlot.size() ? static_cast<T*>(_systemsBySlot[slot]) : nullptr;
    }

    // ---- objects
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : _objects) {
            if (!go || go->IsDestroying()) continue;
            if (!includeInactive && !go->ActiveInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : _objects) {
            if (!go || go->IsDestroying()) continue;
            if (!includeInactive && !go->ActiveInHierarchy()) continue;
            go->GetComponents<T>(out);
        }
        return out;
    }
    /// Live objects (not yet removed), all scenes.
    size_t ObjectCount() const { return _liveObjects; }
    size_t BehaviourCount() const { return _liveBehaviours; }
    size_t RoutineCount() const;

    // ---- scenes and templates
    SceneManager& Scenes() { return _scenes; }
    /// Registers a template under a resource path (looked up without regard to case).
    const Prefab* RegisterPrefab(const std::string& path, const std::string& name,
                                 std::function<void(GameObject&)> build);
    /// The template at a resource path, or null.
    const Prefab* LoadPrefab(const std::string& path) const;
    const std::string& AssetRoot() const { return _config.assetRoot; }

    // ---- clock and random
    RandomSource& Rng() { return _rng; }
    double TimeD() const { return _inFixed ? _fixedTime : _time; }
    double FrameTime() const { return _time; }
    double FixedTime() const { return _fixedTime; }
    float DeltaTime() const { return _inFixed ? _config.fixedDeltaTime * 1.0f : _deltaTime; }
    float FixedDeltaTime() const { return _config.fixedDeltaTime; }
    double UnscaledTime() const { return _unscaledTime; }
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    long FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixed; }
    /// Fixed steps run by the last frame.
    int FixedStepsLastFrame() const { return _fixedStepsLastFrame; }

    // ---- input, screen, app requests
    const InputFrame& CurrentInput() const { return _input; }
    bool PointerDownThisFrame() const { return _input.pointerHeld && !_prevHeld; }
    bool PointerUpThisFrame() const { return !_input.pointerHeld && _prevHeld; }
    void SetPointerOverUI(bool over) { _pointerOverUI = over; }
    bool PointerOverUI() const { return _pointerOverUI; }
    int ScreenWidth() const { return _screenW; }
    int ScreenHeight() const { return _screenH; }
    void SetScreenSize(int w, int h);
    /// Holds the screen to one aspect (width / height; 0 lets it follow the window again): the platform
    /// and the renderer fit a viewport of that shape into the window, bars around it, so a game can keep
    /// its world's shape while the window changes. Takes effect at the next input frame.
    void LockAspect(float aspect) { _lockedAspect = aspect > 0 ? aspect : 0; }
    float LockedAspect() const { return _lockedAspect; }
    int targetFrameRate = -1;
    bool neverSleep = false;
    bool quitRequested = false;

    /// Tells every active behaviour the app goes to the background (true) or comes back (false).
    void SendApplicationPause(bool paused);
    /// Tells every active behaviour the app quits.
    void SendApplicationQuit();

    /// Hash of everything that defines the run: clock, random source, every live object and component,
    /// and each system's own state.
    uint64_t StateHash() const;

    // ---- used by GameObject, Component and Routine plumbing
    GameObject* NewGameObject(std::string name, Transform* parent);
    void RegisterComponent(Component* c);
    void QueueDestroy(Object* o);
    void OnActiveChanged(GameObject* go, bool nowActive);
    void OnComponentEnabledChanged(Component* c);
    uint64_t StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(Behaviour* owner, uint64_t id);
    void StopAllRoutines(Behaviour* owner);
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();
    void MoveToScene(GameObject* root, Scene* scene);
    /// Deletes a scene's objects at once (scene replacement).
    void RemoveSceneObjects(Scene* scene);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }

private:
    struct RoutineEntry {
        uint64_t id = 0;
        Behaviour* owner = nullptr;
        Routine::Handle handle{};
        double resumeAt = 0;
        long suspendFrame = 0;
        bool dead = false;
    };
    void RunStarts();
    void RunRoutines(bool endOfFrame);
    void ResumeEntry(size_t index);
    bool IsRunningRoutine(uint64_t id) const;
    void FlushDestroyed();
    void RemoveNow(GameObject* go);
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void CompactLists();
    /// The object and behaviour lists are closed up once they have at least HOLES_MIN holes and the holes are
    /// one in HOLES_SHARE slots.
    static constexpr size_t HOLES_MIN = 32, HOLES_SHARE = 4;
    static bool ManyHoles(size_t slots, size_t live) {
        const size_t holes = slots - live;
        return holes >= HOLES_MIN && holes * HOLES_SHARE >= slots;
    }
    /// Takes a behaviour off the update list (its slot is emptied until the next compaction).
    void Unlist(Behaviour* b);

    /// The behaviours that may take part in one per-frame phase: those whose type has the hook and that were
    /// running when last seen, in behaviour-list order. The frame walks these instead of every behaviour, so
    /// idle UI and pooled objects cost nothing per phase and their memory stays out of the cache. A listed
    /// behaviour is still checked when visited, exactly as a walk over all would; one that no longer runs
    /// leaves the list then, and comes back when it is started, enabled or activated again.
    struct PhaseList {
        std::vector<Behaviour*> items;
        size_t cursor = 0;  // during a walk: the one being visited
        bool walking = false;
        /// Where b is or would go (the items are in behaviour-list order).
        std::vector<Behaviour*>::iterator Place(const Behaviour* b);
    };
    enum Phase { PHASE_FIXED_UPDATE, PHASE_UPDATE, PHASE_LATE_UPDATE, PHASE_COUNT };
    /// b may run now: puts it on the lists of its hooks it is not on yet.
    void ListRunning(Behaviour* b);
    void UnlistPhases(Behaviour* b);
    /// Calls call(b) for every listed behaviour that runs, in order; one added to the engine since the walk
    /// began was not part of the frame when it started, and is left for the next.
    template <class Call>
    void WalkPhase(Phase phase, Call call);

    EngineConfig _config;
    Engine* _previous = nullptr;
    RandomSource _rng;
    SceneManager _scenes;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    std::vector<EngineSystem*> _systemsBySlot;     // by detail::SystemSlot<T>()
    std::vector<EngineSystem*> _removalListeners;  // those that override OnObjectRemoved, in order added
    std::map<std::string, std::unique_ptr<Prefab>> _prefabs;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Behaviour*> _behaviours;
    PhaseList _phaseLists[PHASE_COUNT];
    std::vector<Ref<Behaviour>> _startQueue;
    std::vector<Ref<Component>> _awakeQueue;
    std::vector<Object*> _destroyQueue;
    // Emptied lists kept for the next flush, removal and template build (no list grown anew each time).
    std::vector<Ref<Object>> _flushSpare;
    std::vector<GameObject*> _subtreeSpare;
    std::vector<Ref<Component>> _awakeSpare;
    std::vector<Ref<Behaviour>> _startSpare;
    std::vector<RoutineEntry> _routines;
    uint64_t _nextRoutineId = 1;
    // Routines on the stack right now, innermost last: one may start another that runs at once.
    std::vector<uint64_t> _runningRoutines;
    size_t _liveObjects = 0, _liveBehaviours = 0;
    bool _listsDirty = false;
    int _buildDepth = 0;

    double _time = 0, _fixedTime = 0, _unscaledTime = 0;
    float _deltaTime = 0, _unscaledDelta = 0, _timeScale = 1;
    long _frameCount = 0;
    bool _inFixed = false;
    bool _paused = false;
    int _fixedStepsLastFrame = 0;

    InputFrame _input;
    bool _prevHeld = false;
    bool _pointerOverUI = false;
    int _screenW = 720, _screenH = 1280;
    float _lockedAspect = 0;
};

}  // namespace qv
