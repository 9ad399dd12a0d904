#pragma once
// Base of everything that lives in a scene, and the weak handles that point at it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace qv {

class Object;

namespace detail {
/// Shared by an object and every handle to it; reads null once the object is gone.
/// Single-threaded by design: the whole game runs on the main thread.
struct AliveBlock {
    Object* object = nullptr;
    uint32_t handles = 0;  // handles plus one for the object while it lives

    // Every object and component gets one, and a blood drop lives a fifth of a second: freed blocks are
    // kept for the next ones instead of going back to the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;
};

/// One watcher of an object (see Watch.h), kept in a list the object owns: the object's destructor
/// nulls `object` in each watcher, so reading a watch is one load from the watcher's own memory.
/// Single-threaded by design, like the alive block.
struct WatchLink {
    Object* object = nullptr;
    WatchLink* next = nullptr;
    WatchLink** prevNext = nullptr;  // what points here: the object's head or the previous link's next

    /// Leaves any object it watched and, when `obj` is not null, joins the front of obj's list.
    inline void Attach(Object* obj);
    inline void Detach();
    /// Takes the place of `other` in its object's list; `other` ends unlinked. This one must be unlinked.
    inline void TakePlaceOf(WatchLink& other);
};
}  // namespace detail

/// Anything with a name and a lifetime that handles can watch: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// Unique for the life of the process; never reused.
    uint64_t InstanceId() const { return _id; }
    /// True from the moment Destroy was asked for until the object is removed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    detail::AliveBlock* AliveBlockPtr() const { return _alive; }
    /// True while some tween (live or not yet freed) names this object as its target.
    bool IsTweenTarget() const { return _tweensTargeting != 0; }

protected:
    /// What the object is, so a destroy needs no cast to tell: set by GameObject for itself and its
    /// Transform.
    enum class Kind : uint8_t { Component, Transform, GameObject };
    std::string _name;
    bool _destroying = false;
    Kind _kind = Kind::Component;
    friend class Engine;
    friend class GameObject;

private:
    friend class Tweener;             // keeps _tweensTargeting
    friend struct detail::WatchLink;  // keeps _watchers
    // Lets killing the tweens of an object that has none (every pooled bullet) skip the scan.
    uint32_t _tweensTargeting = 0;
    uint64_t _id;
    detail::AliveBlock* _alive;
    detail::WatchLink* _watchers = nullptr;  // nulled, each of them, by the destructor
};

void detail::WatchLink::Attach(Object* obj) {
    Detach();
    if (!obj) return;
    object = obj;
    next = obj->_watchers;
    if (next) next->prevNext = &next;
    prevNext = &obj->_watchers;
    obj->_watchers = this;
}

void detail::WatchLink::Detach() {
    if (!object) return;
    *prevNext = next;
    if (next) next->prevNext = prevNext;
    object = nullptr;
    next = nullptr;
    prevNext = nullptr;
}

void detail::WatchLink::TakePlaceOf(WatchLink& other) {
    if (!other.object) return;
    object = other.object;
    next = other.next;
    prevNext = other.prevNext;
    *prevNext = this;
    if (next) next->prevNext = &next;
    other.object = nullptr;
    other.next = nullptr;
    other.prevNext = nullptr;
}

/// Weak, checked handle to an Object. Reads null once the object has been destroyed,
/// so "if it still exists" is a handle check. Cheap to copy; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Reset(obj); }
    Ref(const Ref& o) : _block(o._block), _ptr(o._ptr) {
        if (_block) ++_block->handles;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }
    Ref(Ref&& o) noexcept : _block(o._block), _ptr(o._ptr) {
        o._block = nullptr;
        o._ptr = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Release();
            _block = o._block;
            _ptr = o._ptr;
            if (_block) ++_block->handles;
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            _block = o._block;
            _ptr = o._ptr;
            o._block = nullptr;
            o._ptr = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* obj) {
        Reset(obj);
        return *this;
    }
    ~Ref() { Release(); }

    /// The object, or null once it is gone.
    T* Get() const { return (_block && _block->object) ? _ptr : nullptr; }
    /// The object while it exists and no Destroy is pending for it.
    T* Live() const {
        T* p = Get();
        return (p && !p->IsDestroying()) ? p : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    void Reset(T* obj) {
        Release();
        if (obj) {
            _block = static_cast<const Object*>(obj)->AliveBlockPtr();
            _ptr = obj;
            ++_block->handles;
        }
    }
    void Release() {
        if (_block && --_block->handles == 0) delete _block;
        _block = nullptr;
        _ptr = nullptr;
    }
    detail::AliveBlock* _block = nullptr;
    T* _ptr = nullptr;
};

}  // namespace qv
