/*
 * Checks how values travel as bytes at two levels: single values through WireWriter and
 * WireReader, and whole structs through put_record and get_record, driven by the field tuples that
 * fields() returns. A test writes into a WireWriter, hands its data() to a WireReader and reads
 * back in the same order, because the bytes carry no names or types to resynchronise on. The
 * reader holds two separate verdicts that the tests keep apart: ok() turns false for malformed
 * bytes, in_range() for well-formed values that break a field's rule.
 */
#include <gtest/gtest.h>

#include "engine/net/wire.h"
#include "engine/net/wire_record.h"

#include <limits>

using namespace tob;

namespace {

TEST(Wire, IntegersRoundTripAtTheirBoundaries) {
    // A varint byte carries seven bits, so 127 is the last one-byte value, 128 the first of two
    // bytes, 16383 the last of two and 16384 the first of three.
    const uint64_t unsigned_cases[] = {0, 1, 127, 128, 16383, 16384, 0xFFFFFFFFull, ~0ull};
    // INT32_MIN and INT64_MIN have no positive counterpart, so an encoding that merely negated its
    // input would overflow on them.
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
    // The u32 goes out lowest byte first. For 300 the low seven bits are 0x2C, sent as 0xAC with
    // the continuation bit set, and 300 >> 7 leaves 2 for the last byte.
    const std::vector<uint8_t> want = {4, 3, 2, 1, 0xAC, 0x02};
    EXPECT_EQ(w.data(), want);
}

struct BadInput {
    const char* what;
    std::vector<uint8_t> bytes;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of
    // dumping the struct's bytes.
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
    // Holds even where bytes were left unread, as in the case with 'a' and 'b' behind a length of
    // 5: a failed reader offers nothing more.
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(r.ok());
}

// The length 0x81 0x02 decodes to 1 + 2 * 128 = 257. In the last case nine bytes already carry 63
// bits, so the tenth may add just bit 63; its value 2 would be bit 64.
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
    // The arguments are the cap and the least size of an element. Ten is below the cap of 64, but
    // ten elements of one byte cannot fit in the nine bytes left.
    EXPECT_EQ(short_list.count(64, 1), 0u);
    EXPECT_FALSE(short_list.ok());

    WireWriter big;
    big.varint(1'000'000'000);
    WireReader huge(big.data());
    // The count comes back as 0, so a caller that sizes a container by it allocates nothing for a
    // claimed billion elements.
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
    // A remainder would mean that a three-byte character was split, leaving invalid UTF-8 at the
    // end.
    EXPECT_EQ(back.size() % 3, 0u);
    EXPECT_EQ(back, s.substr(0, back.size()));
}

// Has a field for each kind of rule. The order in fields() is the one the description follows, and
// level alone clamps instead of refusing.
struct Sample {
    int count = 0;
    float speed = 0.0f;
    glm::vec3 where{0.0f};
    std::string label;
    bool on = false;
    int level = 0;
    bool operator==(const Sample&) const = default;
    static auto fields() {
        return std::tuple{Field{"count", &Sample::count, Int{-5, 5}},
                          Field{"speed", &Sample::speed, Real{0.0, 10.0}},
                          Field{"where", &Sample::where, Real{-100.0, 100.0}},
                          Field{"label", &Sample::label, Text{6}},
                          Field{"on", &Sample::on, Flag{}},
                          Field{"level", &Sample::level, Int{1, 3, OutOfRange::CLAMP}}};
    }
};

struct Read {
    Sample value;
    bool ok, in_range;
};

// Leftover bytes count as a failure too, so ok also shows that put_record and get_record agree on
// the record's length.
Read round_trip(const Sample& s) {
    WireWriter w;
    put_record(w, s);
    WireReader r(w.data());
    Read out{{}, false, false};
    get_record(r, out.value);
    out.ok = r.ok() && r.at_end();
    out.in_range = r.in_range();
    return out;
}

TEST(WireRecord, ValuesWithinTheirRangesComeBackAsSent) {
    // Both ends of a range are allowed: -5, 10, -100, 100 and 3 sit exactly on their limits, and
    // the label's two characters make 6 bytes, the most Text{6} takes.
    const Sample s{-5, 10.0f, {-100.0f, 0.5f, 100.0f}, "가나", true, 3};
    const Read back = round_trip(s);
    EXPECT_TRUE(back.ok);
    EXPECT_TRUE(back.in_range);
    EXPECT_EQ(back.value, s);
}

TEST(WireRecord, OutOfRangeValuesAreWellFormedButRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Sample good{0, 1.0f, {}, "x", false, 2};
    std::vector<std::pair<const char*, Sample>> cases;
    // Takes a fresh copy of good and spoils one field, so a refusal can come from that field
    // alone.
    auto add = [&](const char* what, auto change) {
        Sample s = good;
        change(s);
        cases.emplace_back(what, s);
    };
    add("count above", [](Sample& s) { s.count = 6; });
    add("count far below", [](Sample& s) { s.count = INT32_MIN; });
    add("speed below", [](Sample& s) { s.speed = -0.1f; });
    // NaN compares false with both bounds, so a check written as "below or above" would let it
    // through.
    add("speed NaN", [&](Sample& s) { s.speed = nan; });
    add("position infinite", [&](Sample& s) { s.where.y = inf; });
    add("position NaN", [&](Sample& s) { s.where.z = nan; });
    add("text too long", [](Sample& s) { s.label = "가나다"; });         // 9 bytes
    // These three bytes are within the limit of 6, so the refusal comes from their content: UTF-8
    // has no encoding for surrogates.
    add("text not UTF-8", [](Sample& s) { s.label = "\xED\xA0\x80"; });  // a surrogate
    for (const auto& [what, s] : cases) {
        const Read back = round_trip(s);
        EXPECT_TRUE(back.ok) << what;
        EXPECT_FALSE(back.in_range) << what;
    }
}

TEST(WireRecord, ClampedFieldsArePulledIntoRange) {
    Sample s{0, 1.0f, {}, "x", false, 99};
    EXPECT_EQ(round_trip(s).value.level, 3);
    // A clamped value counts as in range: 99 arrives as 3 and the record is still accepted.
    EXPECT_TRUE(round_trip(s).in_range);
    s.level = -7;
    EXPECT_EQ(round_trip(s).value.level, 1);
}

TEST(WireRecord, TruncationIsMalformed) {
    WireWriter w;
    put_record(w, Sample{1, 1.0f, {}, "abc", true, 1});
    // Runs from no bytes at all to one short of the whole record. Each cut gets its own reader,
    // since a failure sticks.
    for (size_t cut = 0; cut < w.size(); ++cut) {
        WireReader r(std::span<const uint8_t>(w.data()).first(cut));
        Sample s;
        get_record(r, s);
        EXPECT_FALSE(r.ok()) << cut;
    }
}

struct Crowd {
    std::vector<Sample> members;
    static auto fields() { return std::tuple{Field{"members", &Crowd::members, List<Sample>{3}}}; }
};

TEST(WireRecord, ListsAreCutByTheWriterAndLongerOnesRefused) {
    Crowd c{std::vector<Sample>(5)};
    // The default level 0 lies outside 1 to 3 and would be clamped on reading; 1 travels
    // unchanged.
    for (auto& m : c.members) m.level = 1;
    WireWriter w;
    put_record(w, c);
    WireReader r(w.data());
    Crowd back;
    get_record(r, back);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.in_range());
    EXPECT_EQ(back.members.size(), 3u);

    // put_record would cut the list to three, so the count and the four records are written by
    // hand to get a longer list onto the wire.
    WireWriter longer;
    longer.varint(4);
    for (int i = 0; i < 4; ++i) put_record(longer, c.members[0]);
    WireReader lr(longer.data());
    get_record(lr, back);
    EXPECT_TRUE(lr.ok());
    EXPECT_FALSE(lr.in_range());
}

TEST(WireRecord, DescriptionNamesEveryFieldAndRule) {
    // Pins the text exactly, nested list included. The ~ marks the rule that clamps, so changing a
    // name, a bound or the clamping changes the description.
    EXPECT_EQ(
        describe_record<Crowd>(),
        "{members:list[<=3]{count:int[-5,5],speed:real[0,10],where:real[-100,100],label:text[<=6],on:bool,"
        "level:int[1,3]~,},}");
}

}  // namespace
