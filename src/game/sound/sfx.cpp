/*
 * Synthesizes the game's short sounds as 16-bit samples and plays them flat or at a point in the
 * world. The generators return samples as doubles, `to_pcm16` converts them, and `Sounds` loads
 * them into device buffers under their names. That work may run on another thread, so the playing
 * code reaches the device through `_sounds()`, which waits for it to finish and keeps the result.
 */
#include "game/sound/sfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "engine/core/tree.h"

namespace game {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
// Each note fades to nothing over its last few milliseconds: a note cut off at half level clicks.
constexpr double NOTE_RELEASE = 0.005;

// The floor drops a partial sample, and a negative duration gives 0 instead of a huge unsigned
// count.
size_t sample_count(double dur) {
    return static_cast<size_t>(std::max(0.0, std::floor(dur * Sfx::RATE)));
}

double sign(double v) {
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

// A frequency of 0 stands for a rest.
struct NotesDef {
    std::vector<double> freqs;
    std::vector<double> durs;
    double vol;
};

}  // namespace

// Moves the pitch in a straight line from `f0` to `f1`. Adding up the phase sample by sample keeps
// the wave continuous while the pitch changes. `vibrato` is in cycles per second and sways the
// pitch by 5 percent each way.
std::vector<double> Sfx::_sweep(double f0, double f1, double dur, double vol, double vibrato) {
    const size_t n = sample_count(dur);
    std::vector<double> out(n);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double f = (f0 + (f1 - f0) * t) * (1.0 + 0.05 * std::sin(TAU * vibrato * t * dur));
        phase += TAU * f / RATE;
        const double s = std::sin(phase);
        const double w = 0.8 * s + 0.2 * sign(s);
        // Rises over the first thirtieth of the sound, then falls to nearly 0 at its end, so
        // neither edge clicks.
        const double e = std::min(1.0, 30.0 * t) * (1.0 - t);
        out[i] = w * e * vol;
    }
    return out;
}

std::vector<double> Sfx::_notes(std::span<const double> freqs, std::span<const double> durs, double vol) {
    std::vector<double> out;
    const size_t count = std::min(freqs.size(), durs.size());
    for (size_t k = 0; k < count; ++k) {
        const double f = freqs[k];
        const size_t n = sample_count(durs[k]);
        if (f == 0.0) {
            out.insert(out.end(), n, 0.0);
            continue;
        }
        const double release = NOTE_RELEASE * RATE;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / RATE;
            const double left = static_cast<double>(n - 1 - i);
            // The attack is complete after 1/80 s, the decay leaves about 7 percent at 0.45 s, and
            // the last factor is exactly 0 on the final sample.
            const double e = std::min(1.0, 80.0 * t) * std::exp(-6.0 * t) * std::min(1.0, left / release);
            // The harmonics from the fundamental's sine and cosine (double- and triple-angle
            // identities): one sincos per sample instead of three sines.
            const double s1 = std::sin(TAU * f * t), c1 = std::cos(TAU * f * t);
            const double s2 = 2.0 * s1 * c1, s3 = s1 * (3.0 - 4.0 * s1 * s1);
            const double x = 0.7 * s1 + 0.2 * s2 + 0.1 * s3;
            out.push_back(x * e * vol);
        }
    }
    return out;
}

std::vector<double> Sfx::_noise(double dur, double vol, int bright) {
    const size_t n = sample_count(dur);
    std::vector<double> out(n);
    // Seeding with `bright` makes the same noise on every run.
    tob::Pcg32 rng(static_cast<uint64_t>(bright));
    // Share of the way the filter moves toward each random value: near 1 lets the hiss through,
    // near 0.01 leaves a dull rumble.
    const double a = std::clamp(static_cast<double>(bright) / RATE * 6.0, 0.01, 1.0);
    double lp = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double r = rng.randf_range(-1.0, 1.0);
        lp += (r - lp) * a;
        out[i] = lp * std::min(1.0, 20.0 * t) * (1.0 - t) * (1.0 - t) * vol * 2.0;
    }
    return out;
}

// Clamping first keeps the conversion in range: 1.5 becomes 32000, not an overflow.
std::vector<int16_t> Sfx::to_pcm16(std::span<const double> values) {
    std::vector<int16_t> out(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(values[i], -1.0, 1.0) * 32000.0);
    return out;
}

std::vector<std::vector<int16_t>> Sfx::synthesize() {
    const NotesDef win{{523.25, 659.25, 783.99, 1046.5}, {0.11, 0.11, 0.11, 0.45}, 0.35};
    const NotesDef ding{{880.0, 1318.5}, {0.1, 0.3}, 0.25};
    const NotesDef round{{587.3, 784.0, 987.8}, {0.12, 0.12, 0.35}, 0.3};
    const NotesDef catch_{{784.0, 987.8, 1318.5, 1568.0}, {0.07, 0.07, 0.07, 0.3}, 0.32};
    const NotesDef hint{{1600.0, 0.0, 1600.0}, {0.08, 0.06, 0.12}, 0.3};
    auto notes = [](const NotesDef& d) { return _notes(d.freqs, d.durs, d.vol); };

    // The same order as NAMES.
    std::vector<std::vector<int16_t>> out;
    // `Sounds` pairs entry i with NAMES[i], so a sound moved or added here must match there.
    out.reserve(NAMES.size());
    out.push_back(to_pcm16(notes(win)));
    out.push_back(to_pcm16(notes(ding)));
    out.push_back(to_pcm16(notes(round)));
    out.push_back(to_pcm16(_sweep(1400.0, 1100.0, 0.035, 0.18)));
    out.push_back(to_pcm16(_noise(0.28, 0.35, 900)));
    out.push_back(to_pcm16(_noise(0.16, 0.25, 2500)));
    out.push_back(to_pcm16(notes(catch_)));
    out.push_back(to_pcm16(_sweep(320.0, 140.0, 0.3, 0.32, 14.0)));
    out.push_back(to_pcm16(notes(hint)));
    out.push_back(to_pcm16(_sweep(1900.0, 2400.0, 0.55, 0.22, 30.0)));
    return out;
}

Sfx::Sounds::Sounds(tob::AudioDevice d) : device(std::move(d)) {
    players.reserve(POOL_SIZE);
    for (size_t i = 0; i < POOL_SIZE; ++i) players.push_back(std::make_unique<tob::AudioPlayer>(device));
    const auto made = synthesize();
    for (size_t i = 0; i < NAMES.size(); ++i)
        streams.emplace(std::string(NAMES[i]), device.create_buffer(made[i], RATE));
}

Sfx::Sfx(tob::AudioDevice device) : _made(std::make_unique<Sounds>(std::move(device))) {}

namespace {

// A page without cross-origin isolation has no threads: there the sounds are made by the first call
// that needs them.
#ifdef __EMSCRIPTEN__
constexpr std::launch BESIDE = std::launch::deferred;
#else
constexpr std::launch BESIDE = std::launch::async;
#endif

}  // namespace

// `open` runs inside the task, so opening the device does not hold up the constructor either.
Sfx::Sfx(Beside beside)
    : _making(
          std::async(BESIDE, [open = std::move(beside.open)] { return std::make_unique<Sounds>(open()); })) {}

// The first call blocks until the task is done. A future yields its value once, so `_made` holds
// it from then on, and the stored gain covers volume changes made meanwhile.
Sfx::Sounds& Sfx::_sounds() const {
    if (!_made) {
        _made = _making.get();
        _made->device.set_master_gain(_master);
    }
    return *_made;
}

std::shared_ptr<const tob::AudioBuffer> Sfx::stream(std::string_view sound) const {
    const auto& streams = _sounds().streams;
    const auto it = streams.find(sound);
    return it == streams.end() ? nullptr : it->second;
}

// 50 percent gives a gain of 0.25. Checking `_made` instead of calling `_sounds()` keeps an early
// call from waiting for the synthesis.
void Sfx::set_volume(int percent, bool mute) {
    const float p = std::clamp(percent, 0, 100) / 100.0f;
    // Loudness follows the square of the amplitude more closely than the amplitude itself.
    _master = mute ? 0.0f : p * p;
    // Sounds still being made take the gain when they are done.
    if (_made) _made->device.set_master_gain(_master);
}

void Sfx::play(std::string_view sound, double vol_db) {
    auto buffer = stream(sound);
    if (!buffer) return;
    // Players take turns, so a new sound goes to the one used longest ago, even if it is still
    // playing.
    tob::AudioPlayer& player = *_sounds().players[_idx];
    _idx = (_idx + 1) % POOL_SIZE;
    player.play(std::move(buffer), vol_db);
}

void Sfx::play_at(std::string_view sound, const glm::vec3& pos, tob::Node* parent) {
    auto buffer = stream(sound);
    if (!buffer || !parent || parent->is_queued_for_deletion() || !parent->tree()) return;
    // Asked last, so calls turned away above do not use up a turn.
    if (!_positional.take(parent->tree()->time())) return;
    auto* player = parent->add<tob::AudioPlayer3D>(_sounds().device);
    player->buffer = std::move(buffer);
    player->reference_distance = POSITIONAL_REFERENCE;
    player->max_distance = POSITIONAL_MAX;
    player->volume_db = POSITIONAL_DB;
    player->set_global_position(pos);
    // The player frees itself at the end; connecting before play() means the end cannot be missed.
    player->finished.connect(player->lifetime(), [player] { player->queue_free(); });
    player->play();
}

tob::AudioListener* Sfx::listen_in(tob::Node* root) const {
    return root ? root->add<tob::AudioListener>(_sounds().device) : nullptr;
}

}  // namespace game
