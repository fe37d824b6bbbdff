#include <gtest/gtest.h>

#include "engine/net/wire.h"
#include "engine/net/wire_codec.h"

using namespace tob;

namespace {

TEST(Wire, IntegersRoundTripAtTheirBoundaries) {
    const uint64_t unsigned_cases[] = {0, 1, 127, 128, 16383, 16384, 0xFFFFFFFFull, ~0ull};
    const int64_t signed_cases[] = {0, -1, 1, -64, 63, -65, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX};
    WireWriter w;
    for (uint64_t v : unsigned_cases) w.varint(v);
    for (int64_t v : signed_cases) w.svarint(v);
    w.u32(0xDEADBEEF);
    w.f32(-1.5f);
    w.f64(1e300);
    WireReader r(w.data());
    for (uint64_t v : unsigned_cases) EXPECT_EQ(r.varint(), v);
    for (int64_t v : signed_cases) EXPECT_EQ(r.svarint(), v);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.f32(), -1.5f);
    EXPECT_EQ(r.f64(), 1e300);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.at_end());
}

TEST(Wire, LittleEndianOnTheWire) {
    WireWriter w;
    w.u32(0x01020304);
    w.varint(300);
    const std::vector<uint8_t> want = {4, 3, 2, 1, 0xAC, 0x02};
    EXPECT_EQ(w.data(), want);
}

struct BadInput {
    const char* what;
    std::vector<uint8_t> bytes;
    friend void PrintTo(const BadInput& b, std::ostream* os) { *os << b.what; }
};

class WireRejects : public ::testing::TestWithParam<BadInput> {};

TEST_P(WireRejects, SetsTheStickyFlagAndYieldsZeros) {
    WireReader r(GetParam().bytes);
    // Read a string, then keep reading: once failed, everything stays failed and zero.
    const std::string s = r.str();
    EXPECT_FALSE(r.ok()) << GetParam().what;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.varint(), 0u);
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.ok());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WireRejects,
    ::testing::Values(
        BadInput{"empty", {}}, BadInput{"unterminated length", {0x80, 0x80}},
        BadInput{"length past the end", {5, 'a', 'b'}}, BadInput{"length above the cap", {0x81, 0x02, 'a'}},
        BadInput{"eleven-byte varint", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        BadInput{"overflowing tenth byte", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}}));

TEST(Wire, ListCountIsCheckedAgainstCapAndRemainingBytes) {
    WireWriter w;
    w.varint(10);
    w.bytes(std::vector<uint8_t>(9, 0));
    WireReader short_list(w.data());
    EXPECT_EQ(short_list.count(64, 1), 0u);
    EXPECT_FALSE(short_list.ok());

    WireWriter big;
    big.varint(1'000'000'000);
    WireReader huge(big.data());
    EXPECT_EQ(huge.count(), 0u);
    EXPECT_FALSE(huge.ok());
}

TEST(Wire, BooleansOtherThanZeroOrOneAreRefused) {
    const std::vector<uint8_t> bytes = {2};
    WireReader r(bytes);
    EXPECT_FALSE(r.boolean());
    EXPECT_FALSE(r.ok());
}

TEST(Wire, OverlongStringsAreCutOnACharacterBoundaryAndStillRead) {
    std::string s;
    while (s.size() < WIRE_MAX_STRING + 10) s += "가";  // three bytes each
    WireWriter w;
    w.str(s);
    WireReader r(w.data());
    const std::string back = r.str();
    EXPECT_TRUE(r.ok());
    EXPECT_LE(back.size(), WIRE_MAX_STRING);
    EXPECT_EQ(back.size() % 3, 0u);
    EXPECT_EQ(back, s.substr(0, back.size()));
}

TEST(WireCodec, IntOutsideInt32IsRefused) {
    WireWriter w;
    w.svarint(int64_t{1} << 40);
    WireReader r(w.data());
    int v = 7;
    wire_get(r, v);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(v, 0);
}

TEST(WireCodec, ListsLongerThanTheCapAreCutByTheWriter) {
    std::vector<int> v(WIRE_MAX_LIST + 5, 3);
    WireWriter w;
    wire_put(w, v);
    WireReader r(w.data());
    std::vector<int> back;
    wire_get(r, back);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(back.size(), WIRE_MAX_LIST);
}

}  // namespace
