#include "engine/audio/audio_device.h"

#include <AL/alext.h>
#include <AL/efx.h>
#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/al_context.h"

namespace tob {

namespace {

using detail::AlContext;

#ifndef __EMSCRIPTEN__
void ignore_alsa_message(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA and OpenAL each print their failures (ten lines) while a device is
// sought, which reads as the program failing; callers see available() and can say it once. Done
// while the program loads, before any thread or call to OpenAL, which reads its log level on first
// use; a log level the user set is kept.
[[maybe_unused]] const bool g_sound_libraries_quiet = [] {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    snd_lib_error_set_handler(ignore_alsa_message);
    return true;
}();
#endif

std::shared_ptr<AlContext> finish_open(ALCdevice* dev, const ALCint* attrs, bool loopback, int channels) {
    if (!dev) return std::make_shared<AlContext>(nullptr, nullptr, loopback, 0);
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx) {
        alcCloseDevice(dev);
        return std::make_shared<AlContext>(nullptr, nullptr, loopback, 0);
    }
    auto state = std::make_shared<AlContext>(dev, ctx, loopback, channels);
    state->bind();
    // Every positional sound fades linearly from its reference distance and is silent at its maximum.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    return state;
}

}  // namespace

AudioDevice::AudioDevice(const std::string& device_name) {
    ALCdevice* dev = alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
    // No effect sends: nothing here uses effects, and every voice the library keeps would carry
    // their mixing state. The hint is the effects extension's: a library without it (a browser's)
    // refuses to make a context with it.
    const bool effects = dev && alcIsExtensionPresent(dev, "ALC_EXT_EFX");
    const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    _ctx = finish_open(dev, effects ? attrs : nullptr, false, 0);
}

AudioDevice::AudioDevice(const LoopbackFormat& format) {
    auto open_loopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    const ALCint channels = format.channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    ALCdevice* dev = open_loopback ? open_loopback(nullptr) : nullptr;
    if (dev && (!supported || !supported(dev, format.rate, channels, ALC_FLOAT_SOFT))) {
        alcCloseDevice(dev);
        dev = nullptr;
    }
    // No HRTF: the mix must be plain panning so that what is read back is what was played.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            channels,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            format.rate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_MAX_AUXILIARY_SENDS,
                            0,
                            0};
    _ctx = finish_open(dev, attrs, true, format.channels == 1 ? 1 : 2);
}

bool AudioDevice::available() const {
    return _ctx->context != nullptr;
}

bool AudioDevice::is_loopback() const {
    return _ctx->loopback && available();
}

int AudioDevice::loopback_channels() const {
    return is_loopback() ? _ctx->channels : 0;
}

std::vector<float> AudioDevice::render(size_t frames) {
    if (!is_loopback() || frames == 0) return {};
    static const auto render_samples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!render_samples) return {};
    std::vector<float> out(frames * static_cast<size_t>(_ctx->channels));
    _ctx->bind();
    render_samples(_ctx->device, out.data(), static_cast<ALCsizei>(frames));
    return out;
}

void AudioDevice::set_listener(const glm::mat4& transform) {
    if (!_ctx->bind()) return;
    const glm::vec3 pos(transform[3]);
    glm::vec3 forward = -glm::vec3(transform[2]);
    glm::vec3 up(transform[1]);
    if (glm::length(forward) < 1e-6f || glm::length(up) < 1e-6f) return;
    forward = glm::normalize(forward);
    up = glm::normalize(up);
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, pos.x, pos.y, pos.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::set_master_gain(float gain) {
    if (!_ctx->bind()) return;
    alListenerf(AL_GAIN, std::max(gain, 0.0f));
}

std::shared_ptr<const AudioBuffer> AudioDevice::create_buffer(std::span<const int16_t> samples,
                                                              int rate) const {
    if (rate <= 0) return nullptr;
    return std::shared_ptr<const AudioBuffer>(
        new AudioBuffer(_ctx, std::vector<int16_t>(samples.begin(), samples.end()), rate));
}

AudioBuffer::AudioBuffer(std::shared_ptr<detail::AlContext> ctx, std::vector<int16_t> samples, int rate)
    : _ctx(std::move(ctx)), _samples(std::move(samples)), _rate(rate) {
    if (_samples.empty() || !_ctx->bind()) return;
    ALuint name = 0;
    alGetError();
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return;
    alBufferData(name, AL_FORMAT_MONO16, _samples.data(),
                 static_cast<ALsizei>(_samples.size() * sizeof(int16_t)), rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &name);
        return;
    }
    _name = name;
}

AudioBuffer::~AudioBuffer() {
    if (_name && _ctx->bind()) {
        ALuint name = _name;
        alDeleteBuffers(1, &name);
    }
}

float db_to_gain(double db) {
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

}  // namespace tob
