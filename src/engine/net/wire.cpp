/*
 * Turns values into little-endian bytes and back. The writer only appends; in the reader each
 * fixed-size read goes through _take, which checks the bounds and moves _pos, so the value is then
 * picked up just behind _pos. Composite reads build on these and share the sticky _ok flag.
 */
#include "engine/net/wire.h"

#include <bit>
#include <cstring>

namespace tob {

void WireWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) _buf.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void WireWriter::varint(uint64_t v) {
    while (v >= 0x80) {
        // Seven bits go out at a time, lowest first, and a set high bit says more follow: 300
        // becomes 0xAC 0x02.
        _buf.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    _buf.push_back(static_cast<uint8_t>(v));
}

void WireWriter::svarint(int64_t v) {
    // The shift by 63 gives all ones for a negative v and zero otherwise, so 1 becomes 2, -1
    // becomes 1 and -2 becomes 3.
    varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void WireWriter::f32(float v) {
    u32(std::bit_cast<uint32_t>(v));
}

void WireWriter::f64(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    u32(static_cast<uint32_t>(bits));
    u32(static_cast<uint32_t>(bits >> 32));
}

void WireWriter::str(std::string_view s) {
    if (s.size() > WIRE_MAX_STRING) {
        // Cut on a character boundary so the receiver still gets valid UTF-8.
        size_t n = WIRE_MAX_STRING;
        while (n > 0 && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80) --n;
        s = s.substr(0, n);
    }
    varint(s.size());
    _buf.insert(_buf.end(), s.begin(), s.end());
}

bool WireReader::_take(size_t n) {
    // _pos never passes the end, so this subtraction cannot wrap, whereas _pos + n could for a
    // huge n.
    if (!_ok || _data.size() - _pos < n) {
        _ok = false;
        return false;
    }
    _pos += n;
    return true;
}

uint8_t WireReader::u8() {
    return _take(1) ? _data[_pos - 1] : 0;
}

uint32_t WireReader::u32() {
    if (!_take(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(_data[_pos - 4 + i]) << (8 * i);
    return v;
}

uint64_t WireReader::varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const uint8_t b = u8();
        if (!_ok) return 0;
        // The tenth byte may only carry the top bit.
        if (shift == 63 && b > 1) break;
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
    _ok = false;
    return 0;
}

int64_t WireReader::svarint() {
    const uint64_t z = varint();
    // The right-hand term is zero for even z and all ones for odd: z = 3 gives 1 with every bit
    // flipped, which is -2.
    return static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
}

float WireReader::f32() {
    return std::bit_cast<float>(u32());
}

double WireReader::f64() {
    const uint64_t lo = u32();
    const uint64_t hi = u32();
    return std::bit_cast<double>(lo | (hi << 32));
}

bool WireReader::boolean() {
    const uint8_t b = u8();
    if (b > 1) _ok = false;
    return _ok && b == 1;
}

std::string WireReader::str() {
    const uint64_t n = varint();
    if (!_ok || n > WIRE_MAX_STRING || !_take(n)) {
        _ok = false;
        return {};
    }
    return std::string(reinterpret_cast<const char*>(_data.data() + _pos - n), n);
}

size_t WireReader::count(size_t cap, size_t min_item_bytes) {
    const uint64_t n = varint();
    // Testing the cap first bounds n before it is multiplied.
    if (!_ok || n > cap || n * min_item_bytes > _data.size() - _pos) {
        _ok = false;
        return 0;
    }
    return static_cast<size_t>(n);
}

}  // namespace tob
