#pragma once
// Components attach behaviour and data to game objects; Behaviour adds the per-frame hooks.
#include "engine/core/Object.h"

#include <cstdint>
#include <type_traits>

namespace qv {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Engine;

/// A part of a game object. Owned by its GameObject; reach others through Ref<T>.
/// Lifecycle hooks run on the main thread in the order Awake, OnEnable, (Start), ..., OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* GetGameObject() const { return _gameObject; }
    /// Kept in the component itself: asked for all the time, and the object's memory need not be touched.
    Transform* GetTransform() const { return _transform; }

    /// A disabled component keeps its state but gets no OnEnable/Update until enabled again.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    /// Called once, when the object is first active in the hierarchy (after the whole template is built).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Called once just before the component is deleted (end of frame after Destroy, or scene unload).
    virtual void OnDestroy() {}
    /// Adds what defines this component's state to the run's state hash (determinism checks).
    virtual void HashState(class StateHasher&) const {}

    /// Bits that let a layer find its own kinds of component on an object without a cast per component
    /// (see GameObject::Roles); 0 for most components. Constant for the component's life.
    virtual uint8_t Roles() const { return 0; }
    /// The UI's kinds: a layout rectangle (kept in Transform::RectComponent), something drawn, a group
    /// opacity, a clipping mask.
    static constexpr uint8_t ROLE_RECT = 1, ROLE_GRAPHIC = 2, ROLE_GROUP = 4, ROLE_MASK = 8;
    /// The physics' kind: a rigidbody or a collider.
    static constexpr uint8_t ROLE_PHYSICS = 16;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    /// Its object's layer changed (GameObject::SetLayer).
    virtual void OnLayerChanged() {}
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;  // its object's, which never changes
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable has run and OnDisable not yet
    virtual bool IsBehaviour() const { return false; }
};

/// A component with per-frame, fixed-step, physics and application hooks.
class Behaviour : public Component {
public:
    /// Before the first Update/FixedUpdate it takes part in.
    virtual void Start() {}
    /// Once per fixed physics step (0.02 s), before the physics step.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

    /// Starts a timed routine owned by this behaviour; it runs at once up to its first wait.
    uint64_t StartRoutine(class Routine routine);
    /// Stops one routine; an unknown or finished id is ignored.
    void StopRoutine(uint64_t id);
    /// Stops every routine of this behaviour (not those of other objects).
    void StopAllRoutines();

    bool Started() const { return _started; }

    /// Which per-frame hooks a behaviour's type has (set when it is added with AddComponent; all of them
    /// otherwise): the frame only visits behaviours whose type has the hook of the phase.
    static constexpr uint8_t HOOK_FIXED_UPDATE = 1, HOOK_UPDATE = 2, HOOK_LATE_UPDATE = 4, ALL_HOOKS = 7;
    template <class T>
    static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        // &T::Update names Behaviour's own when no class between Behaviour and T declares it.
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            hooks |= HOOK_FIXED_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) hooks |= HOOK_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            hooks |= HOOK_LATE_UPDATE;
        return hooks;
    }

private:
    friend class Engine;
    friend class GameObject;
    bool _started = false;
    bool _startQueued = false;
    size_t _listSlot = SIZE_MAX;  // index in the engine's behaviour list, so removing one needs no search
    uint8_t _hooks = ALL_HOOKS;
    uint8_t _listedHooks = 0;  // the phase lists it is on (see Engine::PhaseList)
    bool IsBehaviour() const override { return true; }
};

}  // namespace qv
