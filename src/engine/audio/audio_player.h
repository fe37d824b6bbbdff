#pragma once
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/node3d.h"
#include "engine/core/signal.h"

namespace tob {

namespace detail {
struct AlSource;
}

// A flat player: the same loudness wherever the listener is.
class AudioPlayer {
  public:
    explicit AudioPlayer(const AudioDevice& device);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Plays `buffer` from its start at `volume_db`, cutting off whatever this player still played.
    void play(std::shared_ptr<const AudioBuffer> buffer, double volume_db = 0.0);
    void stop();
    bool is_playing() const;
    const std::shared_ptr<const AudioBuffer>& buffer() const { return _buffer; }

  private:
    // Declared first so that it outlives the source it is attached to.
    std::shared_ptr<const AudioBuffer> _buffer;
    std::unique_ptr<detail::AlSource> _source;
};

// A player at its node's place in the world. Full volume up to `reference_distance` from the
// listener, fading linearly to nothing at `max_distance`. Follows its node every frame and emits
// `finished` once when a sound it started has played to its end (stop() emits nothing).
class AudioPlayer3D : public Node3D {
  public:
    explicit AudioPlayer3D(const AudioDevice& device);
    ~AudioPlayer3D() override;

    std::shared_ptr<const AudioBuffer> buffer;
    double volume_db = 0.0;
    float reference_distance = 1.0f;
    float max_distance = 100.0f;

    Signal<> finished;

    // Starts `buffer` from its beginning at the node's global position.
    void play();
    void stop();
    bool is_playing() const { return _playing; }

    void process(double dt) override;
    void exit_tree() override;

  private:
    void _place();

    std::shared_ptr<const AudioBuffer> _attached;
    std::unique_ptr<detail::AlSource> _source;
    bool _playing = false;
    // Without a device the sound still takes its time, so that whoever waits for the end gets it.
    double _elapsed = 0.0;
};

}  // namespace tob
