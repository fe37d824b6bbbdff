#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tob {

// A lifetime token: connections hold a weak reference and fall silent once it is gone.
using Lifetime = std::shared_ptr<const bool>;
using LifetimeRef = std::weak_ptr<const bool>;

// A multicast event. Handlers bound to an owner's lifetime are skipped (and pruned) once the owner
// has been freed or queued for freeing, so a handler never runs on a dead object.
template <typename... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    // Connects a handler that lives as long as `owner` does.
    uint64_t connect(const Lifetime& owner, Handler handler) {
        _slots.push_back({++_next_id, owner, true, std::move(handler)});
        return _next_id;
    }
    // Connects a handler that lives until disconnected (for long-lived services).
    uint64_t connect(Handler handler) {
        _slots.push_back({++_next_id, {}, false, std::move(handler)});
        return _next_id;
    }
    void disconnect(uint64_t id) {
        for (auto& s : _slots)
            if (s.id == id) s.handler = nullptr;
    }
    void disconnect_all() { _slots.clear(); }

    void emit(Args... args) {
        // Handlers may connect or disconnect while we emit: walk a snapshot of the count, and
        // copy the handler so that a slot reallocation cannot pull it from under us.
        const size_t n = _slots.size();
        for (size_t i = 0; i < n && i < _slots.size(); ++i) {
            if (!_live(_slots[i])) continue;
            Handler h = _slots[i].handler;
            LifetimeRef owner = _slots[i].owner;
            bool bound = _slots[i].bound;
            if (bound) {
                auto locked = owner.lock();
                if (!locked || !*locked) continue;
            }
            h(args...);
        }
        _prune();
    }

    size_t connection_count() const {
        size_t n = 0;
        for (auto& s : _slots) n += _live(s) ? 1 : 0;
        return n;
    }

  private:
    struct Slot {
        uint64_t id;
        LifetimeRef owner;
        bool bound;
        Handler handler;
    };
    static bool _live(const Slot& s) {
        if (!s.handler) return false;
        if (!s.bound) return true;
        auto locked = s.owner.lock();
        return locked && *locked;
    }
    void _prune() {
        std::erase_if(_slots, [](const Slot& s) { return !_live(s); });
    }
    std::vector<Slot> _slots;
    uint64_t _next_id = 0;
};

}  // namespace tob
