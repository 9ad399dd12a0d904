#pragma once
// Memory for tweens and their callback blocks. A busy scene makes and drops a few dozen tweens each
// frame; taking their blocks from free lists of a few sizes instead of the general heap makes that
// cheap, and keeps the living tweens close together so the per-frame walk touches fewer cache lines.
//
// Blocks are cache-line aligned and sized in whole lines, so a tween's hot fields share as few lines
// as they can. Main thread only, like the rest of the tween system. Under the address sanitizer the
// general heap is used, so it still sees every use after free.
#include "engine/core/Sanitizers.h"

#include <cstddef>
#include <new>

#define QV_TWEEN_POOL (!QV_ADDRESS_SANITIZER)

namespace qv::detail {

struct TweenPool {
    static constexpr std::size_t LINE = 64;
    static constexpr std::size_t CLASSES = 8;  // blocks of 1 to 8 lines; larger ones from the heap
    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* free[CLASSES];
    void* chunks;  // every chunk, linked through its first line (so leak checkers see them reachable)

    static constexpr std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / LINE; }
    /// Takes a new chunk from the heap and threads it onto the free list of `cls`.
    void Refill(std::size_t cls);
};
// Constant-initialised and never destroyed: a tween freed during static destruction still works.
extern constinit TweenPool g_tweenPool;

/// The heap, for blocks too large for the pool (and for everything when the pool is off).
void* TweenHeapAllocate(std::size_t size);
void TweenHeapDeallocate(void* block) noexcept;

/// A block of at least `size` bytes, aligned to a cache line.
inline void* TweenAllocate(std::size_t size) {
    const std::size_t cls = TweenPool::ClassOf(size);
    if (!QV_TWEEN_POOL || cls >= TweenPool::CLASSES) return TweenHeapAllocate(size);
    TweenPool::FreeBlock*& head = g_tweenPool.free[cls];
    if (!head) g_tweenPool.Refill(cls);
    TweenPool::FreeBlock* block = head;
    head = block->next;
    return block;
}

/// Gives back a block from TweenAllocate with the same size.
inline void TweenDeallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t cls = TweenPool::ClassOf(size);
    if (!QV_TWEEN_POOL || cls >= TweenPool::CLASSES) return TweenHeapDeallocate(block);
    auto* b = static_cast<TweenPool::FreeBlock*>(block);
    b->next = g_tweenPool.free[cls];
    g_tweenPool.free[cls] = b;
}

/// Base that routes new and delete of a class (and of every class derived from it) to the pool.
/// The size delete is given is the one of the object's own type, through its virtual destructor.
struct TweenPooled {
    static void* operator new(std::size_t size) { return TweenAllocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { TweenDeallocate(block, size); }
};

/// Allocator for the containers inside tweens (a sequence's timeline).
template <class T>
struct TweenPoolAllocator {
    using value_type = T;
    TweenPoolAllocator() = default;
    template <class U>
    TweenPoolAllocator(const TweenPoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TweenAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { TweenDeallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TweenPoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace qv::detail
