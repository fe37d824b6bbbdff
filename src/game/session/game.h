#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/node.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "engine/net/rpc.h"
#include "game/session/net.h"
#include "game/session/id_table.h"

namespace game {

inline constexpr int HIDER = 0;
inline constexpr int SEEKER = 1;

inline constexpr int WAIT = 0;
inline constexpr int HIDE = 1;
inline constexpr int SEEK = 2;
inline constexpr int RESULT = 3;

inline constexpr std::array<const char*, 4> PHASE_NAMES = {"준비", "숨는 시간", "찾는 시간", "결과"};
inline constexpr std::array<const char*, 8> BOT_NAMES = {"봇 토리", "봇 뭉치", "봇 콩이", "봇 별이",
                                                         "봇 두부", "봇 감자", "봇 호두", "봇 보리"};
inline constexpr int MAX_BOTS = static_cast<int>(BOT_NAMES.size());
inline constexpr int BOT_BASE = 1001;
inline constexpr double CATCH_RANGE = 9.0;
// No phase lasts longer, whatever the command line asks or a peer sends as its end: its end is
// held within this of the present.
inline constexpr double MAX_PHASE_TIME = 3600.0;
// The host forgives this much beyond CATCH_RANGE: positions it knows are a little old.
inline constexpr double CATCH_SLACK = 4.0;

struct Participant {
    std::string name;
    int char_ = 0;
    bool bot = false;
    int role = HIDER;
    int score = 0;
    bool operator==(const Participant&) const = default;
};
void wire_put(tob::WireWriter& w, const Participant& p);
void wire_get(tob::WireReader& r, Participant& p);

using Participants = IdTable<Participant>;

// One bot's state as the host relays it.
struct BotState {
    int id = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    int anim = 0;
    int form = -1;
    bool operator==(const BotState&) const = default;
};
void wire_put(tob::WireWriter& w, const BotState& b);
void wire_get(tob::WireReader& r, BotState& b);

// The state of the game being played; on the host it also runs the rules and replicates them.
class Game : public tob::Node {
  public:
    explicit Game(Net& net);

    double hide_time = 30.0;
    double seek_time = 150.0;
    double wait_time = 6.0;
    double hint_every = 20.0;
    double result_time = 8.0;

    Participants parts;
    int phase = WAIT;
    double phase_end = 0.0;
    int round_id = 0;
    int map_seed = 1;
    int map_id = 0;
    int winner = -1;
    int map_choice = -1;
    int bot_count = 4;
    std::map<int, glm::vec3> last_pos;

    int role_of(int id) const;
    int my_role() const;
    int count_role(int r) const;
    double time_left() const;
    bool is_bot(int id) const;

    void host_begin(int bots);
    void set_bot_count(int n);
    void new_round_now();
    void send_bots(const std::vector<BotState>& entries);
    void do_catch(int by, int target);

    void request_catch(int target);
    void reset();

    // Reseeds the host's draws (roles, maps, seeds), for reproducible runs.
    void seed(uint64_t s) { _rng.seed(s); }

    tob::Signal<> parts_changed;
    tob::Signal<> phase_changed;
    tob::Signal<int, int> caught;  // target, by
    tob::Signal<> hint;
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

    Net& _net;
    tob::Pcg32 _rng;
    double _hint_t = 0.0;
    std::map<int, int> _age;

    tob::RpcCall<Participants> _s_parts;
    tob::RpcCall<int, double, int, int, int, int> _s_phase;
    tob::RpcCall<int, int> _caught_msg;
    tob::RpcCall<> _hint_msg;
    tob::RpcCall<int> _req_catch;
    tob::RpcCall<std::vector<BotState>> _bots;
};

}  // namespace game
