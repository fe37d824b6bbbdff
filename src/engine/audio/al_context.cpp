/*
 * Keeps OpenAL calls on the right context. Sources go through their context's bind() before
 * touching OpenAL, and g_bound remembers the last one bound so that repeated calls skip the
 * switch. A source's shared pointer keeps its context alive until the source is deleted.
 */
#include "engine/audio/al_context.h"

namespace tob::detail {

namespace {
const AlContext* g_bound = nullptr;
}

AlContext::AlContext(ALCdevice* d, ALCcontext* c, bool lb, int ch)
    : device(d), context(c), loopback(lb), channels(ch) {}

AlContext::~AlContext() {
    if (context) {
        if (g_bound == this || alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    // A stale pointer could match a later context allocated at the same address, and bind() would
    // then skip making it current.
    if (g_bound == this) g_bound = nullptr;
    if (device) alcCloseDevice(device);
}

bool AlContext::bind() const {
    if (!context) return false;
    if (g_bound != this) {
        alcMakeContextCurrent(context);
        g_bound = this;
    }
    return true;
}

AlSource::AlSource(std::shared_ptr<AlContext> c) : ctx(std::move(c)) {
    if (!ctx->bind()) return;
    // Clears an older error, so the check below sees only that of alGenSources.
    alGetError();
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() == AL_NO_ERROR) id = name;
}

AlSource::~AlSource() {
    if (!bind()) return;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
}

void AlSource::rewind_with(ALuint buffer) {
    if (!bind()) return;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
}

void AlSource::stop() {
    if (bind()) alSourceStop(id);
}

bool AlSource::playing() const {
    if (!bind()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace tob::detail
