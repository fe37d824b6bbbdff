#pragma once
// The round as every peer knows it, and the host's say over the next ones.
#include "game/session/game_calls.h"
#include "game/session/roles.h"

namespace game {

// Who takes part, the phase and its end, the map: Game is its one writer (from the rules on the
// host, from the host's records on a client); everybody else reads it through Game::round().
struct Round {
    Participants participants;
    Phase phase = WAIT;
    double phase_end = 0.0;
    int round_id = 0;
    int map_seed = 1;
    int map_id = 0;
    // The side that won the last round, or -1 before its end.
    int winner = -1;
    // Whether the fields above describe this game: the host's own from host_begin, a client's from
    // the host's first phase record. Until then a client shows nothing of a round.
    bool has_phase = false;

    // HIDER for anybody who takes no part.
    Role role_of(int id) const;
    int count_role(Role r) const;
    bool is_bot(int id) const;
};

// How long each phase lasts and how often the seekers get a hint: the host's to choose.
struct RoundTimes {
    double hide = 30.0;
    double seek = 150.0;
    double wait = 6.0;
    double hint_every = 20.0;
    double result = 8.0;
};

// What the host's own interface may change about its game: the pause menu and the test mode call
// it, Game carries it out and tells the peers. On a client every call does nothing.
class HostControls {
  public:
    virtual ~HostControls() = default;
    // Starts this device's game as its host, with that many bots; Net must be hosting.
    virtual void host_begin(int bots) = 0;
    virtual void set_bot_count(int n) = 0;
    // The map of the coming rounds, or -1 for a random one each round.
    virtual void choose_map(int choice) = 0;
    // Ends whatever runs and starts a round at once.
    virtual void new_round_now() = 0;
    virtual void set_times(const RoundTimes& t) = 0;
};

}  // namespace game
