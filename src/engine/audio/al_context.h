#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>

namespace tob::detail {

// One device with one context. OpenAL has a single current context per process, so every use
// binds its own first; several devices can then live side by side (one per peer in a test).
struct AlContext {
    AlContext(ALCdevice* d, ALCcontext* c, bool loopback, int channels);
    ~AlContext();
    AlContext(const AlContext&) = delete;
    AlContext& operator=(const AlContext&) = delete;

    // Makes this context current; false when there is none.
    bool bind() const;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int channels = 0;
};

// One OpenAL source; id 0 when there is no device or the library ran out of sources.
struct AlSource {
    explicit AlSource(std::shared_ptr<AlContext> ctx);
    ~AlSource();
    AlSource(const AlSource&) = delete;
    AlSource& operator=(const AlSource&) = delete;

    bool bind() const { return id != 0 && ctx->bind(); }
    // Stops it and attaches `buffer` (0 detaches), ready to be set up and played from the start.
    void rewind_with(ALuint buffer);
    void stop();
    bool playing() const;

    std::shared_ptr<AlContext> ctx;
    ALuint id = 0;
};

}  // namespace tob::detail
