#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the engine's frame loop.
//
//   Routine Blink() { while (true) { co_await WaitSeconds(0.5f); Toggle(); } }
//   StartRoutine(Blink());
#if __has_include(<coroutine>)
#include <coroutine>
namespace qv::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace qv::coro
#else
// The browser toolchain's standard library still keeps coroutines in the experimental namespace.
#include <experimental/coroutine>
namespace qv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace qv::coro
#endif
#include <functional>
#include <utility>

namespace qv {

enum class WaitKind { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until };

/// What a suspended routine waits for; filled by the awaitables below.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        // g++ 12 would treat a constructor-less promise as an aggregate filled from the coroutine's
        // arguments; the declared constructor keeps it an ordinary class.
        promise_type() = default;
        WaitRequest wait;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); _h = std::exchange(o._h, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(_h, {}); }
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    void Reset() { if (_h) { _h.destroy(); _h = {}; } }
    Handle _h{};
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes at the first frame whose scaled time is at least now + seconds (never the same frame).
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {{WaitKind::Seconds, seconds, {}}}; }
/// Like WaitSeconds on unscaled time.
inline detail::WaitAwaiter WaitSecondsRealtime(float seconds) {
    return {{WaitKind::SecondsRealtime, seconds, {}}};
}
/// Resumes in the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, {}}}; }
/// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0, {}}}; }
/// Resumes in the first later frame in which pred() is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {{WaitKind::Until, 0, std::move(pred)}};
}

}  // namespace qv
