/*
 * Feeds frame durations in seconds to FrameStats and checks the figures it gives out. The call to
 * add that completes a second returns true, and only then do fps and slowest_ms move on to the new
 * second.
 */
#include "engine/frame/frame_stats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, CountsTheFramesOfEachSecondAndKeepsItsSlowest) {
    tob::FrameStats s;
    int seconds = 0;
    for (int i = 0; i < 59; ++i) seconds += s.add(1.0 / 60.0) ? 1 : 0;
    EXPECT_EQ(seconds, 0) << "nothing to show before a whole second";
    // The sixtieth frame; the extra nanosecond keeps rounding in the sum of 1/60 steps from ending
    // just short of 1.0.
    EXPECT_TRUE(s.add(1.0 / 60.0 + 1e-9));
    EXPECT_EQ(s.fps(), 60);
    EXPECT_NEAR(s.slowest_ms(), 16.667, 0.01);
    // The next second: 20 frames, one of them a 250 ms hitch.
    for (int i = 0; i < 19; ++i) s.add(0.75 / 19.0);
    EXPECT_EQ(s.fps(), 60) << "the figures stay until the second is over";
    EXPECT_TRUE(s.add(0.25));
    EXPECT_EQ(s.fps(), 20);
    EXPECT_NEAR(s.slowest_ms(), 250.0, 1e-6);
}

TEST(FrameStats, AStallLongerThanASecondIsOneFrameAndTheNextSecondStartsClean) {
    tob::FrameStats s;
    EXPECT_TRUE(s.add(5.0));
    EXPECT_EQ(s.fps(), 1);
    EXPECT_NEAR(s.slowest_ms(), 5000.0, 1e-6);
    bool done = false;
    int frames = 0;
    while (!done) {
        done = s.add(0.1);
        ++frames;
    }
    EXPECT_LE(frames, 10);
    // 100 and not 5000: the stall's maximum went with its own second.
    EXPECT_NEAR(s.slowest_ms(), 100.0, 1e-6);
    EXPECT_FALSE(s.add(-1.0)) << "a clock that runs back adds an empty frame";
}

}  // namespace
