#pragma once
// A weak pointer for holders that read it often: the watched object tells each of its watchers when it
// is destroyed, so reading needs no visit to a shared block (Ref's alive block is a cache miss of its
// own when read once a frame from a cold holder). It costs three words in the holder and a list walk in
// the object's destructor, so Ref stays the handle for everything else.
#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace qv {

/// Weak pointer to an Object that reads null from the moment the object's destructor runs. Copies
/// watch the same object; the watch leaves the object's list when it is destroyed or pointed
/// elsewhere. Single-threaded by design, like Ref.
template <class T>
class Watch {
    static_assert(std::is_base_of_v<Object, T>, "only Objects tell their watchers they are gone");

public:
    Watch() = default;
    Watch(std::nullptr_t) {}
    Watch(T* obj) { _link.Attach(obj); }
    Watch(const Watch& o) { _link.Attach(o._link.object); }
    Watch(Watch&& o) noexcept { _link.TakePlaceOf(o._link); }
    Watch& operator=(const Watch& o) {
        if (this != &o) _link.Attach(o._link.object);
        return *this;
    }
    Watch& operator=(Watch&& o) noexcept {
        if (this != &o) {
            _link.Detach();
            _link.TakePlaceOf(o._link);
        }
        return *this;
    }
    Watch& operator=(T* obj) {
        if (obj != Get()) _link.Attach(obj);
        return *this;
    }
    ~Watch() { _link.Detach(); }

    /// The object, or null once its destructor has begun.
    T* Get() const { return static_cast<T*>(_link.object); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return _link.object != nullptr; }

private:
    detail::WatchLink _link;
};

}  // namespace qv
