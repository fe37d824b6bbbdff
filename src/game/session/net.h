#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/net/rpc.h"
#include "engine/net/transport.h"
#include "game/session/net_calls.h"

namespace game {

class Profile;

// Asked about each pawn state that arrives, before anything is done with it. Who calls whom: Game,
// which knows where pawns may stand, is the judge; Net asks it this one question and knows nothing
// else of it.
class StateJudge {
  public:
    virtual ~StateJudge() = default;
    // False turns the state down (a teleport): it is neither passed on nor raised.
    virtual bool accept_state(int from, const PawnState& s) = 0;
};

// The network service: hosting, joining, the player registry and the shared clock.
class Net : public tob::Node {
  public:
    static constexpr uint16_t GAME_PORT = 24690;
    static constexpr double JOIN_TIMEOUT = 8.0;
    // A connected client that has not registered within this many seconds is let go.
    static constexpr double REGISTER_LIMIT = 5.0;
    // Changes of name go out to everybody at most this often, the latest of them at once: a client
    // renaming itself without end costs the others one player list a gap.
    static constexpr double RENAME_GAP = 1.0;

    // The factory makes every host and client; the profile says who this device registers as.
    Net(tob::TransportFactory& factory, const tob::Clock& clock, const Profile& profile);
    ~Net() override;

    // Port of the game transport; tests move it off the default.
    uint16_t game_port = GAME_PORT;

    PlayerRegistry players;
    bool online = false;
    std::string host_name;

    // "" on success, else the message to show.
    std::string host_game();
    void join_game(const std::string& ip);
    void leave();
    bool is_host() const;
    int my_id() const;
    double local_time() const;
    double server_time() const;
    // Every pawn's state goes out once per tick; the host passes on each client's share of a tick's
    // states in one packet at the end of the tick.
    static constexpr double STATE_INTERVAL = 0.05;
    void send_state(const glm::vec3& pos, float yaw, int anim, int prop);
    // Host: the form of a pawn whose state goes out now; when it changed, the tick's states leave
    // at once, so that a new disguise is seen without waiting for the tick's end.
    void note_form(int pawn, int form);

    // Who judges the states that arrive; without one every state is taken.
    void set_state_judge(StateJudge* judge) { _judge = judge; }

    // The remote-call layer that Game declares its calls on.
    tob::Rpc& rpc() { return _rpc; }
    bool joining() const { return _joining; }
    // The clock filter's state, for diagnostics and tests.
    double clock_offset() const { return _offset; }
    double target_offset() const { return _target_offset; }
    double best_rtt() const { return _best_rtt; }
    int pings_sent() const { return _pings_sent; }

    tob::Signal<> players_changed;
    tob::Signal<> joined_game;
    tob::Signal<std::string> join_failed;
    tob::Signal<std::string> disconnected;
    tob::Signal<int, PawnState> state_received;
    // Raised once this device hosts, and at every leave (hosting and joining leave first).
    tob::Signal<> hosting_started;
    tob::Signal<> session_left;

    void enter_tree() override;
    void exit_tree() override;
    void process(double dt) override;

  private:
    void _install(std::unique_ptr<tob::Transport> t);
    void _on_connected();
    void _on_connection_failed(tob::JoinRefusal why);
    void _on_host_lost();
    void _on_peer_left(int id);
    void _let_go_of_unregistered();
    void _on_register(int from, const Registration& r);
    void _send_players();
    void _relay_renames();
    void _on_welcome(const Welcome& w);
    bool _on_pong(const Pong& p);
    void _sync_clock(double dt);

    tob::TransportFactory& _factory;
    const tob::Clock& _clock;
    const Profile& _profile;
    StateJudge* _judge = nullptr;
    tob::Rpc _rpc;
    NetCalls _calls;
    std::unique_ptr<tob::Transport> _transport;
    // Transports closed during this frame; freed at the next, since one may still be mid-poll.
    std::vector<std::unique_ptr<tob::Transport>> _retired;

    double _offset = 0.0;
    double _target_offset = 0.0;
    double _best_rtt = 1e9;
    double _ping_timer = 0.0;
    int _pings_sent = 0;
    bool _joining = false;
    std::map<int, double> _unregistered;  // connected clients without a registration, since when
    // Local time at which an unanswered join fails: real time, so slow frames cannot stretch it.
    double _join_deadline = 0.0;
    uint64_t _flush_conn = 0;
    double _bundle_t = 0.0;
    bool _bundle_now = false;
    std::map<int, int> _last_form;  // host: the form each pawn last had
    bool _renamed = false;          // host: a change of name not yet sent
    double _renames_sent_at = -RENAME_GAP;
};

}  // namespace game
