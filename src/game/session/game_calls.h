#pragma once
// The remote calls of Game, with their argument records and the valid values of every field.
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/rpc.h"
#include "game/session/id_table.h"
#include "game/session/net_calls.h"
#include "game/session/roles.h"

namespace game {

// Map seeds are drawn from 0 .. SEED_RANGE - 1.
inline constexpr int SEED_RANGE = 1'000'000;
inline constexpr tob::Int ROLE{HIDER, SEEKER};
inline constexpr tob::Int BOT_IDS{BOT_BASE, BOT_BASE + MAX_BOTS - 1};

struct Participant {
    std::string name;
    int char_ = 0;
    bool bot = false;
    int role = HIDER;
    int score = 0;
    bool operator==(const Participant&) const = default;
    static auto fields() {
        return std::tuple{tob::Field{"name", &Participant::name, tob::Text{}},
                          tob::Field{"char", &Participant::char_, CHAR_INDEX},
                          tob::Field{"bot", &Participant::bot, tob::Flag{}},
                          tob::Field{"role", &Participant::role, ROLE},
                          tob::Field{"score", &Participant::score, COUNT}};
    }
};

using Participants = IdTable<Participant>;

// One bot's state as the host relays it.
struct BotState {
    int id = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    int anim = 0;
    int form = -1;
    bool operator==(const BotState&) const = default;
    static auto fields() {
        return std::tuple{tob::Field{"id", &BotState::id, BOT_IDS},
                          tob::Field{"pos", &BotState::pos, POSITION}, tob::Field{"yaw", &BotState::yaw, YAW},
                          tob::Field{"anim", &BotState::anim, ANIM},
                          tob::Field{"form", &BotState::form, prop_forms()}};
    }
};

struct ParticipantTable {
    Participants participants;
    static auto fields() {
        // "parts" on the wire, as every build before says it.
        return std::tuple{tob::Field{"parts", &ParticipantTable::participants,
                                     IdRows<Participant>{MAX_CLIENTS + 1 + MAX_BOTS, PEER_IDS}}};
    }
};

// Where the round stands.
struct PhaseRecord {
    int phase = WAIT;
    double end = 0.0;
    int round = 0;
    int seed = 0;
    int winner = -1;
    int map = 0;
    static auto fields() {
        return std::tuple{tob::Field{"phase", &PhaseRecord::phase, tob::Int{WAIT, RESULT}},
                          tob::Field{"end", &PhaseRecord::end, TIME},
                          tob::Field{"round", &PhaseRecord::round, COUNT},
                          tob::Field{"seed", &PhaseRecord::seed, tob::Int{0, SEED_RANGE - 1}},
                          tob::Field{"winner", &PhaseRecord::winner, tob::Int{-1, SEEKER}},
                          // Any map id: peers take it modulo the map count.
                          tob::Field{"map", &PhaseRecord::map, COUNT}};
    }
};

struct Catch {
    int target = 0;
    int by = 0;
    static auto fields() {
        return std::tuple{tob::Field{"target", &Catch::target, PEER_IDS},
                          tob::Field{"by", &Catch::by, PEER_IDS}};
    }
};

struct CatchClaim {
    int target = 0;
    static auto fields() { return std::tuple{tob::Field{"target", &CatchClaim::target, PEER_IDS}}; }
};

// A seeker swung the net: the pawn that swung.
struct Swing {
    int id = 0;
    static auto fields() { return std::tuple{tob::Field{"id", &Swing::id, PEER_IDS}}; }
};

struct BotStates {
    std::vector<BotState> bots;
    static auto fields() {
        return std::tuple{tob::Field{"bots", &BotStates::bots, tob::List<BotState>{MAX_BOTS}}};
    }
};

struct GameCalls : tob::CallTable {
    using D = tob::Delivery;
    using S = tob::CallSender;
    using R = tob::CallReceiver;
    tob::Call<ParticipantTable> s_participants{*this, {"_s_parts", D::RELIABLE, 0, S::HOST, R::ALL, true}};
    tob::Call<PhaseRecord> s_phase{*this, {"_s_phase", D::RELIABLE, 0, S::HOST, R::ALL, true}};
    tob::Call<Catch> caught_msg{*this, {"_caught_msg", D::RELIABLE, 0, S::HOST, R::ALL, true}};
    tob::Call<tob::NoArgs> hint_msg{*this, {"_hint_msg", D::RELIABLE, 0, S::HOST, R::ALL, true}};
    // A seeker's action cools down for 0.8 s between claims.
    tob::Call<CatchClaim> req_catch{*this, {"_req_catch", D::RELIABLE, 0, S::ANY, R::HOST, false, false, 4.0}};
    tob::Call<BotStates> bots{*this, {"_bots", D::UNRELIABLE_ORDERED, 1, S::HOST, R::ALL, false, true}};
    // Only for show: a lost one costs nothing.
    tob::Call<Swing> swing{*this, {"_swing", D::UNRELIABLE, 2, S::ANY, R::ALL}};
};

}  // namespace game
