/*
 * Keeps the host's bots in step with the round and gives them their view of it. Game's signals and
 * level_ready() drive the changes: participants become bots, a new round or the waiting phase
 * positions them, and hints and taunts are passed on to them. The queries combine the level with
 * one list of pawns, the roster's followed by the bots, and fall back to neutral answers while no
 * level has been handed in. A hint or taunt also stamps a shared time that later raises the odds
 * of picking a hider. What a bot does goes back out through Game, while process() relays the bots'
 * states at a steady rate.
 */
#include "game/world/world_bots.h"

#include <algorithm>

#include "engine/physics/collision_world.h"
#include "game/catalog/props.h"
#include "game/collision_layers.h"
#include "game/level/house.h"
#include "game/pawns/bot.h"
#include "game/pawns/player_local.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/world/start_points.h"

namespace game {

namespace {
// types_present() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<int> NO_TYPES;
}  // namespace

WorldBots::WorldBots(tob::CollisionWorld& physics, Net& net, Game& game, const Profile& profile,
                     const PawnRoster& roster)
    : _physics(physics), _net(net), _game(game), _profile(profile), _roster(roster) {
    name = "bots";
}

void WorldBots::ready() {
    _game.participants_changed.connect(lifetime(), [this] { sync(); });
    _game.caught.connect(lifetime(), [this](int target, int) { _on_caught(target); });
    _game.hint.connect(lifetime(), [this] { _on_hint(); });
    _game.taunted.connect(lifetime(), [this](int id) { _on_taunt(id); });
}

void WorldBots::level_ready(House& level) {
    _level = &level;
    // Bots must exist before they can be started or placed, so the participants are matched first.
    sync();
    const int ph = _game.round().phase;
    // The level can be handed in again within one round. Comparing the round id keeps such a call
    // from sending running bots back to their start points.
    if ((ph == HIDE || ph == SEEK) && _game.round().round_id != _round_started)
        _start_round();
    else if (ph == WAIT)
        _place_all();
}

Bot* WorldBots::find(int id) const {
    auto it = _bots.find(id);
    return it == _bots.end() ? nullptr : it->second;
}

glm::vec3 WorldBots::_round_start(int id) const {
    House* h = _house();
    return h ? round_start_point(*h, _game, id) : glm::vec3(0.0f, 0.3f, 0.0f);
}

glm::vec3 WorldBots::_wait_start(int id) const {
    House* h = _house();
    return h ? wait_start_point(*h, _game, id) : glm::vec3(0.0f, 0.3f, 0.0f);
}

// Three passes: create missing bots, drop those no longer wanted, then align roles. Without host
// status the first creates nothing and the second empties the map.
void WorldBots::sync() {
    const bool host = _net.is_host();
    for (const auto& [id, p] : _game.round().participants) {
        if (!host || !p.bot || _bots.contains(id)) continue;
        Bot* b = add<Bot>(_physics, _game, *this, id);
        b->position = _wait_start(id);
        _bots[id] = b;
    }
    // The entry leaves the map at once while the node itself is freed later, so no query made in
    // between still finds the bot here.
    std::erase_if(_bots, [&](const auto& entry) {
        const Participant* p = _game.round().participants.find(entry.first);
        if (host && p && p->bot) return false;
        entry.second->queue_free();
        return true;
    });
    // set_role() runs only on a real change, as this pass repeats whenever the participants
    // change.
    for (auto& [id, b] : _bots)
        if (b->role != _game.round().role_of(id)) b->set_role(_game.round().role_of(id));
}

void WorldBots::_start_round() {
    _round_started = _game.round().round_id;
    for (auto& [id, b] : _bots) {
        const int role = _game.round().role_of(id);
        b->start_round(role, _round_start(id));
    }
}

void WorldBots::_place_all() {
    for (auto& [id, b] : _bots) {
        b->position = _wait_start(id);
        b->velocity = glm::vec3(0.0f);
    }
}

void WorldBots::_on_caught(int target) {
    // A caught player that is not a bot is not in the map and is passed over here.
    if (Bot* b = find(target)) b->set_role(SEEKER);
}

// Each bot is told of every hider in turn, the roster's pawns first and then the bots by ascending
// id.
void WorldBots::_on_hint() {
    _hint_time = _net.server_time();
    for (const PawnSnapshot& p : _all_pawns()) {
        if (p.role != HIDER) continue;
        for (auto& [id, b] : _bots) b->on_hint(p.pos);
    }
}

void WorldBots::_on_taunt(int id) {
    _hint_time = _net.server_time();
    const glm::vec3 at = _pawn_pos(id);
    for (auto& [bot_id, b] : _bots) b->on_hint(at);
}

std::vector<PawnSnapshot> WorldBots::_all_pawns() const {
    std::vector<PawnSnapshot> out = _roster.roster_pawns();
    append_snapshots(out);
    return out;
}

// Bots are looked up first because the roster does not list them. An id known to neither yields
// the origin.
glm::vec3 WorldBots::_pawn_pos(int id) const {
    if (Bot* b = find(id)) return b->global_position();
    return _roster.roster_pos(id).value_or(glm::vec3(0.0f));
}

void WorldBots::append_snapshots(std::vector<PawnSnapshot>& out) const {
    for (const auto& [id, b] : _bots) {
        if (b->is_queued_for_deletion()) continue;
        out.push_back({id, b->global_position(), b->form, b->role, b->last_move_t});
    }
}

void WorldBots::process(double dt) {
    if (_bots.empty() || !_net.is_host()) return;
    // Counts down to the next send. After a 0.2 s stall from zero, the remainder plus the interval
    // is about -0.13, which the clamp lifts to 0, so missed sends are dropped instead of being
    // made up over several frames.
    _bot_send_t -= dt;
    if (_bot_send_t > 0.0) return;
    // Keeping the remainder holds the rate at 15 a second; restarting from the full interval would
    // round four 60 Hz frames up to five.
    _bot_send_t = std::max(_bot_send_t + RELAY_INTERVAL, 0.0);
    std::vector<BotState> entries;
    entries.reserve(_bots.size());
    for (const auto& [id, b] : _bots)
        entries.push_back({id, b->global_position(), b->yaw(), b->anim(), b->form});
    _game.send_bots(entries);
}

const BotSkill& WorldBots::skill() const {
    return bot_skill(_profile.bot_level, _game.round().map_id);
}

double WorldBots::server_time() const {
    return _net.server_time();
}

size_t WorldBots::prop_count() const {
    House* h = _house();
    return h ? h->props.size() : 0;
}

// Needs a level and an index below prop_count(). That count is 0 without a level, so no index is
// valid then.
BotCandidate WorldBots::prop_at(size_t i) const {
    const PropRecord& r = _house()->props.at(i);
    return {BotCandidate::Kind::Prop, r.type, 0, r.pos, r.radius};
}

const std::vector<int>& WorldBots::types_present() const {
    House* h = _house();
    return h ? h->types_present : NO_TYPES;
}

int WorldBots::room_of(const glm::vec3& p) const {
    House* h = _house();
    return h ? h->room_of(p) : -1;
}

maps::Rect WorldBots::bounds() const {
    House* h = _house();
    return h ? h->bounds : maps::Rect{};
}

glm::vec3 WorldBots::random_place(tob::Pcg32& rng) const {
    House* h = _house();
    return h ? h->random_place(rng) : glm::vec3(0.0f, 0.5f, 0.0f);
}

// Pawns with a form of 0 or more stand in the way like props, so they are passed as round
// obstacles. The asker is left out, or its own circle would cover its starting point. Without a
// level the path is just the destination.
std::vector<glm::vec3> WorldBots::path(const glm::vec3& from, const glm::vec3& to, int self) const {
    House* h = _house();
    if (!h) return {to};
    std::vector<RoundObstacle> disguised;
    for (const PawnSnapshot& p : _all_pawns())
        if (p.id != self && p.form >= 0)
            disguised.push_back({{p.pos.x, p.pos.z}, PlayerLocal::shape_for(p.form).radius});
    return h->path(from, to, disguised);
}

float WorldBots::room_at(const glm::vec3& p, int self) const {
    House* h = _house();
    float room = h ? h->room_at(p) : House::MAX_ROOM;
    for (const PawnSnapshot& other : _all_pawns()) {
        if (other.id == self || other.form < 0) continue;
        const float apart = glm::length(glm::vec2(other.pos.x - p.x, other.pos.z - p.z));
        // Free space is the smallest gap found. With 5 from the level and a disguised pawn 4 away
        // whose reach is 1.5, the result is 2.5; overlapping pawns give 0, not a negative.
        room = std::min(room, std::max(apart - Bot::reach_of(other.form), 0.0f));
    }
    return room;
}

std::vector<int> WorldBots::types_near(const glm::vec3& p) const {
    House* h = _house();
    if (!h) return {};
    std::vector<std::pair<int, int>> counts;  // type, how many
    for (const PropRecord& r : h->props_in_area(p, AREA_RADIUS)) {
        auto it =
            std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == r.type; });
        if (it == counts.end())
            counts.push_back({r.type, 1});
        else
            ++it->second;
    }
    // The stable sort keeps equally common types in the order they were met: types 7, 3, 3, 5 come
    // out as 3, 7, 5.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> out;
    for (const auto& c : counts) out.push_back(c.first);
    return out;
}

// With no seeker about, the result stays at NO_SEEKER, which compares as farther than any real
// distance.
double WorldBots::nearest_seeker_dist(const glm::vec3& pos) const {
    double best = NO_SEEKER;
    for (const PawnSnapshot& p : _all_pawns())
        if (p.role == SEEKER) best = std::min(best, double(glm::length(p.pos - pos)));
    return best;
}

bool WorldBots::line_clear(const glm::vec3& a, const glm::vec3& b) const {
    const glm::vec3 up(0.0f, SIGHT_HEIGHT, 0.0f);
    return !_physics.ray(a + up, b + up, LAYER_LEVEL).has_value();
}

// Finds the nearest undisguised hider in view, bots included. The limit shrinks with each find,
// and the distance is tested first so that a ray is cast only for a pawn that could win. One at
// exactly max_d is not seen.
std::optional<BotCandidate> WorldBots::visible_human_hider(const glm::vec3& pos, float max_d) const {
    std::optional<BotCandidate> seen;
    float best = max_d;
    for (const PawnSnapshot& p : _all_pawns()) {
        if (p.role != HIDER || p.form >= 0) continue;
        const float d = glm::length(p.pos - pos);
        if (d >= best || !line_clear(pos, p.pos)) continue;
        best = d;
        seen = BotCandidate{BotCandidate::Kind::Pawn, 0, p.id, p.pos, AVATAR_RADIUS};
    }
    return seen;
}

// Draws one nearby prop or hider at random in proportion to its weight. With three props at 1 each
// and a hinted hider at 2 + 4 = 6, the total is 9; a draw of 0.5 gives 4.5, the props take it to
// 1.5, and the hider takes it below zero and is picked.
std::optional<BotCandidate> WorldBots::pick_candidate(const glm::vec3& pos, tob::Pcg32& rng) const {
    House* h = _house();
    if (!h) return std::nullopt;
    std::vector<std::pair<BotCandidate, double>> options;
    for (const PropRecord& r : h->props_in_area(pos, AREA_RADIUS))
        options.push_back({{BotCandidate::Kind::Prop, r.type, 0, r.pos, r.radius}, PROP_WEIGHT});
    const int room = h->room_of(pos);
    const double now = _net.server_time();
    const bool hinted = now - _hint_time < HINT_RECENTLY;
    for (const PawnSnapshot& p : _all_pawns()) {
        if (p.role != HIDER) continue;
        const int pawn_room = h->room_of(p.pos);
        // Inside a room, only hiders in that same room count, at whatever distance. Outside all
        // rooms, the hider must be outside too and within AREA_RADIUS.
        const bool same_area =
            room >= 0 ? pawn_room == room : pawn_room < 0 && glm::length(p.pos - pos) <= AREA_RADIUS;
        if (!same_area) continue;
        double w = skill().pawn_weight;
        if (now - p.moved < MOVED_RECENTLY) w += skill().moved_weight;
        if (hinted) w += HINT_WEIGHT;
        const float radius = p.form >= 0 ? props::radius(p.form) : AVATAR_RADIUS;
        options.push_back({{BotCandidate::Kind::Pawn, 0, p.id, p.pos, radius}, w});
    }
    if (options.empty()) return std::nullopt;
    double total = 0.0;
    for (const auto& o : options) total += o.second;
    double r = rng.randf() * total;
    for (const auto& o : options) {
        r -= o.second;
        if (r <= 0.0) return o.first;
    }
    // Rounding in the subtractions can leave a sliver above zero, so the last option takes it.
    return options.back().first;
}

glm::vec3 WorldBots::seek_destination(tob::Pcg32& rng) const {
    const bool near_hider = rng.randf() < skill().roam_near_hider;
    std::vector<glm::vec3> hiders;
    if (near_hider)
        for (const PawnSnapshot& p : _all_pawns())
            if (p.role == HIDER) hiders.push_back(p.pos);
    if (hiders.empty()) return random_place(rng);
    const glm::vec3 at = hiders[size_t(rng.randi_range(0, int64_t(hiders.size()) - 1))];
    // Two separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified, and the same seed could give different places.
    const double dx = rng.randf_range(-AROUND_A_HIDER, AROUND_A_HIDER);
    const double dz = rng.randf_range(-AROUND_A_HIDER, AROUND_A_HIDER);
    return at + glm::vec3(float(dx), 0.0f, float(dz));
}

void WorldBots::bot_moved(const Bot& bot) {
    _game.report_position(bot.pawn_id, bot.position);
}

// A dropped swing does not renew the stored time, so steady striking still gets through: of swings
// at 0.0, 0.3 and 0.6 s, the first and third are told.
void WorldBots::bot_swung(const Bot& bot) {
    const double now = _net.server_time();
    auto it = _swung_at.find(bot.pawn_id);
    if (it != _swung_at.end() && now - it->second < SWING_GAP) return;
    _swung_at[bot.pawn_id] = now;
    _game.send_swing(bot.pawn_id);
    swung.emit(bot.pawn_id);
}

// The distance is taken to where the pawn stands now, not to c.pos, which dates from when the
// candidate was chosen.
void WorldBots::bot_catch(const Bot& bot, const BotCandidate& c) {
    // A prop, or a pawn gone out of reach, is a swing at nothing: a miss like anybody's.
    const bool reach = c.kind == BotCandidate::Kind::Pawn &&
                       glm::length(_pawn_pos(c.id) - bot.global_position()) < BOT_CATCH_REACH;
    _game.do_catch(bot.pawn_id, reach ? c.id : NO_PAWN);
}

void WorldBots::bot_taunt(const Bot& bot) {
    _game.do_taunt(bot.pawn_id);
}

}  // namespace game
