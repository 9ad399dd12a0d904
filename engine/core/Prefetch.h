#pragma once
// Walks over many scattered objects (the bodies of a physics sync, the flakes of a layout pass) wait for
// each object's memory in turn. Asking for the objects a few places ahead lets those waits overlap.
#include <cstddef>

namespace qv {

namespace detail {
// One line. On x86-64 an instruction the optimiser keeps: GCC 12 drops __builtin_prefetch in some loops
// (the physics sync's, for one) as if it did nothing. Elsewhere (the browser build) the builtin, or nothing.
inline void PrefetchLine(const char* p) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p);
#endif
}
}  // namespace detail

/// Starts loading the cache lines that hold bytes [From, To) of the object at p: a hint that never faults
/// and changes nothing the program computes. A null p asks for nothing. The lines are asked for one by one,
/// with a count known when compiling.
template <std::size_t From, std::size_t To>
inline void PrefetchBytes(const void* p) {
    static_assert(From < To);
    if (!p) return;
    constexpr std::size_t LINE = 64;
    const char* c = static_cast<const char*>(p) + From;
    detail::PrefetchLine(c);
    if constexpr (To - From > LINE) detail::PrefetchLine(c + LINE);
    if constexpr (To - From > 2 * LINE) detail::PrefetchLine(c + 2 * LINE);
    if constexpr (To - From > 3 * LINE) detail::PrefetchLine(c + 3 * LINE);
    // The last byte's line, which the steps above miss when From does not start a line.
    detail::PrefetchLine(c + (To - From - 1));
    static_assert(To - From <= 4 * LINE, "ask for at most four lines at once");
}

/// The whole of an object of type T at p.
template <class T>
void PrefetchObject(const T* p) {
    PrefetchBytes<0, sizeof(T)>(p);
}

}  // namespace qv
