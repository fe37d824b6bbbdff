/*
 * Plays the game's sound effects into a loopback audio device and checks the mixed frames against
 * the synthesised samples. In the fixture, Sfx feeds the device, render() pulls mono frames out of
 * it, and steps() advances the scene tree that holds the positional players. Audio time moves with
 * render() and tree time with steps(), so a test that waits for a heard positional player to
 * disappear needs both, in that order. The last three tests build their own Sfx to cover start-up
 * on a thread, a device that does not exist, and a listener placed at a camera.
 */
#include <gtest/gtest.h>

#include <future>

#include "audio_loopback.h"
#include "engine/core/node3d.h"
#include "engine/core/tree.h"
#include "engine/render/scene.h"
#include "game/sound/sfx.h"

namespace {

using game::Sfx;

// Scales a signed 16-bit sample to the mixer's float range: -32768 becomes -1.0 and 16384 becomes
// 0.5.
constexpr float FULL = 1.0f / 32768.0f;
// +6 dB as a linear gain.
constexpr float POSITIONAL_GAIN = 1.9953f;

// Members are built in declaration order, so the device exists before the Sfx that takes it.
// Destruction runs backwards: the tree and its players go first, then the Sfx, then the device.
class SfxPlayback : public ::testing::Test {
  protected:
    // Without a loopback device the rendered frames would say nothing about what Sfx plays, so
    // each test stops here in that case.
    void SetUp() override { ASSERT_TRUE(sfx.device().is_loopback()); }
    std::vector<float> render(size_t frames) { return device.render(frames); }
    // Dereferences the stream unchecked, so the name has to be a known one; stream() gives an
    // empty result for others.
    const std::vector<int16_t>& samples(std::string_view name) { return sfx.stream(name)->samples(); }
    // Frames after the tree has freed what finished.
    void steps(int n) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60);
    }

    tob::AudioDevice device = mono_loopback(Sfx::RATE);
    Sfx sfx{device};
    tob::Tree tree;
};

TEST_F(SfxPlayback, StreamsHoldTheSynthesisedSounds) {
    const auto made = Sfx::synthesize();
    // NAMES and the synthesised buffers share one order, so the index pairs a name with its
    // samples.
    for (size_t i = 0; i < Sfx::NAMES.size(); ++i) {
        ASSERT_TRUE(sfx.stream(Sfx::NAMES[i])) << Sfx::NAMES[i];
        EXPECT_EQ(samples(Sfx::NAMES[i]), made[i]) << Sfx::NAMES[i];
        EXPECT_EQ(sfx.stream(Sfx::NAMES[i])->rate(), Sfx::RATE);
    }
    EXPECT_FALSE(sfx.stream("nope"));
}

TEST_F(SfxPlayback, PlayedSoundAppearsInTheMix) {
    const auto& whistle = samples("whistle");
    sfx.play("whistle");
    const auto mix = render(whistle.size() + 100);
    for (size_t i = 0; i < whistle.size(); ++i) ASSERT_FLOAT_EQ(mix[i], whistle[i] * FULL) << "frame " << i;
    // The 100 frames rendered past the end must be silent, which shows that the sound neither
    // loops nor leaves a tail.
    EXPECT_EQ(peak(mix, whistle.size()), 0.0f);
}

TEST_F(SfxPlayback, VolumeIsInDecibels) {
    const auto& swish = samples("swish");
    sfx.play("swish", -6.0);
    const auto mix = render(swish.size());
    // -6 dB is 10^(-6/20) = 0.50119 as a linear gain.
    const float expected = 0.50119f * peak(swish);
    EXPECT_NEAR(peak(mix), expected, 1e-4f);
}

TEST_F(SfxPlayback, MasterVolumeScalesFlatAndPositionalSoundsAndMuteSilences) {
    const auto& swish = samples("swish");
    struct Case {
        int percent;
        bool mute;
        float gain;
    };
    // The gain is the square of the volume fraction: 50 % gives 0.5 * 0.5 = 0.25. Values above 100
    // count as 100, so 180 gives 1.0, and mute wins over the percentage.
    for (const Case c : {Case{100, false, 1.0f}, Case{50, false, 0.25f}, Case{0, false, 0.0f},
                         Case{80, true, 0.0f}, Case{180, false, 1.0f}}) {
        sfx.set_volume(c.percent, c.mute);
        sfx.play("swish");
        // Rendering exactly the sound's length uses it up, so the next play in the loop starts
        // from a silent mix.
        EXPECT_NEAR(peak(render(swish.size())), c.gain * peak(swish), 1e-4f) << c.percent << " " << c.mute;
        sfx.play_at("hint", {0.0f, 0.0f, 10.0f}, tree.root());
        EXPECT_NEAR(peak(render(samples("hint").size())), c.gain * POSITIONAL_GAIN * peak(samples("hint")),
                    1e-4f)
            << c.percent << " " << c.mute;
    }
}

TEST_F(SfxPlayback, EleventhPlayCutsOffTheFirst) {
    const auto& click = samples("click");
    sfx.play("win");
    for (int i = 0; i < 10; ++i) sfx.play("click");
    // Ten clicks at once, and no "win" under them.
    const auto mix = render(click.size());
    for (size_t i = 0; i < click.size(); ++i)
        ASSERT_NEAR(mix[i], 10.0f * click[i] * FULL, 1e-5f) << "frame " << i;
    // "win" is far longer than a click, so it would still be heard in these frames if the eleventh
    // play had not taken its place.
    EXPECT_EQ(peak(render(4000)), 0.0f);
}

TEST_F(SfxPlayback, TenPlaysAllSound) {
    sfx.play("win");
    for (int i = 0; i < 9; ++i) sfx.play("click");
    // Skips past the clicks, so whatever is left in the next 4000 frames can only be "win".
    render(samples("click").size());
    EXPECT_GT(peak(render(4000)), 0.1f) << "the first sound was cut off early";
}

TEST_F(SfxPlayback, UnknownNamesDoNothing) {
    sfx.play("win");
    // An unknown name takes no turn in the pool: the nine clicks after it leave "win" playing.
    for (int i = 0; i < 5; ++i) sfx.play("nope");
    sfx.play("");
    for (int i = 0; i < 9; ++i) sfx.play("click");
    sfx.play_at("nope", {}, tree.root());
    EXPECT_EQ(tree.root()->child_count(), 0u);
    render(samples("click").size());
    EXPECT_GT(peak(render(4000)), 0.1f);
}

TEST_F(SfxPlayback, PlayAtWithoutParentDoesNothing) {
    sfx.play_at("hint", {}, nullptr);
    auto* going = tree.root()->add<tob::Node3D>();
    going->queue_free();
    sfx.play_at("hint", {}, going);
    // Has to be read before the step below, which frees the node and leaves the pointer dangling.
    EXPECT_EQ(going->child_count(), 0u);
    steps(1);
    EXPECT_EQ(peak(render(4000)), 0.0f);
}

TEST_F(SfxPlayback, PositionalSoundsPastTheCeilingPerSecondAreNotStarted) {
    const auto ceiling = static_cast<size_t>(Sfx::POSITIONAL_PER_SECOND);
    // No tree time passes between these calls, so they all count against the same second.
    for (int i = 0; i < 5'000; ++i) sfx.play_at("hint", {}, tree.root());
    EXPECT_EQ(tree.root()->child_count(), ceiling);
    steps(60);  // a second on: the ceiling lets as many again start
    // Counted afresh because the check below is on the difference, which holds however many
    // players of the first batch are still in the tree.
    const size_t before = tree.root()->child_count();
    for (int i = 0; i < 5'000; ++i) sfx.play_at("hint", {}, tree.root());
    EXPECT_EQ(tree.root()->child_count() - before, ceiling);
}

TEST_F(SfxPlayback, PositionalSoundIsSilentFarAwayAndFullNearby) {
    const auto& hint = samples("hint");
    // 100 units away is past the players' maximum distance of 90, so nothing is heard. The second
    // hint, at 10 units, is inside the reference distance of 18 and keeps its full +6 dB gain.
    sfx.play_at("hint", {100.0f, 0.0f, 0.0f}, tree.root());
    EXPECT_EQ(peak(render(hint.size())), 0.0f);

    sfx.play_at("hint", {0.0f, 0.0f, 10.0f}, tree.root());
    const auto mix = render(hint.size());
    for (size_t i = 0; i < hint.size(); ++i)
        ASSERT_NEAR(mix[i], POSITIONAL_GAIN * hint[i] * FULL, 1e-4f) << "frame " << i;
}

TEST_F(SfxPlayback, PlayAtPlacesThePlayerInWorldSpace) {
    auto* parent = tree.root()->add<tob::Node3D>();
    parent->position = {50.0f, 0.0f, 0.0f};
    // The position is a world position, not an offset from the parent. Taken as local it would
    // land at x = 60, beyond the reference distance, and the peak checked at the end would be
    // lower.
    sfx.play_at("hint", {10.0f, 0.0f, 0.0f}, parent);
    ASSERT_EQ(parent->child_count(), 1u);
    auto* player = dynamic_cast<tob::AudioPlayer3D*>(parent->child(0));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->global_position(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(player->reference_distance, 18.0f);
    EXPECT_FLOAT_EQ(player->max_distance, 90.0f);
    EXPECT_DOUBLE_EQ(player->volume_db, 6.0);
    EXPECT_NEAR(peak(render(samples("hint").size())), POSITIONAL_GAIN * peak(samples("hint")), 1e-4f);
}

TEST_F(SfxPlayback, PositionalPlayerRemovesItselfWhenFinished) {
    for (int i = 0; i < 3; ++i) sfx.play_at("hint", {0.0f, 0.0f, float(i)}, tree.root());
    EXPECT_EQ(tree.root()->child_count(), 3u);
    // Two steps without rendering leave the players alone, as their sound has not been played yet.
    // Only after render() has run past the end of the hint do the next steps remove them.
    steps(2);
    EXPECT_EQ(tree.root()->child_count(), 3u);
    render(samples("hint").size() + 10);
    steps(2);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(SfxPlayback, PositionalPlayerGoesWithItsParent) {
    auto* parent = tree.root()->add<tob::Node3D>();
    sfx.play_at("hint", {}, parent);
    // Stops inside the first beep, so the silence checked below comes from the parent's removal
    // and not from the sound having ended.
    render(200);
    parent->queue_free();
    steps(1);
    EXPECT_EQ(tree.root()->child_count(), 0u);
    EXPECT_EQ(peak(render(2000)), 0.0f);
}

TEST(SfxBeside, MadeOnAThreadPlaysTheSameSoundsAtTheVolumeSetMeanwhile) {
    tob::AudioDevice device = mono_loopback(Sfx::RATE);
    // The device is handed over only when the test says so: the volume is surely set before the
    // sounds are done.
    std::promise<void> go;
    // The lambda returns a copy of the device, and sounds played through that copy still come out
    // of the local one's render(). share() makes the captured future copyable, and with it the
    // lambda. The device and the promise are declared before the Sfx, so they outlive it.
    Sfx sfx(Sfx::Beside{[&device, wait = go.get_future().share()] {
        wait.wait();
        return device;
    }});
    // Set while the thread is still held back. The 0.25 gain at the end shows that the value is
    // kept and applied once the sounds are ready.
    sfx.set_volume(50, false);
    go.set_value();
    ASSERT_TRUE(sfx.device().is_loopback());
    const auto made = Sfx::synthesize();
    for (size_t i = 0; i < Sfx::NAMES.size(); ++i)
        EXPECT_EQ(sfx.stream(Sfx::NAMES[i])->samples(), made[i]) << Sfx::NAMES[i];
    const auto& swish = sfx.stream("swish")->samples();
    sfx.play("swish");
    EXPECT_NEAR(peak(device.render(swish.size())), 0.25f * peak(swish), 1e-4f);
}

TEST(SfxWithoutDevice, PlaysSilentlyAndStillCleansUp) {
    Sfx sfx(tob::AudioDevice("no such output device"));
    EXPECT_FALSE(sfx.device().available());
    ASSERT_TRUE(sfx.stream("win"));
    EXPECT_EQ(sfx.stream("win")->samples().size(), 17197u);
    // More plays than the pool of ten holds, so places are also reused when there is no device.
    for (int i = 0; i < 12; ++i) sfx.play("click", -6.0);
    tob::Tree tree;
    sfx.play_at("hint", {1.0f, 2.0f, 3.0f}, tree.root());
    EXPECT_EQ(tree.root()->child_count(), 1u);
    // Nothing is rendered here, so tree time alone has to end the hint. Twenty steps are a third
    // of a second, longer than the hint lasts.
    for (int i = 0; i < 20; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(tree.root()->child_count(), 0u) << "a silent hint lasts as long as a heard one";
}

TEST(SfxListener, PositionalSoundsAreHeardFromTheCurrentCamera) {
    tob::AudioDevice device = mono_loopback(Sfx::RATE);
    Sfx sfx(device);
    tob::Tree tree;
    auto* cam = tree.root()->add<tob::Camera3D>();
    cam->position = {200.0f, 0.0f, 0.0f};
    cam->make_current();
    EXPECT_TRUE(sfx.listen_in(tree.root()));
    EXPECT_FALSE(sfx.listen_in(nullptr));
    // Runs a frame after the camera is made current and before the sound starts, so the listener
    // has its place when the hint plays.
    tree.step(1.0 / 60);
    // Only 5 units from the camera, so at full gain. Heard from the origin it would be 205 units
    // away and silent.
    sfx.play_at("hint", {205.0f, 0.0f, 0.0f}, tree.root());
    const auto& hint = sfx.stream("hint")->samples();
    EXPECT_NEAR(peak(device.render(hint.size())), POSITIONAL_GAIN * peak(hint), 1e-4f);
}

}  // namespace
