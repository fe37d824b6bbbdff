#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/render/label3d.h"
#include "engine/render/scene.h"
#include "game/pawns/avatar.h"
#include "game/session/game.h"

namespace game {

// What a pawn looks like: its avatar, or the prop model it is disguised as, and a floating name.
// Its owner (the body that moves) sets form, role, facing and animation; the visual decides what is
// shown, which way it turns, whether the catching net is out and who may read the name.
class PawnVisual : public tob::Node3D {
  public:
    static constexpr float LABEL_HEIGHT = 6.3f;
    // Above a disguise the name floats this far over the prop's top.
    static constexpr float LABEL_ABOVE_PROP = 1.4f;
    static constexpr float DISGUISED_LABEL_ALPHA = 0.55f;
    static constexpr int LABEL_FONT_SIZE = 56;
    static constexpr int LABEL_OUTLINE = 12;
    static constexpr float LABEL_PIXEL_SIZE = 0.012f;
    // A name seen from close by stays about 35 pixels tall on a 720-pixel view instead of growing.
    static constexpr float LABEL_MAX_VIEW_ANGLE = 0.05f;
    // Seen from far off it stays about 16 pixels tall (a Hangul syllable about 13) instead of
    // shrinking to a smudge.
    static constexpr float LABEL_MIN_VIEW_ANGLE = 0.031f;
    static constexpr glm::vec3 SEEKER_TINT{1.0f, 0.55f, 0.5f};
    static constexpr glm::vec3 HIDER_TINT{0.6f, 0.85f, 1.0f};

    Avatar* avatar = nullptr;
    tob::MeshInstance3D* prop = nullptr;
    tob::Label3D* label = nullptr;
    int form = -1;
    int role = HIDER;

    // Builds the avatar of character ch and, when asked, the name label; shows a hider.
    void setup(int ch, const std::string& pname, bool with_label);
    // -1 shows the avatar; a prop type shows that prop's model, turned to the current facing.
    void set_form(int t);
    // Seekers carry the net; the label's tint follows the role at full alpha.
    void set_role(int r);
    void set_yaw(float y);
    float yaw() const { return _yaw; }
    void set_anim(int a);
    // Shows, places and fades the name for a local player of role viewer_role.
    void update_label(int viewer_role);

    // Stars circling over the head, for every peer to see that this seeker is dizzy.
    static constexpr float STAR_CIRCLE = 1.3f, STAR_SPIN = 4.0f, STARS_ABOVE = 0.6f;
    static constexpr int STAR_COUNT = 4;
    void set_dizzy(bool on);
    tob::Node3D* stars() const { return _stars; }
    // A glow seen through walls on the disguise (or the avatar) and a beam over it: where a hider
    // hid, shown when a round ends.
    static constexpr float BEAM_HEIGHT = 40.0f, BEAM_RADIUS = 0.35f, GLOW_GROWTH = 1.06f;
    void set_revealed(bool on);
    tob::Node3D* reveal() const { return _reveal; }

    void process(double dt) override;

  private:
    void _drop_prop();
    void _drop(tob::Node3D*& n);
    // The top of what is shown: the avatar's head or the disguise's top.
    float _top() const;
    void _build_reveal();

    tob::Node3D* _stars = nullptr;
    tob::Node3D* _reveal = nullptr;

    float _yaw = 0.0f;
};

}  // namespace game
