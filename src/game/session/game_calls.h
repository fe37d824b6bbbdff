#pragma once
// The remote calls of Game, with their argument records and the valid values of every field.
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/net/rpc.h"
#include "game/level/maps.h"
#include "game/session/id_table.h"
#include "game/session/names.h"
#include "game/session/net_calls.h"
#include "game/session/roles.h"

namespace game {

// Map seeds are drawn from 0 .. SEED_RANGE - 1.
inline constexpr int SEED_RANGE = 1'000'000;
inline constexpr tob::Int ROLE{HIDER, SEEKER};
inline constexpr tob::Int BOT_IDS{BOT_BASE, BOT_BASE + MAX_BOTS - 1};
// An index into the map table: whatever asks for a map by number has it wrapped by the table first.
inline constexpr tob::Int MAP_IDS{0, maps::MAP_COUNT - 1};
// No phase lasts longer, whatever the command line asks or a peer sends as its end: its end is
// held within this of the present.
inline constexpr double MAX_PHASE_TIME = 3600.0;

struct Participant {
    std::string name;
    int char_ = 0;
    bool bot = false;
    int role = HIDER;
    int score = 0;
    bool operator==(const Participant&) const = default;
    static auto fields() {
        return std::tuple{tob::Field{"name", &Participant::name, Name{}},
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
                          tob::Field{"map", &PhaseRecord::map, MAP_IDS}};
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

// A swing that reached no pawn: at a real prop, or at the air.
inline constexpr int NO_PAWN = 0;

// A seeker's swing as its peer tells the host: the pawn it swung at, or NO_PAWN.
struct CatchClaim {
    int target = NO_PAWN;
    static auto fields() {
        return std::tuple{tob::Field{"target", &CatchClaim::target, tob::Int{NO_PAWN, tob::PEER_ID_MAX}}};
    }
};

// A seeker that swung and caught nobody is dizzy until `end` (server time).
struct Dizzy {
    int id = 0;
    double end = 0.0;
    static auto fields() {
        return std::tuple{tob::Field{"id", &Dizzy::id, PEER_IDS}, tob::Field{"end", &Dizzy::end, TIME}};
    }
};

// A hider whistled.
struct Taunt {
    int id = 0;
    static auto fields() { return std::tuple{tob::Field{"id", &Taunt::id, PEER_IDS}}; }
};

// How one participant's round went, for the reveal at its end.
struct RoundFate {
    std::string name;
    bool hider = false;   // hid at the round's start (or joined while the hiders hid)
    bool caught = false;  // else it hid to the end
    std::string by;       // who caught it; "" when nobody did (it fell silent)
    int at = 0;           // whole seconds into the seeking when it was caught
    int gained = 0;       // points this round
    bool operator==(const RoundFate&) const = default;
    static auto fields() {
        return std::tuple{tob::Field{"name", &RoundFate::name, Name{}},
                          tob::Field{"hider", &RoundFate::hider, tob::Flag{}},
                          tob::Field{"caught", &RoundFate::caught, tob::Flag{}},
                          tob::Field{"by", &RoundFate::by, Name{.or_nobody = true}},
                          tob::Field{"at", &RoundFate::at, tob::Int{0, int64_t(MAX_PHASE_TIME)}},
                          tob::Field{"gained", &RoundFate::gained, COUNT}};
    }
};

using RoundFates = IdTable<RoundFate>;

// The end of a round as every peer shows it, a player who joins during the result included.
struct RoundResult {
    int round = 0;  // the round it tells of; 0 before the first has ended
    int winner = -1;
    RoundFates fates;
    bool operator==(const RoundResult&) const = default;
    static auto fields() {
        return std::tuple{tob::Field{"round", &RoundResult::round, COUNT},
                          tob::Field{"winner", &RoundResult::winner, ROLE},
                          tob::Field{"fates", &RoundResult::fates,
                                     IdRows<RoundFate>{MAX_CLIENTS + 1 + MAX_BOTS, PEER_IDS}}};
    }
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
    // What the host alone tells everybody, itself included.
    tob::Call<ParticipantTable> s_participants{*this,
                                               {.name = "_s_parts",
                                                .delivery = D::RELIABLE,
                                                .channel = 0,
                                                .sender = S::HOST,
                                                .receiver = R::ALL,
                                                .call_local = true}};
    tob::Call<PhaseRecord> s_phase{*this,
                                   {.name = "_s_phase",
                                    .delivery = D::RELIABLE,
                                    .channel = 0,
                                    .sender = S::HOST,
                                    .receiver = R::ALL,
                                    .call_local = true}};
    tob::Call<Catch> caught_msg{*this,
                                {.name = "_caught_msg",
                                 .delivery = D::RELIABLE,
                                 .channel = 0,
                                 .sender = S::HOST,
                                 .receiver = R::ALL,
                                 .call_local = true}};
    tob::Call<tob::NoArgs> hint_msg{*this,
                                    {.name = "_hint_msg",
                                     .delivery = D::RELIABLE,
                                     .channel = 0,
                                     .sender = S::HOST,
                                     .receiver = R::ALL,
                                     .call_local = true}};
    // Every swing of a seeker: a catch or a miss, which only the host judges. Only a seeker in the
    // seeking, for its own pawn and not dizzy, may send one; its action cools down for 0.8 s.
    tob::Call<CatchClaim> req_catch{*this,
                                    {.name = "_req_catch",
                                     .delivery = D::RELIABLE,
                                     .channel = 0,
                                     .sender = S::ANY,
                                     .receiver = R::HOST,
                                     .per_second = 4.0}};
    tob::Call<BotStates> bots{*this,
                              {.name = "_bots",
                               .delivery = D::UNRELIABLE_ORDERED,
                               .channel = 1,
                               .sender = S::HOST,
                               .receiver = R::ALL,
                               .bundled = true}};
    // Only for show: a lost one costs nothing. Only a seeker in the seeking, for its own pawn (the
    // host for its bots), may send one; the rest are refused and relayed to nobody. A swing cools
    // down for 0.8 s, so two a second is all an honest seeker sends.
    tob::Call<Swing> swing{*this,
                           {.name = "_swing",
                            .delivery = D::UNRELIABLE,
                            .channel = 2,
                            .sender = S::ANY,
                            .receiver = R::ALL,
                            .per_second = 2.0}};
    tob::Call<Dizzy> dizzy{*this,
                           {.name = "_dizzy",
                            .delivery = D::RELIABLE,
                            .channel = 0,
                            .sender = S::HOST,
                            .receiver = R::ALL,
                            .call_local = true}};
    // Only a hider in the seeking, for its own pawn, once every TAUNT_GAP; a hider pressing again
    // sooner is turned down, and a second's worth of presses is all the host reads.
    tob::Call<tob::NoArgs> req_taunt{*this,
                                     {.name = "_req_taunt",
                                      .delivery = D::RELIABLE,
                                      .channel = 0,
                                      .sender = S::ANY,
                                      .receiver = R::HOST,
                                      .per_second = 1.0}};
    tob::Call<Taunt> taunt_msg{*this,
                               {.name = "_taunt_msg",
                                .delivery = D::RELIABLE,
                                .channel = 0,
                                .sender = S::HOST,
                                .receiver = R::ALL,
                                .call_local = true}};
    tob::Call<RoundResult> s_result{*this,
                                    {.name = "_s_result",
                                     .delivery = D::RELIABLE,
                                     .channel = 0,
                                     .sender = S::HOST,
                                     .receiver = R::ALL,
                                     .call_local = true}};
};

}  // namespace game
