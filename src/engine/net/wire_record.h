#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/wire.h"

namespace tob {

// A record that travels as the arguments of a remote call lists its fields, each with the rule for
// its valid values:
//
//   struct Ping {
//       double client_time = 0.0;
//       static auto fields() { return std::tuple{tob::Field{"client_time", &Ping::client_time, TIME}}; }
//   };
//
// Writing, reading, range checks and the text that goes into the protocol fingerprint all follow from
// that list. A well-formed value outside its range marks the reader refused, not failed, so that the
// two are counted apart.
template <typename R>
concept WireRecord = requires {
    R::fields();
};

template <typename R, typename T, typename Rule>
struct Field {
    const char* name;
    T R::*member;
    Rule rule;
};
template <typename R, typename T, typename Rule>
Field(const char*, T R::*, Rule) -> Field<R, T, Rule>;

// What an out-of-range whole number does: refuses the message, or is pulled to the nearest end
// (for values that honest peers may send out of range, such as an old settings file's character).
enum class OutOfRange : uint8_t { REFUSE, CLAMP };

// Whole numbers and enums in lo..hi, as zigzag varints.
struct Int {
    int64_t lo, hi;
    OutOfRange out = OutOfRange::REFUSE;

    template <typename T>
    void put(WireWriter& w, T v) const {
        w.svarint(static_cast<int64_t>(v));
    }
    template <typename T>
    void get(WireReader& r, T& v) const {
        const int64_t x = r.svarint();
        if ((x < lo || x > hi) && out == OutOfRange::REFUSE) r.refuse();
        v = static_cast<T>(std::clamp(x, lo, hi));
    }
    std::string describe() const;
};

// Finite reals in lo..hi (each component of a position), as 32- or 64-bit floats.
struct Real {
    double lo, hi;

    void put(WireWriter& w, float v) const { w.f32(v); }
    void put(WireWriter& w, double v) const { w.f64(v); }
    void put(WireWriter& w, const glm::vec3& v) const {
        w.f32(v.x);
        w.f32(v.y);
        w.f32(v.z);
    }
    void get(WireReader& r, float& v) const { v = _checked(r, r.f32()); }
    void get(WireReader& r, double& v) const { v = _checked(r, r.f64()); }
    void get(WireReader& r, glm::vec3& v) const {
        for (int i = 0; i < 3; ++i) v[i] = _checked(r, r.f32());
    }
    std::string describe() const;

  private:
    template <typename T>
    T _checked(WireReader& r, T v) const {
        // Written so that NaN fails too.
        if (!(v >= lo && v <= hi)) r.refuse();
        return v;
    }
};

struct Flag {
    void put(WireWriter& w, bool v) const { w.boolean(v); }
    void get(WireReader& r, bool& v) const { v = r.boolean(); }
    std::string describe() const { return "bool"; }
};

// Valid UTF-8 of at most max_bytes (never more than the wire's cap).
struct Text {
    size_t max_bytes = WIRE_MAX_STRING;

    void put(WireWriter& w, const std::string& v) const { w.str(v); }
    void get(WireReader& r, std::string& v) const;
    std::string describe() const;
};

template <WireRecord R>
void put_record(WireWriter& w, const R& rec) {
    std::apply([&](const auto&... f) { (f.rule.put(w, rec.*f.member), ...); }, R::fields());
}

template <WireRecord R>
void get_record(WireReader& r, R& rec) {
    std::apply([&](const auto&... f) { (f.rule.get(r, rec.*f.member), ...); }, R::fields());
}

// "{name:rule,...}", the record's part of the protocol fingerprint.
template <WireRecord R>
std::string describe_record() {
    std::string out = "{";
    std::apply([&](const auto&... f) { ((out += std::string(f.name) + ":" + f.rule.describe() + ","), ...); },
               R::fields());
    return out + "}";
}

// Up to `max` records in order.
template <WireRecord R>
struct List {
    size_t max;

    void put(WireWriter& w, const std::vector<R>& v) const {
        const size_t n = std::min(v.size(), max);
        w.varint(n);
        for (size_t i = 0; i < n; ++i) put_record(w, v[i]);
    }
    void get(WireReader& r, std::vector<R>& v) const {
        const size_t n = r.count(WIRE_MAX_LIST);
        if (n > max) r.refuse();
        v.clear();
        v.reserve(n);
        for (size_t i = 0; i < n && r.ok(); ++i) get_record(r, v.emplace_back());
    }
    std::string describe() const { return "list[<=" + std::to_string(max) + "]" + describe_record<R>(); }
};

// The arguments of a call that takes none.
struct NoArgs {
    static auto fields() { return std::tuple<>{}; }
};

}  // namespace tob
