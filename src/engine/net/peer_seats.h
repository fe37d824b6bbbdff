#pragma once
#include <set>

namespace tob {

// A host's places for clients and the ids they hold, shared by every listener of one game (ENet's
// and the browsers'), so that all clients count against one limit and no two get the same id.
class PeerSeats {
  public:
    explicit PeerSeats(int capacity) : _capacity(capacity) {}

    bool full() const { return static_cast<int>(_taken.size()) >= _capacity; }
    // A fresh random id for a new client, or 0 when every place is taken.
    int take();
    void give_back(int id) { _taken.erase(id); }
    int capacity() const { return _capacity; }
    int taken() const { return static_cast<int>(_taken.size()); }

  private:
    int _capacity;
    std::set<int> _taken;
};

}  // namespace tob
