#pragma once
// The remote calls of Net, with their argument records and the valid values of every field.
#include <climits>
#include <string>
#include <tuple>

#include <glm/vec3.hpp>

#include "engine/net/rpc.h"
#include "game/session/id_table.h"
#include "game/session/names.h"

namespace game {

inline constexpr int MAX_CLIENTS = 15;
inline constexpr int MAX_CHAR_INDEX = 99;

// Rules shared by several records.
inline constexpr tob::Int PEER_IDS{tob::PEER_HOST, tob::PEER_ID_MAX};
// Seconds on a peer's clock: anything finite and short of absurd.
inline constexpr tob::Real TIME{-1e12, 1e12};
// Levels are a few hundred units across, and a pawn that falls out of one is put back.
inline constexpr tob::Real POSITION{-1e4, 1e4};
// Facings are not wrapped by their senders; they drift by a turn now and then.
inline constexpr tob::Real YAW{-1e6, 1e6};
// IDLE .. DEAD.
inline constexpr tob::Int ANIM{0, 5};
// An old settings file may hold any character index: it is pulled into range, not refused.
inline constexpr tob::Int CHAR_INDEX{0, MAX_CHAR_INDEX, tob::OutOfRange::CLAMP};
inline constexpr tob::Int COUNT{0, INT_MAX};
// -1 (own avatar) or a prop type.
tob::Int prop_forms();

struct PlayerInfo {
    std::string name;
    int char_ = 0;
    int wins = 0;
    bool operator==(const PlayerInfo&) const = default;
    static auto fields() {
        return std::tuple{tob::Field{"name", &PlayerInfo::name, Name{}},
                          tob::Field{"char", &PlayerInfo::char_, CHAR_INDEX},
                          tob::Field{"wins", &PlayerInfo::wins, COUNT}};
    }
};

using PlayerRegistry = IdTable<PlayerInfo>;

struct Registration {
    std::string name;
    int char_ = 0;
    static auto fields() {
        return std::tuple{tob::Field{"name", &Registration::name, Name{}},
                          tob::Field{"char", &Registration::char_, CHAR_INDEX}};
    }
};

struct Welcome {
    double server_time = 0.0;
    std::string host_name;
    static auto fields() {
        return std::tuple{tob::Field{"server_time", &Welcome::server_time, TIME},
                          tob::Field{"host_name", &Welcome::host_name, Name{}}};
    }
};

struct PlayerList {
    PlayerRegistry players;
    static auto fields() {
        return std::tuple{
            tob::Field{"players", &PlayerList::players, IdRows<PlayerInfo>{MAX_CLIENTS + 1, PEER_IDS}}};
    }
};

// Where a pawn is and what it shows, as every peer sends its own 20 times a second.
struct PawnState {
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    int anim = 0;
    int form = -1;
    bool operator==(const PawnState&) const = default;
    static auto fields() {
        return std::tuple{tob::Field{"pos", &PawnState::pos, POSITION},
                          tob::Field{"yaw", &PawnState::yaw, YAW}, tob::Field{"anim", &PawnState::anim, ANIM},
                          tob::Field{"form", &PawnState::form, prop_forms()}};
    }
};

struct Ping {
    double client_time = 0.0;
    static auto fields() { return std::tuple{tob::Field{"client_time", &Ping::client_time, TIME}}; }
};

struct Pong {
    double client_time = 0.0;
    double server_time = 0.0;
    static auto fields() {
        return std::tuple{tob::Field{"client_time", &Pong::client_time, TIME},
                          tob::Field{"server_time", &Pong::server_time, TIME}};
    }
};

struct NetCalls : tob::CallTable {
    using D = tob::Delivery;
    using S = tob::CallSender;
    using R = tob::CallReceiver;
    // Rates: a client registers once (a change of name is a new registration), sends 20 states and a few
    // pings a second; twice that leaves room for packets that arrive bunched.
    tob::Call<Registration> reg{*this,
                                {.name = "_register",
                                 .delivery = D::RELIABLE,
                                 .channel = 0,
                                 .sender = S::ANY,
                                 .receiver = R::HOST,
                                 .per_second = 2.0}};
    tob::Call<Welcome> welcome{
        *this,
        {.name = "_welcome", .delivery = D::RELIABLE, .channel = 0, .sender = S::HOST, .receiver = R::ONE}};
    tob::Call<PlayerList> sync_players{*this,
                                       {.name = "_sync_players",
                                        .delivery = D::RELIABLE,
                                        .channel = 0,
                                        .sender = S::HOST,
                                        .receiver = R::ALL,
                                        .call_local = true}};
    tob::Call<PawnState> st{*this,
                            {.name = "_st",
                             .delivery = D::UNRELIABLE_ORDERED,
                             .channel = 1,
                             .sender = S::ANY,
                             .receiver = R::ALL,
                             .bundled = true,
                             .per_second = 40.0}};
    tob::Call<Ping> ping{*this,
                         {.name = "_ping",
                          .delivery = D::UNRELIABLE,
                          .channel = 2,
                          .sender = S::ANY,
                          .receiver = R::HOST,
                          .per_second = 10.0}};
    tob::Call<Pong> pong{
        *this,
        {.name = "_pong", .delivery = D::UNRELIABLE, .channel = 2, .sender = S::HOST, .receiver = R::ONE}};
};

}  // namespace game
