/*
 * Checks that frames are timed by the given clock, not by the tree's step: thirty 16 ms frames and
 * a 700 ms stall read as 31 and 700, even while hidden.
 */
#include "game/ui/fps_display.h"

#include <gtest/gtest.h>

#include "engine/core/tree.h"

using namespace game;

namespace {

TEST(FpsDisplay, TimesFramesByTheRealClockSoAStallShowsItsWholeLength) {
    tob::FakeClock clock;
    tob::Tree tree;
    auto* fps = tree.root()->add<FpsDisplay>(&clock);
    EXPECT_FALSE(fps->shown());
    for (int i = 0; i < 30; ++i) {
        clock.advance_sec(0.016);
        tree.step(0.016);
    }
    clock.advance_sec(0.7);  // the tree's own step stops at a quarter second
    tree.step(0.25);
    EXPECT_EQ(fps->text()->text, FpsDisplay::format(31, 700.0));
    fps->set_shown(true);
    EXPECT_TRUE(fps->shown());
}

}  // namespace
