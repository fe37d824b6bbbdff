#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "game/sound/sfx.h"

namespace {

using game::Sfx;

size_t index_of(std::string_view name) {
    return static_cast<size_t>(std::find(Sfx::NAMES.begin(), Sfx::NAMES.end(), name) - Sfx::NAMES.begin());
}

const std::vector<std::vector<int16_t>>& sounds() {
    static const auto all = Sfx::synthesize();
    return all;
}

const std::vector<int16_t>& sound(std::string_view name) {
    return sounds().at(index_of(name));
}

TEST(SfxSynth, EachNoteIsCutToWholeSamplesOnItsOwn) {
    struct Case {
        std::string_view name;
        size_t samples;
    };
    // "win" is 2425 * 3 + 9922: rounding the summed length instead would give 17199.
    const Case cases[] = {{"win", 17197}, {"ding", 8820},    {"round", 13009}, {"click", 771},
                          {"poof", 6174}, {"swish", 3528},   {"catch", 11244}, {"wrong", 6615},
                          {"hint", 5733}, {"whistle", 12127}};
    for (const Case& c : cases) EXPECT_EQ(sound(c.name).size(), c.samples) << c.name;
    const size_t total = std::accumulate(sounds().begin(), sounds().end(), size_t{0},
                                         [](size_t n, const auto& s) { return n + s.size(); });
    EXPECT_EQ(total, 85218u);
}

TEST(SfxSynth, HintHasExactSilenceBetweenItsBeeps) {
    const auto& hint = sound("hint");
    const size_t first_beep = 1764, rest = 1323;
    ASSERT_EQ(hint.size(), first_beep + rest + 2646);
    for (size_t i = first_beep; i < first_beep + rest; ++i) ASSERT_EQ(hint[i], 0) << "sample " << i;
    // The beeps around the rest are really there.
    const auto loud = [](auto b, auto e) {
        return std::any_of(b, e, [](int16_t v) { return std::abs(v) > 3000; });
    };
    EXPECT_TRUE(loud(hint.begin(), hint.begin() + first_beep));
    EXPECT_TRUE(loud(hint.begin() + first_beep + rest, hint.end()));
}

// Every note of the note sounds fades out before the next begins: no step at a boundary is
// louder than the steps of the tone itself near it.
TEST(SfxSynth, NotesEndWithoutAClick) {
    struct Case {
        std::string_view name;
        std::vector<size_t> notes;  // samples per note
    };
    const Case cases[] = {{"win", {2425, 2425, 2425, 9922}},
                          {"ding", {2205, 6615}},
                          {"round", {2646, 2646, 7717}},
                          {"catch", {1543, 1543, 1543, 6615}},
                          {"hint", {1764, 1323, 2646}}};
    for (const Case& c : cases) {
        const auto& s = sound(c.name);
        size_t end = 0;
        for (size_t n : c.notes) {
            end += n;
            ASSERT_LE(end, s.size()) << c.name;
            EXPECT_EQ(s[end - 1], 0) << c.name << " note ending at " << end;
            // Over the last millisecond the note is already quiet.
            for (size_t i = end - 22; i < end; ++i)
                EXPECT_LT(std::abs(s[i]), 1500) << c.name << " sample " << i;
        }
        EXPECT_EQ(end, s.size()) << c.name;
    }
}

TEST(SfxSynth, RealSamplesAreClampedAndTruncatedTowardZero) {
    const std::vector<double> values = {1.7, -3.0, 1.0, -1.0, 0.5, -0.5, 0.99999, -0.99999, 0.00002, 0.0};
    const std::vector<int16_t> expected = {32000, -32000, 32000, -32000, 16000, -16000, 31999, -31999, 0, 0};
    EXPECT_EQ(Sfx::to_pcm16(values), expected);
}

TEST(SfxSynth, EverySoundIsAudibleAndWithinRange) {
    for (size_t i = 0; i < sounds().size(); ++i) {
        const auto& s = sounds()[i];
        const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        EXPECT_GE(*lo, -32000) << Sfx::NAMES[i];
        EXPECT_LE(*hi, 32000) << Sfx::NAMES[i];
        EXPECT_GT(std::max(-*lo, static_cast<int>(*hi)), 2000) << Sfx::NAMES[i] << " is nearly silent";
        // Every envelope starts from nothing, so no sound starts with a click.
        EXPECT_LT(std::abs(s.front()), 200) << Sfx::NAMES[i];
    }
}

TEST(SfxSynth, NoiseIsTheSameOnEveryRun) {
    const auto again = Sfx::synthesize();
    EXPECT_EQ(again[index_of("poof")], sound("poof"));
    EXPECT_EQ(again[index_of("swish")], sound("swish"));
    // Different seeds and brightness: not one buffer cut short.
    EXPECT_FALSE(std::equal(sound("swish").begin(), sound("swish").end(), sound("poof").begin()));
}

// A brighter noise keeps more of the high frequencies: its sample-to-sample steps are larger
// relative to its level.
TEST(SfxSynth, SwishIsBrighterThanPoof) {
    const auto roughness = [](const std::vector<int16_t>& s) {
        double diff = 0.0, level = 0.0;
        for (size_t i = 1; i < s.size(); ++i) {
            diff += std::abs(s[i] - s[i - 1]);
            level += std::abs(s[i]);
        }
        return diff / level;
    };
    EXPECT_GT(roughness(sound("swish")), 1.3 * roughness(sound("poof")));
}

// Zero crossings per second tell the pitch: "wrong" falls, "whistle" rises.
TEST(SfxSynth, SweepsGlideTheWayTheyShould) {
    const auto crossings_per_second = [](const std::vector<int16_t>& s, size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n / 2.0 / (static_cast<double>(to - from) / Sfx::RATE);
    };
    const auto& wrong = sound("wrong");
    EXPECT_NEAR(crossings_per_second(wrong, 0, wrong.size() / 4), 300.0, 30.0);
    EXPECT_NEAR(crossings_per_second(wrong, wrong.size() * 3 / 4, wrong.size()), 160.0, 30.0);
    const auto& whistle = sound("whistle");
    EXPECT_NEAR(crossings_per_second(whistle, 0, whistle.size() / 4), 1960.0, 100.0);
    EXPECT_NEAR(crossings_per_second(whistle, whistle.size() * 3 / 4, whistle.size()), 2340.0, 100.0);
}

}  // namespace
