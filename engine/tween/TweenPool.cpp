#include "engine/tween/TweenPool.h"

namespace qv::detail {
namespace {
constexpr std::size_t CHUNK = 16 * 1024;
constexpr std::align_val_t ALIGN{TweenPool::LINE};
}  // namespace

constinit TweenPool g_tweenPool{};

void TweenPool::Refill(std::size_t cls) {
    const std::size_t size = (cls + 1) * LINE;
    // Chunks are never handed back: the pool only grows to the most tweens alive at once.
    auto* chunk = static_cast<unsigned char*>(::operator new(CHUNK, ALIGN));
    *reinterpret_cast<void**>(chunk) = chunks;
    chunks = chunk;
    unsigned char* first = chunk + LINE;
    // Thread it front to back, so blocks handed out one after another lie in address order.
    FreeBlock* head = free[cls];
    for (std::size_t offset = ((CHUNK - LINE) / size) * size; offset >= size; offset -= size) {
        auto* block = reinterpret_cast<FreeBlock*>(first + offset - size);
        block->next = head;
        head = block;
    }
    free[cls] = head;
}

void* TweenHeapAllocate(std::size_t size) { return ::operator new(size, ALIGN); }
void TweenHeapDeallocate(void* block) noexcept { ::operator delete(block, ALIGN); }

}  // namespace qv::detail
