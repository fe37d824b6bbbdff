/*
 * Two players each drive one AL source: the flat one is pinned to the listener, the positional one
 * is moved to its node's place on every update. Both must bind the source before touching it. When
 * binding fails the flat player does nothing more, while the positional one counts time itself and
 * still reports the end.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>

#include "engine/audio/al_context.h"

namespace tob {

namespace {

// Gains above 1 are cut to AL_MAX_GAIN, which is 1 unless raised.
void set_gain(ALuint id, double volume_db) {
    // The ceiling goes up before the gain is set: a gain of 2 needs a ceiling of 2, while 0.5 puts
    // it back to 1 after a louder sound.
    const float gain = db_to_gain(volume_db);
    alSourcef(id, AL_MAX_GAIN, std::max(1.0f, gain));
    alSourcef(id, AL_GAIN, gain);
}

}  // namespace

AudioPlayer::AudioPlayer(const AudioDevice& device)
    : _source(std::make_unique<detail::AlSource>(device.context())) {
    if (!_source->bind()) return;
    const ALuint id = _source->id;
    // Pinned to the listener: no panning, no distance.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::play(std::shared_ptr<const AudioBuffer> buffer, double volume_db) {
    if (!buffer) return;
    _buffer = std::move(buffer);
    if (!_source->bind()) return;
    _source->rewind_with(_buffer->al_name());
    set_gain(_source->id, volume_db);
    if (_buffer->al_name()) alSourcePlay(_source->id);
}

void AudioPlayer::stop() {
    _source->stop();
}

bool AudioPlayer::is_playing() const {
    return _source->playing();
}

AudioPlayer3D::AudioPlayer3D(const AudioDevice& device)
    : _source(std::make_unique<detail::AlSource>(device.context())) {}

AudioPlayer3D::~AudioPlayer3D() = default;

void AudioPlayer3D::play() {
    if (!buffer) return;
    // `buffer` is public and may be reassigned during playback; process() needs the one that was
    // started.
    _attached = buffer;
    // Set before binding, so that a sound without a working source still counts as playing.
    _playing = true;
    _elapsed = 0.0;
    if (!_source->bind()) return;
    const ALuint id = _source->id;
    _source->rewind_with(_attached->al_name());
    set_gain(id, volume_db);
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(id, AL_ROLLOFF_FACTOR, 1.0f);
    alSourcef(id, AL_REFERENCE_DISTANCE, reference_distance);
    alSourcef(id, AL_MAX_DISTANCE, max_distance);
    // Placed before it starts, so that it is not heard from an old position.
    _place();
    if (_attached->al_name()) alSourcePlay(id);
}

void AudioPlayer3D::stop() {
    _playing = false;
    _source->stop();
}

void AudioPlayer3D::_place() {
    if (!_source->bind()) return;
    const glm::vec3 p = global_position();
    alSource3f(_source->id, AL_POSITION, p.x, p.y, p.z);
}

void AudioPlayer3D::process(double dt) {
    if (!_playing) return;
    bool done = false;
    if (_source->bind() && _attached->al_name()) {
        done = !_source->playing();
        if (!done) _place();
    } else {
        // A 2 s buffer with steps of 0.5 s finishes on the fourth call.
        _elapsed += dt;
        done = _elapsed >= _attached->duration();
    }
    if (done) {
        // Cleared before emitting, so that a handler can call play() again without its new state
        // being overwritten.
        _playing = false;
        finished.emit();
    }
}

void AudioPlayer3D::exit_tree() {
    stop();
}

}  // namespace tob
