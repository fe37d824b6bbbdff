#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tob {

namespace detail {
struct AlContext;
}

// The format of a loopback device: nothing reaches a sound card, the mix is read back with render().
struct LoopbackFormat {
    int rate = 44100;
    int channels = 2;  // 1 or 2
};

// A mono 16-bit sound held in memory, ready to be played by any number of players.
class AudioBuffer {
  public:
    ~AudioBuffer();
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    const std::vector<int16_t>& samples() const { return _samples; }
    int rate() const { return _rate; }
    double duration() const { return _rate > 0 ? static_cast<double>(_samples.size()) / _rate : 0.0; }
    // The OpenAL name; 0 when there is no device (the samples are kept all the same).
    uint32_t al_name() const { return _name; }

  private:
    friend class AudioDevice;
    AudioBuffer(std::shared_ptr<detail::AlContext> ctx, std::vector<int16_t> samples, int rate);

    std::shared_ptr<detail::AlContext> _ctx;
    std::vector<int16_t> _samples;
    int _rate = 0;
    uint32_t _name = 0;
};

// A handle to an OpenAL output device and its context. Copies share the device, which closes when
// the last handle, buffer and player made from it are gone. When no device can be opened the handle
// is silent: everything made from it works and plays nothing.
class AudioDevice {
  public:
    // The system's default output, or the named one.
    explicit AudioDevice(const std::string& device_name = {});
    explicit AudioDevice(const LoopbackFormat& format);

    bool available() const;
    bool is_loopback() const;
    int loopback_channels() const;

    // Mixes the next `frames` frames of a loopback device as interleaved floats; empty otherwise.
    std::vector<float> render(size_t frames);

    // Places the listener at a transform: its translation, looking along its -z, its +y up.
    void set_listener(const glm::mat4& transform);
    // Scales everything the device plays (the listener's gain): 1 as made, 0 silent.
    void set_master_gain(float gain);

    std::shared_ptr<const AudioBuffer> create_buffer(std::span<const int16_t> samples, int rate) const;

    const std::shared_ptr<detail::AlContext>& context() const { return _ctx; }

  private:
    std::shared_ptr<detail::AlContext> _ctx;
};

// Linear gain of a volume in decibels (0 dB = 1, -6 dB about one half).
float db_to_gain(double db);

}  // namespace tob
