/*
 * Checks what reaches the mix when sounds are played flat or in space, by reading samples back
 * from a loopback device. Time moves only by hand: render() mixes that many frames, and
 * tree.step() lets nodes pass on positions and report ends, so the order of the two matters. Most
 * tests share a fixture with a device, a long tone and a tree; the last two build their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio_loopback.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_player.h"
#include "engine/core/tree.h"
#include "engine/render/scene.h"

using namespace tob;

namespace {

constexpr int RATE = 22050;

// A wave takes 2 pi / 0.05, about 126 samples, so any longer stretch comes close to the amplitude,
// which is what peak() looks for.
std::vector<int16_t> tone(size_t n, int16_t amplitude = 16000, double step = 0.05) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<int16_t>(amplitude * std::sin(static_cast<double>(i) * step));
    return s;
}

class AudioLoopback : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(device.is_loopback()) << "OpenAL Soft without ALC_SOFT_loopback"; }
    // Full volume up to 18 units, falling to none at 90. The tree owns the player, and the caller
    // starts it.
    AudioPlayer3D* positional(const glm::vec3& pos, double db = 0.0) {
        auto* p = tree.root()->add<AudioPlayer3D>(device);
        p->buffer = long_tone;
        p->reference_distance = 18.0f;
        p->max_distance = 90.0f;
        p->volume_db = db;
        p->position = pos;
        return p;
    }
    // A change of gain fades in over the next mixed block: mix one short block before measuring.
    void settle() { device.render(128); }

    // The order matters: long_tone needs the device when it is made, and members are destroyed in
    // reverse, so the tree's players go before the buffer and the device.
    AudioDevice device = mono_loopback(RATE);
    std::shared_ptr<const AudioBuffer> long_tone = device.create_buffer(tone(4000), RATE);
    Tree tree;
};

TEST_F(AudioLoopback, FlatPlayerMixesTheBufferUnchanged) {
    const auto samples = tone(2000);
    AudioPlayer player(device);
    player.play(device.create_buffer(samples, RATE));
    EXPECT_TRUE(player.is_playing());
    // The 500 frames past the end show that silence follows and that the player stops by itself.
    const auto mix = device.render(2500);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_FLOAT_EQ(mix[i], samples[i] / 32768.0f) << "frame " << i;
    EXPECT_EQ(peak(mix, samples.size()), 0.0f);
    EXPECT_FALSE(player.is_playing());
}

// The gain is 10^(dB / 20), so -6 dB gives 0.501. An amplitude of 16000 leaves room for +6 dB:
// 1.995 * 16000 / 32768 = 0.974, still below full scale.
TEST_F(AudioLoopback, FlatVolumeIsInDecibels) {
    struct Case {
        double db;
        float gain;
    };
    // +6 dB must not be cut to 1.
    const Case cases[] = {{0.0, 1.0f}, {-6.0, 0.501f}, {-20.0, 0.1f}, {6.0, 1.995f}};
    AudioPlayer player(device);
    for (const Case& c : cases) {
        player.play(long_tone, c.db);
        EXPECT_NEAR(peak(device.render(4000)), c.gain * 16000 / 32768.0f, 0.005f) << c.db << " dB";
    }
}

TEST_F(AudioLoopback, FlatPlayerRestartsWithAnotherBuffer) {
    const auto quiet = tone(1000, 4000);
    AudioPlayer player(device);
    player.play(long_tone);
    device.render(500);
    // The first tone has 3500 of its 4000 frames left here, so it would be heard past frame 1000
    // if it were not replaced.
    player.play(device.create_buffer(quiet, RATE));
    EXPECT_EQ(player.buffer()->samples(), quiet);
    const auto mix = device.render(2000);
    EXPECT_FLOAT_EQ(mix[10], quiet[10] / 32768.0f);
    EXPECT_NEAR(peak(mix, 0, 1000), 4000 / 32768.0f, 0.002f);
    EXPECT_EQ(peak(mix, 1000), 0.0f) << "the first buffer went on";
}

TEST_F(AudioLoopback, PositionalLoudnessFallsLinearlyToNothingAtTheMaximum) {
    struct Case {
        float distance;
        float gain;
    };
    // Between the two distances the gain is (90 - d) / (90 - 18): at 54 units, 36 / 72 = 0.5.
    const Case cases[] = {{0.0f, 1.0f},  {10.0f, 1.0f}, {18.0f, 1.0f},
                          {54.0f, 0.5f}, {90.0f, 0.0f}, {100.0f, 0.0f}};
    for (const Case& c : cases) {
        auto* p = positional({0.0f, 0.0f, -c.distance});
        p->play();
        EXPECT_NEAR(peak(device.render(4000)), c.gain * 16000 / 32768.0f, 0.005f) << c.distance << " units";
        p->stop();
    }
}

TEST_F(AudioLoopback, PositionalGainAboveOneIsKept) {
    positional({10.0f, 0.0f, 0.0f}, 6.0)->play();
    EXPECT_NEAR(peak(device.render(4000)), 1.995f * 16000 / 32768.0f, 0.005f);
}

TEST_F(AudioLoopback, PositionalPlayerFollowsItsNode) {
    auto* p = positional({100.0f, 0.0f, 0.0f});
    p->play();
    EXPECT_EQ(peak(device.render(500)), 0.0f);
    // The new position reaches the device at the next step. Only 1128 frames are mixed in all, so
    // the 4000-frame tone is still playing.
    p->position = {10.0f, 0.0f, 0.0f};
    tree.step(1.0 / 60);
    settle();
    EXPECT_NEAR(peak(device.render(500)), 16000 / 32768.0f, 0.005f);
}

TEST_F(AudioLoopback, FinishedIsReportedOnceWhenTheSoundEnds) {
    auto* p = positional({});
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->play();
    device.render(3000);
    tree.step(1.0 / 60);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(p->is_playing());
    // 3000 + 1500 frames pass the tone's 4000. The first step then reports the end, and the second
    // shows that it is not reported again.
    device.render(1500);
    tree.step(1.0 / 60);
    tree.step(1.0 / 60);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(p->is_playing());
}

TEST_F(AudioLoopback, StoppedOrFreedPlayerFallsSilentWithoutReportingAnEnd) {
    auto* stopped = positional({});
    auto* freed = positional({});
    int finished = 0;
    stopped->finished.connect([&] { ++finished; });
    stopped->play();
    freed->play();
    device.render(100);
    stopped->stop();
    freed->queue_free();
    tree.step(1.0 / 60);
    EXPECT_EQ(tree.root()->child_count(), 1u);
    EXPECT_EQ(peak(device.render(1000)), 0.0f);
    tree.step(1.0 / 60);
    EXPECT_EQ(finished, 0);
}

TEST_F(AudioLoopback, ListenerFollowsTheCurrentCamera) {
    auto* older = tree.root()->add<Camera3D>();
    auto* newer = tree.root()->add<Camera3D>();
    auto* unused = tree.root()->add<Camera3D>();
    // 5 units from the sound, so heard at full volume; the origin and the unused camera are both
    // more than 90 away from it.
    newer->position = {95.0f, 0.0f, 0.0f};
    unused->position = {-95.0f, 0.0f, 0.0f};
    older->make_current();
    newer->make_current();
    auto* listener = tree.root()->add<AudioListener>(device);
    positional({100.0f, 0.0f, 0.0f})->play();
    EXPECT_EQ(peak(device.render(200)), 0.0f) << "heard before the listener moved";
    tree.step(1.0 / 60);
    EXPECT_EQ(listener->camera(), newer);
    settle();
    EXPECT_NEAR(peak(device.render(1000)), 16000 / 32768.0f, 0.005f);
    // The camera moves away within a frame: the listener goes with it at the frame's end.
    newer->position = {0.0f, 0.0f, 0.0f};
    // The listener is now 100 units from the tone, which still has frames left, so the silence
    // comes from the distance.
    tree.step(1.0 / 60);
    settle();
    EXPECT_EQ(peak(device.render(200)), 0.0f);
}

TEST_F(AudioLoopback, ListenerGoesWithItsNode) {
    auto* cam = tree.root()->add<Camera3D>();
    cam->make_current();
    auto* listener = tree.root()->add<AudioListener>(device);
    tree.step(1.0 / 60);
    listener->queue_free();
    cam->queue_free();
    tree.step(1.0 / 60);
    tree.step(1.0 / 60);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(AudioLoopback, DevicesSideBySideMixOnlyTheirOwnSounds) {
    AudioDevice other = mono_loopback(RATE);
    AudioPlayer here(device), there(other);
    here.play(long_tone);
    // A quarter of the other amplitude, so a sound reaching the wrong device would show in its
    // peak.
    there.play(other.create_buffer(tone(4000, 4000), RATE));
    EXPECT_NEAR(peak(device.render(4000)), 16000 / 32768.0f, 0.002f);
    EXPECT_NEAR(peak(other.render(4000)), 4000 / 32768.0f, 0.002f);
}

TEST(AudioWithoutDevice, EverythingWorksSilently) {
    AudioDevice none("no such output device");
    EXPECT_FALSE(none.available());
    EXPECT_TRUE(none.render(100).empty());
    none.set_listener(glm::mat4(1.0f));
    const auto samples = tone(RATE / 2);
    auto buffer = none.create_buffer(samples, RATE);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->samples(), samples);
    EXPECT_DOUBLE_EQ(buffer->duration(), 0.5);

    AudioPlayer flat(none);
    flat.play(buffer, -6.0);
    EXPECT_FALSE(flat.is_playing());

    // Whoever waits for a positional sound's end still gets it, after the sound's length.
    Tree tree;
    auto* p = tree.root()->add<AudioPlayer3D>(none);
    p->buffer = buffer;
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->play();
    // 29 steps make 0.483 seconds, short of the sound's 0.5. The 30th lands on 0.5, where rounding
    // may decide either way, so a 31st makes sure.
    for (int i = 0; i < 29; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(finished, 0);
    tree.step(1.0 / 60);
    tree.step(1.0 / 60);
    EXPECT_EQ(finished, 1);
}

TEST(AudioBuffers, BadInputGivesNoBuffer) {
    AudioDevice device = mono_loopback(RATE);
    EXPECT_FALSE(device.create_buffer(tone(10), 0));
    // No samples still give a buffer, unlike a rate of 0, but playing it starts nothing.
    auto empty = device.create_buffer({}, RATE);
    ASSERT_TRUE(empty);
    AudioPlayer player(device);
    player.play(empty);
    EXPECT_FALSE(player.is_playing());
    player.play(nullptr);
    EXPECT_FALSE(player.is_playing());
}

}  // namespace
