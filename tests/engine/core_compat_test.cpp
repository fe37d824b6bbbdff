#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/compat.h"

using tob::compat::parse_float;

namespace {

// The web build's stand-in reads every text as the real from_chars does: the same stop, the same
// error, the same value.
template <class T>
void expect_as_from_chars(const std::string& text) {
    // Both start from the same 7, so where from_chars fails and leaves its result alone,
    // parse_float has to leave its own alone too.
    T want = T(7), got = T(7);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto real = std::from_chars(first, last, want);
    const auto ours = parse_float(first, last, got);
    EXPECT_EQ(ours.ptr - first, real.ptr - first) << '"' << text << '"';
    EXPECT_EQ(ours.ec, real.ec) << '"' << text << '"';
    // NaN never equals itself, so it is only checked for being NaN. The rest is compared byte by
    // byte, which tells -0 from 0 where == would not.
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
    else
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << '"' << text << "\" gave " << got << ", not " << want;
}

TEST(CompatFromChars, ReadsFloatingPointAsTheStandardLibraryDoes) {
    // Some texts split the two types: 3.4028236e38 fits a double but rounds past the largest
    // float, and 1e-310 is a subnormal double but too small for a float. Others stop early: "1e"
    // has no exponent digits, so only the "1" is read, and "0x1p3" reads as 0 and stops at the x.
    const char* texts[] = {"1.5",
                           "-2e3",
                           "0.1",
                           ".5",
                           "-.5",
                           "5.",
                           "1e",
                           "1e+",
                           "1.5abc",
                           "007",
                           "-0",
                           "0x1p3",
                           "-0x10",
                           "0X2",
                           "+1",
                           " 1",
                           "",
                           "-",
                           ".",
                           "e5",
                           "abc",
                           "inf",
                           "-Infinity",
                           "infx",
                           "nan",
                           "NaN(123)",
                           "1e999",
                           "-1e999",
                           "1e-400",
                           "1e-310",
                           "3.4028236e38",
                           "123456789012345678901234567890",
                           "1,5"};
    for (const char* t : texts) {
        expect_as_from_chars<double>(t);
        expect_as_from_chars<float>(t);
    }
}

TEST(CompatToString, Prints128BitIntegersWhole) {
    using tob::compat::int128;
    // The cast comes first so that the product is formed in 128 bits. The run of zeros before 123
    // shows up a printer that works in chunks and forgets to pad them.
    const int128 big = static_cast<int128>(1234567890123456789LL) * 1000000000000LL + 123;
    // The high half is 2^63 - 1 and the low half all ones, which makes 2^127 - 1. The last case,
    // -max - 1, has no positive counterpart, so a printer that simply negates it would overflow.
    const int128 max = (static_cast<int128>(std::numeric_limits<int64_t>::max()) << 64) |
                       static_cast<int128>(std::numeric_limits<uint64_t>::max());
    const struct {
        int128 value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {big, "1234567890123456789000000000123"},
        {-big, "-1234567890123456789000000000123"},
        {max, "170141183460469231731687303715884105727"},
        {-max - 1, "-170141183460469231731687303715884105728"},
    };
    for (const auto& c : cases) EXPECT_EQ(tob::compat::to_string(c.value), c.text);
}

}  // namespace
