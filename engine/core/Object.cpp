#include "engine/core/Object.h"

#include "engine/core/Sanitizers.h"

#include <new>

namespace qv {
namespace {
uint64_t g_nextId = 1;

/// Freed blocks, linked through their own storage; a few thousand at most are kept (more than the most
/// objects that come and go within a few frames), the rest go back to the heap. None under the address
/// sanitizer, so a handle used after its block went is still caught.
struct FreeBlock {
    FreeBlock* next;
};
static_assert(sizeof(FreeBlock) <= sizeof(detail::AliveBlock));
constexpr std::size_t KEPT_BLOCKS = 4096;
FreeBlock* g_freeBlocks = nullptr;
std::size_t g_freeCount = 0;
}  // namespace

void* detail::AliveBlock::operator new(std::size_t size) {
    if (FreeBlock* b = g_freeBlocks; b && size == sizeof(AliveBlock)) {
        g_freeBlocks = b->next;
        --g_freeCount;
        return b;
    }
    return ::operator new(size);
}

void detail::AliveBlock::operator delete(void* block) noexcept {
    if (!block) return;
    if (QV_ADDRESS_SANITIZER || g_freeCount >= KEPT_BLOCKS) {
        ::operator delete(block);
        return;
    }
    g_freeBlocks = new (block) FreeBlock{g_freeBlocks};
    ++g_freeCount;
}

Object::Object() : _id(g_nextId++), _alive(new detail::AliveBlock{this, 1}) {}

Object::~Object() {
    for (detail::WatchLink* w = _watchers; w;) {
        detail::WatchLink* next = w->next;
        w->object = nullptr;
        w->next = nullptr;
        w->prevNext = nullptr;
        w = next;
    }
    _watchers = nullptr;
    _alive->object = nullptr;
    if (--_alive->handles == 0) delete _alive;
}
}  // namespace qv
