#pragma once
#include <glm/glm.hpp>

#include "engine/core/node3d.h"

namespace tob {
class CollisionWorld;
class KinematicBody3D;
}  // namespace tob

namespace game {

class Game;
class Net;
class PawnVisual;

// Another peer's pawn as this peer sees it: it eases toward the last state received for it and,
// while disguised, is as solid to the local player and the bots as a real prop.
class RemotePawn : public tob::Node3D {
  public:
    static constexpr float EASE_RATE = 14.0f;
    // Moves farther than this are respawns or teleports: shown at once, not eased.
    static constexpr float JUMP_DISTANCE = 25.0f;
    // Moves of this much or less do not count as moving.
    static constexpr float MOVE_THRESHOLD = 0.25f;
    // Disguised pawns are a little slimmer than the prop they copy.
    static constexpr float BOX_SHRINK = 0.85f;

    RemotePawn(const Game& game, const Net& net, tob::CollisionWorld* world, int pawn_id);

    const int pawn_id;
    PawnVisual* visual = nullptr;
    int form = -1;
    double last_move_t = -100.0;

    void set_form(int t);
    void apply_state(const glm::vec3& pos, float yaw, int anim, int prop);
    bool has_state() const { return _has; }
    const tob::KinematicBody3D* body() const { return _body; }

    void enter_tree() override;
    void process(double dt) override;

  private:
    const Game& _game;
    const Net& _net;
    tob::CollisionWorld* _world;
    tob::KinematicBody3D* _body = nullptr;
    glm::vec3 _target{0.0f};
    float _yaw = 0.0f;
    int _anim = 0;
    bool _has = false;
};

}  // namespace game
