#pragma once
#include "engine/render/viewport3d.h"
#include "game/pawns/avatar.h"

namespace game {

// The menu's turning character: an avatar on a podium in a 3D view of its own, lit by its own
// light, with a transparent background so the menu's gradient shows through.
class MenuPreview : public tob::Viewport3D {
  public:
    static constexpr float TURN_RATE = 0.8f;  // radians per second

    MenuPreview();
    Avatar* avatar() const { return _avatar; }
    void process(double dt) override;

  private:
    Avatar* _avatar = nullptr;
};

}  // namespace game
