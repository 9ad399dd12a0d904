#pragma once
// A list of listeners a widget calls (a button's click, a slider's change, a page view's page change).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qv {

/// Listeners are called in the order they were added. A listener added or removed while the event is
/// being invoked takes effect from the next invocation.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    /// Adds a listener; the id removes it again.
    uint64_t AddListener(Listener f) {
        _listeners.push_back({++_next, std::move(f)});
        return _next;
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }
    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (auto& e : snapshot)
            if (e.f) e.f(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Listener f;
    };
    std::vector<Entry> _listeners;
    uint64_t _next = 0;
};

}  // namespace qv
