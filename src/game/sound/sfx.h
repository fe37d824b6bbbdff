#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_player.h"
#include "engine/core/node.h"
#include "engine/core/rate_limit.h"

namespace game {

// Every sound of the game, synthesised once at start and played by name: flat through a pool of
// ten players used in turn, or at a point in the world through a player of its own.
//
// Made Beside, the device is opened and the sounds are synthesised on a thread of their own while
// the caller goes on (the program draws its first frame meanwhile); the first call that needs them
// waits for that thread, and nothing else touches the sound library before. In a browser page, which
// has no threads, that first call makes them.
class Sfx {
  public:
    static constexpr int RATE = 22050;
    static constexpr size_t POOL_SIZE = 10;
    static constexpr float POSITIONAL_REFERENCE = 18.0f;
    static constexpr float POSITIONAL_MAX = 90.0f;
    static constexpr double POSITIONAL_DB = 6.0;
    // Positional sounds started per second at most: a game makes a few, a peer's flood of hints
    // must not make thousands of players.
    static constexpr double POSITIONAL_PER_SECOND = 24.0;
    // The sounds in the order they are made.
    static constexpr std::array<std::string_view, 10> NAMES = {"win",   "ding",  "round", "click", "poof",
                                                               "swish", "catch", "wrong", "hint",  "whistle"};

    struct Beside {
        std::function<tob::AudioDevice()> open = [] { return tob::AudioDevice(); };
    };

    // Synthesises every sound. Without a usable device everything still works and stays silent.
    explicit Sfx(tob::AudioDevice device = tob::AudioDevice());
    explicit Sfx(Beside beside);
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // Plays the sound flat at `vol_db` (0 = as made, -6 about half the amplitude); an unknown name
    // plays nothing. The eleventh call cuts off the sound started ten calls before it.
    void play(std::string_view sound, double vol_db = 0.0);
    // Plays the sound at the world point `pos` from a player attached to `parent`, which frees it
    // when it ends or goes with `parent`. Unknown names, a missing parent and sounds past the ceiling
    // of POSITIONAL_PER_SECOND play nothing.
    void play_at(std::string_view sound, const glm::vec3& pos, tob::Node* parent);

    // The master volume in percent (0..100, loudness rising evenly with it), or silence when muted.
    void set_volume(int percent, bool mute);
    float master_gain() const { return _master; }

    // Adds to `root` the node that moves the listener to the current camera below `root` at the end
    // of every frame; positional sounds are heard from there.
    tob::AudioListener* listen_in(tob::Node* root) const;

    // The buffer of a sound, or null for an unknown name.
    std::shared_ptr<const tob::AudioBuffer> stream(std::string_view sound) const;
    const tob::AudioDevice& device() const { return _sounds().device; }

    // The samples of every sound, in the order of NAMES.
    static std::vector<std::vector<int16_t>> synthesize();
    // Real samples to 16-bit: clamped to -1..1, scaled by 32000 and truncated toward zero.
    static std::vector<int16_t> to_pcm16(std::span<const double> values);

  private:
    struct Sounds {
        explicit Sounds(tob::AudioDevice d);
        tob::AudioDevice device;
        std::map<std::string, std::shared_ptr<const tob::AudioBuffer>, std::less<>> streams;
        std::vector<std::unique_ptr<tob::AudioPlayer>> players;
    };
    // The device and the sounds, once the thread that made them is done.
    Sounds& _sounds() const;

    static std::vector<double> _sweep(double f0, double f1, double dur, double vol, double vibrato = 0.0);
    static std::vector<double> _notes(std::span<const double> freqs, std::span<const double> durs,
                                      double vol);
    static std::vector<double> _noise(double dur, double vol, int bright);

    mutable std::future<std::unique_ptr<Sounds>> _making;
    mutable std::unique_ptr<Sounds> _made;
    size_t _idx = 0;
    float _master = 1.0f;
    tob::RateLimit _positional{POSITIONAL_PER_SECOND};
};

}  // namespace game
