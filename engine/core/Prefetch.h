#pragma once
// Walks over many scattered objects (the bodies of a physics sync, the flakes of a layout pass) wait for
// each object's memory in turn. Asking for the objects a few places ahead lets those waits overlap.
#include <cstddef>
#include <cstdint>

namespace qv {

/// Starts loading the cache lines that hold bytes [from, to) of the object at p; a hint that never faults
/// and changes nothing the program computes. A null p asks for nothing.
inline void PrefetchBytes(const void* p, std::size_t from, std::size_t to) {
    if (!p) return;
    constexpr std::uintptr_t LINE = 64;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + from) & ~(LINE - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(p) + to;
    for (std::uintptr_t a = begin; a < end; a += LINE) __builtin_prefetch(reinterpret_cast<const void*>(a));
}

/// The whole of an object of type T at p.
template <class T>
void PrefetchObject(const T* p) {
    PrefetchBytes(p, 0, sizeof(T));
}

}  // namespace qv
