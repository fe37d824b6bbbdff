#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/net/wire_codec.h"

namespace game {

// A table keyed by peer id that keeps the order in which ids were inserted (the role draw walks it
// in that order). Tables hold a few dozen entries, so a linear search is the fastest there is.
template <typename T>
class IdTable {
  public:
    using Entry = std::pair<int, T>;

    T* find(int id) {
        for (auto& e : _entries)
            if (e.first == id) return &e.second;
        return nullptr;
    }
    const T* find(int id) const { return const_cast<IdTable*>(this)->find(id); }
    bool contains(int id) const { return find(id) != nullptr; }
    // The entry for `id`, appended with a default value when absent.
    T& operator[](int id) {
        if (T* t = find(id)) return *t;
        return _entries.emplace_back(id, T{}).second;
    }
    bool erase(int id) {
        return std::erase_if(_entries, [id](const Entry& e) { return e.first == id; }) > 0;
    }
    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (auto& e : _entries) out.push_back(e.first);
        return out;
    }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool operator==(const IdTable&) const = default;

  private:
    std::vector<Entry> _entries;
};

template <typename T>
void wire_put(tob::WireWriter& w, const IdTable<T>& t) {
    w.varint(std::min(t.size(), tob::WIRE_MAX_LIST));
    size_t n = 0;
    for (auto& [id, value] : t) {
        if (n++ == tob::WIRE_MAX_LIST) break;
        w.svarint(id);
        wire_put(w, value);
    }
}

template <typename T>
void wire_get(tob::WireReader& r, IdTable<T>& t) {
    t.clear();
    const size_t n = r.count(tob::WIRE_MAX_LIST, 2);
    for (size_t i = 0; i < n && r.ok(); ++i) {
        int id = 0;
        wire_get(r, id);
        // A repeated id would make two rows for one peer.
        if (t.contains(id)) r.fail();
        wire_get(r, t[id]);
    }
    if (!r.ok()) t.clear();
}

}  // namespace game
