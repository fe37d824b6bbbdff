#pragma once
#include <filesystem>

#include "engine/core/signal.h"
#include "game/profile/settings.h"

namespace game {

// The player's preferences while the game runs: loaded from settings.cfg once, saved and announced
// on every change so that whatever they steer (sound, camera, window, picture) follows at once.
class OptionsStore {
  public:
    explicit OptionsStore(std::filesystem::path settings_dir);

    const Options& get() const { return _values; }
    // Brings `o` into range; when that differs from the current values it is kept, written to the
    // file and announced. A file that cannot be written keeps the change for this run.
    void set(const Options& o);

    tob::Signal<const Options&> changed;

  private:
    std::filesystem::path _dir;
    Options _values;
};

}  // namespace game
