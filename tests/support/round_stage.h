#pragma once
// Sets a round up by hand, as if the host had sent it: the one way past Game's read-only face,
// for tests and benchmarks that stage a moment of a round without playing up to it.
#include "game/session/game.h"

namespace game {

struct RoundStage {
    static Round& round(Game& g) { return g._round; }
    static RoundTimes& times(Game& g) { return g._times; }
    // The host's round in phase `ph` with `left` seconds to go from `now`; the player `me` has
    // `role`, the first other participant seeks and the rest hide.
    static void phase(Game& g, int me, double now, int ph, int role, double left) {
        if (g.round().phase == WAIT && ph != WAIT) g.new_round_now();
        int other = 0;
        for (auto& [id, part] : round(g).participants)
            part.role = id == me ? role : (other++ == 0 ? SEEKER : HIDER);
        round(g).phase = Phase(ph);
        round(g).phase_end = now + left;
        g.participants_changed.emit();
        g.phase_changed.emit();
    }
};

}  // namespace game
