/*
 * Keeps one believed position and its time per pawn id and holds each reported position against
 * them.
 */
#include "game/session/pawn_positions.h"

#include <algorithm>
#include <cmath>

namespace game {

void PawnPositions::trust(int id, const glm::vec3& pos, double now) {
    _heard[id] = {pos, now};
}

bool PawnPositions::judge(int id, const glm::vec3& pos, double now) {
    // An id not heard of yet has nothing to be measured against, so its first position is kept.
    auto it = _heard.find(id);
    if (it != _heard.end()) {
        // A refusal leaves the old time too, so the allowance keeps growing: 0.1 s after the last
        // kept position it is 16 * 0.125 + 3 = 5 units on the flat.
        const double dt = std::max(0.0, now - it->second.at) * SPEED_MARGIN;
        const glm::vec3 d = pos - it->second.pos;
        const double flat = std::sqrt(double(d.x) * d.x + double(d.z) * d.z);
        if (flat > MAX_WALK_SPEED * dt + MOVE_SLACK || d.y > MAX_RISE_SPEED * dt + MOVE_SLACK ||
            -d.y > MAX_FALL_SPEED * dt + MOVE_SLACK)
            return false;
    }
    trust(id, pos, now);
    return true;
}

const PawnPositions::Heard* PawnPositions::heard_within(int id, double now, double max_age) const {
    const Heard* h = find(id);
    return h && now - h->at <= max_age ? h : nullptr;
}

const PawnPositions::Heard* PawnPositions::find(int id) const {
    auto it = _heard.find(id);
    return it == _heard.end() ? nullptr : &it->second;
}

}  // namespace game
