#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// What the world lists of each pawn it shows.
struct PawnSnapshot {
    int id = 0;
    glm::vec3 pos{0.0f};
    int form = -1;
    int role = 0;
    double moved = -100.0;  // server time of its last movement
};

// The pawns a screen shows besides the host's bots: the local player and the remote pawns. The
// bots' world (WorldBots) reads it; it never calls anything back.
class PawnRoster {
  public:
    virtual ~PawnRoster() = default;
    virtual std::vector<PawnSnapshot> roster_pawns() const = 0;
    // Where the pawn with that peer id stands; none when this roster does not show it.
    virtual std::optional<glm::vec3> roster_pos(int id) const = 0;
};

}  // namespace game
