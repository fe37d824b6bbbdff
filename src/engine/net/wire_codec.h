#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/wire.h"

namespace tob {

// Typed arguments of remote calls. A type becomes sendable by giving it wire_put and wire_get
// overloads (found by argument-dependent lookup); wire_get reports trouble only through the reader.

inline void wire_put(WireWriter& w, int v) {
    w.svarint(v);
}
inline void wire_get(WireReader& r, int& v) {
    const int64_t x = r.svarint();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) r.fail();
    v = r.ok() ? static_cast<int>(x) : 0;
}

inline void wire_put(WireWriter& w, bool v) {
    w.boolean(v);
}
inline void wire_get(WireReader& r, bool& v) {
    v = r.boolean();
}

inline void wire_put(WireWriter& w, float v) {
    w.f32(v);
}
inline void wire_get(WireReader& r, float& v) {
    v = r.f32();
}

inline void wire_put(WireWriter& w, double v) {
    w.f64(v);
}
inline void wire_get(WireReader& r, double& v) {
    v = r.f64();
}

inline void wire_put(WireWriter& w, const std::string& v) {
    w.str(v);
}
inline void wire_get(WireReader& r, std::string& v) {
    v = r.str();
}

// Positions travel as three 32-bit floats: ample for a level a few hundred units across.
inline void wire_put(WireWriter& w, const glm::vec3& v) {
    w.f32(v.x);
    w.f32(v.y);
    w.f32(v.z);
}
inline void wire_get(WireReader& r, glm::vec3& v) {
    v.x = r.f32();
    v.y = r.f32();
    v.z = r.f32();
}

template <typename T>
void wire_put(WireWriter& w, const std::vector<T>& v) {
    const size_t n = v.size() < WIRE_MAX_LIST ? v.size() : WIRE_MAX_LIST;
    w.varint(n);
    for (size_t i = 0; i < n; ++i) wire_put(w, v[i]);
}
template <typename T>
void wire_get(WireReader& r, std::vector<T>& v) {
    const size_t n = r.count();
    v.clear();
    v.reserve(n);
    for (size_t i = 0; i < n && r.ok(); ++i) wire_get(r, v.emplace_back());
}

}  // namespace tob
