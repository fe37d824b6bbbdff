#pragma once
#include <map>

#include <glm/vec3.hpp>

namespace game {

// How fast a pawn can move, so that the host can tell a position a peer reports from a teleport:
// walking, the take-off of a jump and falling (the local player's own limits), with a margin, and
// slack for states that arrive bunched.
inline constexpr double MAX_WALK_SPEED = 16.0;
inline constexpr double MAX_RISE_SPEED = 45.0;
inline constexpr double MAX_FALL_SPEED = 150.0;
inline constexpr double SPEED_MARGIN = 1.25;
inline constexpr double MOVE_SLACK = 3.0;

// Where the host believes each pawn stands, and when it last heard so.
class PawnPositions {
  public:
    struct Heard {
        glm::vec3 pos{0.0f};
        double at = 0.0;
    };

    // A position the host saw itself, or one it takes as it is.
    void trust(int id, const glm::vec3& pos, double now);
    // A position a peer reports: kept when walking, jumping and falling could have carried the pawn
    // there since the last one kept; otherwise refused (false), and the last one stays.
    bool judge(int id, const glm::vec3& pos, double now);
    // The last position kept for `id`, when it is at most `max_age` seconds old.
    const Heard* heard_within(int id, double now, double max_age) const;
    const Heard* find(int id) const;
    void forget(int id) { _heard.erase(id); }
    void clear() { _heard.clear(); }

  private:
    std::map<int, Heard> _heard;
};

}  // namespace game
