/*
 * Stores changed options before saving and announcing them, so a listener that calls get() already
 * sees the new values.
 */
#include "game/profile/options.h"

namespace game {

OptionsStore::OptionsStore(std::filesystem::path settings_dir)
    : _dir(std::move(settings_dir)), _values(load_options(_dir)) {}

void OptionsStore::set(const Options& o) {
    const Options c = o.clamped();
    if (c == _values) return;
    _values = c;
    save_options(_dir, _values);
    changed.emit(_values);
}

}  // namespace game
