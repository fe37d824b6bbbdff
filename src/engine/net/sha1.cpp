/*
 * Hashes a byte string in 64-byte blocks: sha1 folds the whole blocks straight from the input,
 * then a padded copy of the tail, into five running words that compress updates in place. Blocks
 * must go in order, since each starts from the state the last one left.
 */
#include "engine/net/sha1.h"

#include <vector>

namespace tob {

namespace {

// n must be 1 to 31; at 0 the right shift by 32 would be undefined.
uint32_t rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

void compress(std::array<uint32_t, 5>& h, const uint8_t* block) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
               uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
    for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

}  // namespace

std::array<uint8_t, 20> sha1(std::span<const uint8_t> data) {
    std::array<uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    // Rounds down to full blocks: 150 bytes give 128, leaving 22 for the tail.
    const size_t whole = data.size() / 64 * 64;
    for (size_t i = 0; i < whole; i += 64) compress(h, data.data() + i);
    // The tail, the 0x80 marker and the bit length fill one or two last blocks.
    std::vector<uint8_t> tail(data.begin() + static_cast<std::ptrdiff_t>(whole), data.end());
    // A 55-byte tail reaches 56 with the marker and fits one block; 56 bytes pad to 120 and take
    // two.
    tail.push_back(0x80);
    while (tail.size() % 64 != 56) tail.push_back(0);
    const uint64_t bits = uint64_t{data.size()} * 8;
    for (int i = 7; i >= 0; --i) tail.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    for (size_t i = 0; i < tail.size(); i += 64) compress(h, tail.data() + i);
    std::array<uint8_t, 20> out{};
    // Big-endian output: byte 5 is h[1] shifted right by 16.
    for (int i = 0; i < 20; ++i) out[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

}  // namespace tob
