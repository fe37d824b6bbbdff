/*
 * Drives a Tree by hand with chosen frame lengths and checks what each step does to nodes, signal
 * connections, timers, tweens and physics ticks, then checks the Pcg32 generator on its own.
 * Queued nodes go during step, so the lifetime tests queue first, step, and then count children or
 * calls. No real clock is involved, and the random seeds are fixed, so each run sees the same
 * times and numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"

using namespace tob;

namespace {

// Counts frame updates and physics ticks separately, as one step may hold one frame but several
// ticks or none. With free_in_process set it queues itself while the tree is in the middle of
// calling it.
struct Counter : Node {
    int frames = 0, ticks = 0;
    bool free_in_process = false;
    void process(double) override {
        ++frames;
        if (free_in_process) queue_free();
    }
    void physics_process(double) override { ++ticks; }
};

TEST(Tree, NodeFreedInItsOwnUpdateIsNeverCalledAgain) {
    Tree t;
    auto* c = t.root()->add<Counter>();
    c->free_in_process = true;
    t.step(1.0 / 60);
    EXPECT_EQ(t.root()->child_count(), 0u);
}

// A node taken out of the tree after it (or a child) was queued for freeing belongs to the caller:
// the frame's end must neither free it again nor touch it once the caller has let it go.
TEST(Tree, RemovingAQueuedSubtreeTakesItOffTheFreeQueue) {
    Tree t;
    auto* parent = t.root()->add<Node>();
    auto* child = parent->add<Counter>();
    auto* kept = t.root()->add<Node>();
    // The child is queued, not the parent that gets removed, so taking a subtree out has to clear
    // queue entries for its descendants as well.
    child->queue_free();
    kept->queue_free();
    auto owned = t.root()->remove_child(parent);
    ASSERT_NE(owned, nullptr);
    // Destroys parent and child before the frame ends. A queue entry left behind would now point
    // at freed memory when step runs.
    owned.reset();
    t.step(1.0 / 60);
    EXPECT_EQ(t.root()->child_count(), 0u) << "other queued nodes still go";
}

TEST(Tree, NodeFreedInASignalHandlerGetsNoMoreCallsThatFrame) {
    Tree t;
    Signal<> sig;
    auto* a = t.root()->add<Counter>();
    auto* b = t.root()->add<Counter>();
    int b_calls = 0;
    // Cleared after the first call because the handler runs again in the second emit, when b has
    // already been destroyed and a raw pointer to it would dangle.
    Node* victim = b;
    sig.connect(a->lifetime(), [&] {
        if (victim) victim->queue_free();
        victim = nullptr;
    });
    // Connected after a's handler, so b is queued while the same emit still has b's handler ahead
    // of it. The count stays 0 even before step, which shows that queue_free cuts the connection
    // at once and not at the frame's end.
    sig.connect(b->lifetime(), [&] { ++b_calls; });
    sig.emit();
    EXPECT_EQ(b_calls, 0);
    t.step(1.0 / 60);
    EXPECT_EQ(a->frames, 1);
    EXPECT_EQ(t.root()->child_count(), 1u);
    sig.emit();
    EXPECT_EQ(b_calls, 0);
    EXPECT_EQ(sig.connection_count(), 1u);
}

TEST(Tree, ConnectionEndsWithSubscriber) {
    Tree t;
    Signal<int> sig;
    int got = 0;
    {
        // The inner block ends the owner's life between the two emits, so only the 2 arrives; a
        // surviving connection would make the sum 7.
        auto owner = std::make_unique<Node>();
        sig.connect(owner->lifetime(), [&](int v) { got += v; });
        sig.emit(2);
    }
    sig.emit(5);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(sig.connection_count(), 0u);
}

TEST(Tree, TimerAndTweenDieWithTheirNode) {
    Tree t;
    auto* n = t.root()->add<Node>();
    bool fired = false;
    float v = 0.0f;
    n->create_timer(0.5, [&] { fired = true; });
    n->create_tween()->tween([&](float x) { v = x; }, 0.0f, 1.0f, 1.0);
    t.step(0.25);
    EXPECT_NEAR(v, 0.25f, 1e-5);
    n->queue_free();
    // Takes the total time to 0.75, past the timer's 0.5, so both the timer and the tween would
    // have shown themselves here had they outlived the queue_free.
    t.step(0.5);
    t.step(1.0);
    EXPECT_FALSE(fired);
    EXPECT_NEAR(v, 0.25f, 1e-5);
}

TEST(Tree, TimerFiresOnceAfterItsTime) {
    Tree t;
    int fired = 0;
    t.root()->create_timer(0.5, [&] { ++fired; });
    t.step(0.3);
    EXPECT_EQ(fired, 0);
    t.step(0.3);
    t.step(0.3);
    EXPECT_EQ(fired, 1);
}

// A chain of waits, each started from the previous one's callback, takes the sum of its waits
// even when every frame is as long as a wait.
TEST(Tree, ATimerStartedInATimersCallbackWaitsItsOwnTime) {
    Tree t;
    std::vector<uint64_t> fired_in_frame;
    // A named std::function and not a plain lambda, since the callback has to hand itself to the
    // next timer.
    std::function<void()> next = [&] {
        fired_in_frame.push_back(t.frame());
        if (fired_in_frame.size() < 4) t.root()->create_timer(0.25, next);
    };
    t.root()->create_timer(0.25, next);
    for (int i = 0; i < 6; ++i) t.step(0.25);
    // One callback per frame: a new timer served within the frame that started it would repeat a
    // frame number, and one that began a frame late would leave gaps.
    EXPECT_EQ(fired_in_frame, (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST(Tree, ATimerStartedDuringAFrameCountsFromTheNextOne) {
    Tree t;
    struct Starter : Node {
        bool fired = false;
        void process(double) override {
            // Clearing processing right after this keeps the timer to a single start; a second one
            // would blur the timing checked below.
            if (processing) create_timer(0.5, [this] { fired = true; });
            processing = false;
        }
    };
    auto* s = t.root()->add<Starter>();
    // The timer starts in this frame, whose 0.25 must not count. The next steps add 0.25 + 0.125 =
    // 0.375, then 0.5, when it fires. Counting this frame as well would reach 0.625 by the third
    // step and fire too early. The step lengths are binary fractions, so the sums are exact.
    t.step(0.25);
    t.step(0.25);
    t.step(0.125);
    EXPECT_FALSE(s->fired) << "0.375 s since it started";
    t.step(0.125);
    EXPECT_TRUE(s->fired);
}

TEST(Tree, TweenSequenceRunsStepsInOrderAndStops) {
    Tree t;
    auto* n = t.root()->add<Node>();
    float x = 0.0f;
    std::vector<std::string> log;
    auto* tw = n->create_tween();
    tw->tween_value(&x, 2.0f, 0.5)->call([&] { log.push_back("mid"); })->tween_value(&x, 0.0f, 0.5);
    t.step(0.25);
    EXPECT_NEAR(x, 1.0f, 1e-5);
    // Crosses a step boundary: 0.25 finishes the rise to 2, the call runs, and the leftover 0.25
    // goes into the second tween, halfway from 2 back to 0. Losing the leftover would leave x at
    // 2.
    t.step(0.5);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NEAR(x, 1.0f, 1e-5);
    tw->stop();
    // Without the stop this would carry x on to 0.
    t.step(0.5);
    EXPECT_NEAR(x, 1.0f, 1e-5);
}

class PhysicsRate : public ::testing::TestWithParam<double> {};

TEST_P(PhysicsRate, OneSimulatedSecondHolds60Ticks) {
    Tree t;
    auto* c = t.root()->add<Counter>();
    const double fps = GetParam();
    const int frames = static_cast<int>(fps);
    for (int i = 0; i < frames; ++i) t.step(1.0 / fps);
    // One tick of slack, since the rounded sum of the frame times may fall just short of the last
    // tick. Frames are counted exactly.
    EXPECT_NEAR(c->ticks, 60, 1);
    EXPECT_EQ(c->frames, frames);
}
INSTANTIATE_TEST_SUITE_P(FrameRates, PhysicsRate, ::testing::Values(30.0, 60.0, 75.0, 144.0, 240.0));

TEST(Tree, LongFrameObeysCatchUpCap) {
    Tree t;
    auto* c = t.root()->add<Counter>();
    // Two seconds would be 120 ticks at 60 a second. The excess over the cap is dropped and not
    // owed, so the normal frame that follows runs just one tick.
    t.step(2.0);
    EXPECT_EQ(c->ticks, Tree::MAX_PHYSICS_STEPS);
    t.step(1.0 / 60);
    EXPECT_EQ(c->ticks, Tree::MAX_PHYSICS_STEPS + 1);
}

TEST(Pcg32, SameSeedSamePinnedSequence) {
    Pcg32 a(42), b(42);
    // Braced initialisers are evaluated left to right, so the array holds the draws in order.
    const uint32_t first[3] = {a.next_u32(), a.next_u32(), a.next_u32()};
    EXPECT_EQ(first[0], b.next_u32());
    EXPECT_EQ(first[1], b.next_u32());
    EXPECT_EQ(first[2], b.next_u32());
    // The reference PCG32 sequence for state 42, stream 54; pinned so that a change to the
    // generator, which would move every prop on some peers, fails here.
    Pcg32 ref(42, 54);
    EXPECT_EQ(ref.next_u32(), 0xa15c02b7u);
    EXPECT_EQ(ref.next_u32(), 0x7b47f409u);
    EXPECT_EQ(ref.next_u32(), 0xba1d3330u);
    // Seeding without a stream gives a different sequence from stream 54, so it is pinned
    // separately.
    Pcg32 game_stream(42);
    EXPECT_EQ(game_stream.next_u32(), 492690617u);
    EXPECT_EQ(game_stream.next_u32(), 1919685028u);
}

// The range includes both ends: -3 to 3 has seven values, and 2000 draws from a fixed seed have to
// meet the outer two.
TEST(Pcg32, IntegerRangeHitsBothEndsAndNothingOutside) {
    Pcg32 r(7);
    bool lo = false, hi = false;
    for (int i = 0; i < 2000; ++i) {
        int64_t v = r.randi_range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        lo |= v == -3;
        hi |= v == 3;
    }
    EXPECT_TRUE(lo && hi);
    EXPECT_EQ(r.randi_range(5, 5), 5);
}

TEST(Pcg32, RealsStayInHalfOpenRange) {
    Pcg32 r(9);
    for (int i = 0; i < 5000; ++i) {
        double v = r.randf();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        double w = r.randf_range(-6.0, 6.0);
        ASSERT_GE(w, -6.0);
        ASSERT_LT(w, 6.0);
    }
}

}  // namespace
