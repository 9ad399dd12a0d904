#include "engine/render/BandPool.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

namespace {
constexpr uint64_t TASK_MASK = 0xFFFF;

inline void Pause() {
#if defined(__SSE2__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins this many rounds before sleeping: a frame's bands take a few milliseconds, and a worker that went
// to sleep costs a wake-up (tens of microseconds on a busy machine) that a short spin avoids.
constexpr int SPINS = 2000;
}  // namespace

BandPool::BandPool(int threads) {
    for (int i = 1; i < threads; ++i) _workers.emplace_back([this] { Work(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(_running);
        _stop = true;
        _generation.fetch_add(1, std::memory_order_release);
    }
    _generation.notify_all();
    for (std::thread& t : _workers) t.join();
}

int BandPool::HardwareThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores <= 1) return 1;
    // Leave a core to the rest of the process (audio, decoding pages aside) on small machines.
    return static_cast<int>(std::clamp(cores - 1, 2u, 6u));
#endif
}

BandPool& BandPool::Shared() {
    static BandPool pool(HardwareThreads());
    return pool;
}

void BandPool::Run(Job& job, int tasks) {
    if (tasks <= 0) return;
    std::unique_lock<std::mutex> lock(_running, std::try_to_lock);
    if (!lock.owns_lock() || _workers.empty() || tasks == 1) {
        for (int t = 0; t < tasks; ++t) job.Run(t);
        return;
    }
    tasks = std::min<int>(tasks, static_cast<int>(TASK_MASK));
    const uint32_t generation = _generation.load(std::memory_order_relaxed) + 1;
    _job = &job;
    _done.store(0, std::memory_order_relaxed);
    _tasks.store(uint64_t{generation} << 32 | static_cast<uint64_t>(tasks) << 16, std::memory_order_release);
    _generation.store(generation, std::memory_order_release);
    _generation.notify_all();
    Drain(generation);
    for (int spins = 0;; ++spins) {
        const int done = _done.load(std::memory_order_acquire);
        if (done >= tasks) break;
        if (spins < SPINS)
            Pause();
        else
            _done.wait(done, std::memory_order_acquire);
    }
    _job = nullptr;
}

void BandPool::Drain(uint32_t generation) {
    uint64_t word = _tasks.load(std::memory_order_acquire);
    for (;;) {
        if (static_cast<uint32_t>(word >> 32) != generation) return;
        const uint64_t tasks = word >> 16 & TASK_MASK, next = word & TASK_MASK;
        if (next >= tasks) return;
        if (!_tasks.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel,
                                          std::memory_order_acquire))
            continue;
        // The job cannot change before this task is counted done, so _job is the published one.
        _job->Run(static_cast<int>(next));
        if (_done.fetch_add(1, std::memory_order_acq_rel) + 1 == static_cast<int>(tasks)) _done.notify_one();
        word = _tasks.load(std::memory_order_acquire);
    }
}

void BandPool::Work() {
    uint32_t seen = 0;
    for (;;) {
        uint32_t now = _generation.load(std::memory_order_acquire);
        for (int spins = 0; now == seen; ++spins) {
            if (spins < SPINS) {
                Pause();
            } else {
                _generation.wait(seen, std::memory_order_acquire);
            }
            now = _generation.load(std::memory_order_acquire);
        }
        seen = now;
        if (_stop) return;
        Drain(now);
    }
}

}  // namespace qv
