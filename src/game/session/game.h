#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "game/session/game_calls.h"
#include "game/session/net.h"
#include "game/session/pawn_positions.h"
#include "game/session/round.h"
#include "game/session/round_story.h"

namespace game {

inline constexpr double CATCH_RANGE = 9.0;
// The host forgives this much beyond CATCH_RANGE: positions it knows are a little old.
inline constexpr double CATCH_SLACK = 4.0;
// The host judges a catch only between pawns it has heard from this recently.
inline constexpr double CATCH_HEARD_WITHIN = 1.0;
// For this long after a round starts, reported positions are taken as they are: everybody is put
// in a start slot, and states sent before the news arrived are still under way.
inline constexpr double ROUND_START_GRACE = 2.0;
// A hider the host has not heard from for this long in a round is counted as caught (by nobody,
// for no points): it could not be seen, so it cannot hide.
inline constexpr double SILENT_LIMIT = 4.0;
// A seeker's swing that catches nobody leaves it dizzy for DIZZY_TIME, moving at DIZZY_SPEED of
// its pace and unable to swing; a miss within DIZZY_AGAIN_WITHIN of the one before, DIZZY_AGAIN_TIME.
inline constexpr double DIZZY_TIME = 3.0;
inline constexpr double DIZZY_AGAIN_TIME = 5.0;
inline constexpr double DIZZY_AGAIN_WITHIN = 10.0;
inline constexpr float DIZZY_SPEED = 0.5f;
// A hider may whistle once in this long during the seeking, for TAUNT_POINTS.
inline constexpr double TAUNT_GAP = 10.0;
inline constexpr int TAUNT_POINTS = 1;
// Fewer participants than this make no round: the game waits for more.
inline constexpr size_t MIN_PARTICIPANTS = 2;

// The state of the game being played; on the host it also runs the rules and replicates them.
// Everybody reads the round through round(); the host's interface changes the game only through
// HostControls, and the pawns report and act through the calls below.
class Game : public tob::Node, public HostControls, private StateJudge {
  public:
    explicit Game(Net& net);

    const Round& round() const { return _round; }
    const RoundTimes& times() const { return _times; }
    // The map the host chose for the coming rounds, or -1 for a random one each round.
    int map_choice() const { return _map_choice; }
    int bot_count() const { return _bot_count; }

    Role my_role() const;
    double time_left() const;
    // Seconds that pawn `id` stays dizzy (0 when it is not, and outside the seeking).
    double dizzy_left(int id) const;
    // Seconds until pawn `id` may whistle again (0 when it may, if the seeking is on).
    double taunt_left(int id) const;
    // How the last round ended; its `round` is 0 until one has.
    const RoundResult& result() const { return _result; }
    // Where the host last knew each pawn to stand, and when, for the catch check. The game is its
    // one writer: remote players' states are judged as they come in, and the host's world reports
    // its own player and each bot through report_position.
    const PawnPositions& positions() const { return _positions; }
    void report_position(int id, const glm::vec3& pos) { _positions.trust(id, pos, _now()); }

    void host_begin(int bots) override;
    void set_bot_count(int n) override;
    void choose_map(int choice) override { _map_choice = choice < 0 ? -1 : maps::wrap(choice); }
    void new_round_now() override;
    void set_times(const RoundTimes& t) override { _times = t; }
    void send_bots(const std::vector<BotState>& entries);
    // Judges a seeker's swing at `target` (NO_PAWN for none): a catch, else a miss that leaves
    // the seeker dizzy. False, and nothing happens, when `by` may not swing now.
    bool do_catch(int by, int target);
    // Judges a hider's whistle: +TAUNT_POINTS and the whistle for everybody; false when `id` may
    // not whistle now.
    bool do_taunt(int id);

    // The local seeker's swing, at pawn `target` or at NO_PAWN; the host judges it.
    void request_catch(int target);
    // The local hider whistles; the host judges it.
    void request_taunt();
    // Tells every other peer that pawn `id` (this peer's player, or one of the host's bots) swung.
    void send_swing(int id);
    // A clean round state, as before any game; also done by itself when the host is lost or a join
    // fails, so that the next game never starts from this one's leftovers.
    void reset();

    // Reseeds the host's draws (roles, maps, seeds), for reproducible runs.
    void seed(uint64_t s) { _rng.seed(s); }

    tob::Signal<> participants_changed;
    tob::Signal<> phase_changed;
    tob::Signal<int, int> caught;  // target, by
    tob::Signal<> hint;
    // Pawn `id` missed and is dizzy for dizzy_left(id).
    tob::Signal<int> dizzied;
    // Hider `id` whistled.
    tob::Signal<int> taunted;
    // Another peer's seeker, or a bot of the host, swung the net.
    tob::Signal<int> swung;
    tob::Signal<std::vector<BotState>> bots_received;

    void process(double dt) override;

  private:
    bool _host() const { return _net.is_host(); }
    double _now() const { return _net.server_time(); }
    void _on_players_changed();
    void _rebuild_humans();
    void _add_bot(int i);
    void _start_round();
    void _assign_roles();
    void _end(int w);
    void _sync();
    void _send_phase();
    void _on_phase(const PhaseRecord& r);
    bool accept_state(int id, const PawnState& s) override;
    void _count_silent_hiders_as_caught(double now);
    bool _try_catch(int by, int target);
    void _miss(int by);
    void _note_caught(int target, int by);
    // Fewer than MIN_PARTICIPANTS left: the round (or the result) is over and the game waits.
    void _back_to_wait();

    // Set up by hand in tests, as if the host had sent it.
    friend struct RoundStage;

    Net& _net;
    Round _round;
    RoundTimes _times;
    int _map_choice = -1;
    int _bot_count = 4;
    tob::Pcg32 _rng;
    double _hint_t = 0.0;
    std::map<int, int> _age;
    PawnPositions _positions;
    std::optional<double> _round_start;  // server time the current round began, on the host
    std::map<int, double> _joined_at;    // server time each player joined, on the host
    // Server times: when each pawn is dizzy until, and when it last whistled (every peer); when
    // each seeker last missed (host).
    std::map<int, double> _dizzy_end;
    std::map<int, double> _taunted_at;
    std::map<int, double> _missed_at;
    RoundStory _story;  // on the host
    RoundResult _result;
    // Players who left this game, by name: their points wait for them to come back.
    std::map<std::string, int> _left_scores;

    GameCalls _calls;
};

}  // namespace game
