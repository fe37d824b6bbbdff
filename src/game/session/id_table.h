#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/wire_record.h"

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

// The wire rule for a table: at most `max` rows, ids within `ids`, each row a record. A repeated id
// is malformed: it would make two rows for one peer.
template <tob::WireRecord T>
struct IdRows {
    size_t max;
    tob::Int ids;

    void put(tob::WireWriter& w, const IdTable<T>& t) const {
        const size_t n = std::min(t.size(), max);
        w.varint(n);
        size_t i = 0;
        for (auto& [id, row] : t) {
            if (i++ == n) break;
            ids.put(w, id);
            tob::put_record(w, row);
        }
    }
    void get(tob::WireReader& r, IdTable<T>& t) const {
        t.clear();
        const size_t n = r.count(tob::WIRE_MAX_LIST, 2);
        if (n > max) r.refuse();
        for (size_t i = 0; i < n && r.ok(); ++i) {
            int id = 0;
            ids.get(r, id);
            if (t.contains(id)) r.fail();
            tob::get_record(r, t[id]);
        }
        if (!r.ok()) t.clear();
    }
    std::string describe() const {
        return "rows[<=" + std::to_string(max) + "]" + ids.describe() + tob::describe_record<T>();
    }
};

}  // namespace game
