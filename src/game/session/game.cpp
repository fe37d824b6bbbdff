#include "game/session/game.h"

#include <algorithm>
#include <cmath>

#include "game/catalog/chars.h"
#include "game/level/maps.h"
#include "game/session/names.h"

namespace game {

namespace {

constexpr double WAIT_RETRY = 2.0;

}  // namespace

Game::Game(Net& net) : _net(net), _rng(tob::global_rng().next_u32()) {
    name = "Game";
    net.rpc().add(_calls);
    _calls.s_parts.on([this](int, const PartsTable& t) {
        parts = t.parts;
        for (auto& [id, part] : parts) part.name = visible_text(part.name);
        parts_changed.emit();
    });
    _calls.s_phase.on([this](int, const PhaseRecord& r) { _on_phase(r); });
    _calls.caught_msg.on([this](int, const Catch& c) { caught.emit(c.target, c.by); });
    _calls.hint_msg.on([this](int, const tob::NoArgs&) { hint.emit(); });
    _calls.req_catch.on([this](int from, const CatchClaim& c) { do_catch(from, c.target); });
    _calls.bots.on([this](int, const BotStates& b) { bots_received.emit(b.bots); });
    _calls.swing.on([this](int from, const Swing& sw) {
        // Each peer speaks for its own player; only the host speaks for bots. Hiders carry no net.
        const bool own = from == sw.id || (from == tob::PEER_HOST && is_bot(sw.id));
        if (own && parts.contains(sw.id) && role_of(sw.id) == SEEKER) swung.emit(sw.id);
    });

    net.players_changed.connect(lifetime(), [this] { _on_players_changed(); });
    net.disconnected.connect(lifetime(), [this](const std::string&) { reset(); });
    net.join_failed.connect(lifetime(), [this](const std::string&) { reset(); });
    net.judge_state = [this](int id, const PawnState& s) { return _judge_state(id, s.pos); };
}

int Game::role_of(int id) const {
    const Participant* p = parts.find(id);
    return p ? p->role : HIDER;
}

int Game::my_role() const {
    return role_of(_net.my_id());
}

int Game::count_role(int r) const {
    return static_cast<int>(
        std::count_if(parts.begin(), parts.end(), [r](auto& e) { return e.second.role == r; }));
}

double Game::time_left() const {
    return std::max(0.0, phase_end - _now());
}

bool Game::is_bot(int id) const {
    const Participant* p = parts.find(id);
    return p && p->bot;
}

void Game::reset() {
    parts.clear();
    _positions.clear();
    _round_start.reset();
    _joined_at.clear();
    _age.clear();
    phase = WAIT;
    phase_end = 0.0;
    round_id = 0;
    winner = -1;
    has_phase = false;
}

void Game::host_begin(int bots) {
    reset();
    bot_count = std::clamp(bots, 0, MAX_BOTS);
    map_seed = static_cast<int>(_rng.randi_range(0, SEED_RANGE - 1));
    map_id = map_choice >= 0 ? map_choice : static_cast<int>(_rng.randi_range(0, maps::MAP_COUNT - 1));
    _rebuild_humans();
    for (int i = 0; i < bot_count; ++i) _add_bot(i);
    phase = WAIT;
    phase_end = _now() + wait_time;
    has_phase = true;
    _sync();
}

void Game::_add_bot(int i) {
    parts[BOT_BASE + i] = {BOT_NAMES[i], (i * 3 + 1) % chars::count(), true, phase == SEEK ? SEEKER : HIDER,
                           0};
}

void Game::_rebuild_humans() {
    for (auto& [id, info] : _net.players) {
        if (parts.contains(id)) continue;
        parts[id] = {info.name, info.char_, false, phase == SEEK ? SEEKER : HIDER, 0};
        _joined_at[id] = _now();
    }
    for (int id : parts.ids()) {
        if (parts.find(id)->bot || _net.players.contains(id)) continue;
        parts.erase(id);
        _positions.forget(id);
        _joined_at.erase(id);
    }
}

void Game::_on_players_changed() {
    if (!_host() || parts.empty()) return;
    _rebuild_humans();
    _sync();
}

void Game::set_bot_count(int n) {
    if (!_host()) return;
    bot_count = std::clamp(n, 0, MAX_BOTS);
    for (int i = 0; i < MAX_BOTS; ++i) {
        const int id = BOT_BASE + i;
        if (i < bot_count && !parts.contains(id)) _add_bot(i);
        if (i >= bot_count && parts.contains(id)) {
            parts.erase(id);
            _positions.forget(id);
        }
    }
    _sync();
}

void Game::new_round_now() {
    if (_host() && !parts.empty()) _start_round();
}

void Game::process(double dt) {
    if (!_host() || parts.empty()) return;
    const double now = _now();
    switch (phase) {
        case WAIT:
            if (now < phase_end) break;
            if (parts.size() >= 2)
                _start_round();
            else
                phase_end = now + WAIT_RETRY;
            break;
        case HIDE:
            _count_silent_hiders_as_caught(now);
            if (now < phase_end) break;
            phase = SEEK;
            phase_end = now + seek_time;
            _hint_t = hint_every;
            _send_phase();
            break;
        case SEEK:
            _count_silent_hiders_as_caught(now);
            if (count_role(HIDER) == 0) {
                _end(SEEKER);
            } else if (count_role(SEEKER) == 0 || now >= phase_end) {
                _end(HIDER);
            } else {
                _hint_t -= dt;
                if (_hint_t <= 0.0) {
                    _hint_t = hint_every;
                    _calls.hint_msg.send();
                }
            }
            break;
        case RESULT:
            if (now >= phase_end) _start_round();
            break;
    }
}

void Game::_start_round() {
    ++round_id;
    map_seed = static_cast<int>(_rng.randi_range(0, SEED_RANGE - 1));
    if (map_choice >= 0) {
        map_id = map_choice;
    } else if (maps::MAP_COUNT > 1) {
        const int k = static_cast<int>(_rng.randi_range(0, maps::MAP_COUNT - 2));
        map_id = k < map_id ? k : k + 1;
    }
    _assign_roles();
    winner = -1;
    phase = HIDE;
    _round_start = _now();
    phase_end = *_round_start + hide_time;
    _sync();
}

bool Game::_judge_state(int id, const glm::vec3& pos) {
    if (!_host()) return true;
    const double now = _now();
    // Outside a round nothing hangs on where anybody stands, and pawns are put in new places.
    if (phase == WAIT || phase == RESULT || (_round_start && now - *_round_start < ROUND_START_GRACE)) {
        _positions.trust(id, pos, now);
        return true;
    }
    return _positions.judge(id, pos, now);
}

void Game::_count_silent_hiders_as_caught(double now) {
    if (!_round_start || now - *_round_start < SILENT_LIMIT) return;
    bool changed = false;
    for (auto& [id, p] : parts) {
        // Bots and the host's own player are here, not heard.
        if (p.bot || id == _net.my_id() || p.role != HIDER) continue;
        if (_positions.heard_within(id, now, SILENT_LIMIT)) continue;
        // Somebody who joined during the round has had no chance to speak before joining.
        if (auto j = _joined_at.find(id); j != _joined_at.end() && now - j->second < SILENT_LIMIT) continue;
        p.role = SEEKER;
        changed = true;
    }
    if (changed) _calls.s_parts.send({parts});
}

void Game::_assign_roles() {
    const std::vector<int> ids = parts.ids();
    const int seekers = ids.size() <= 5 ? 1 : 2;
    for (auto& [id, p] : parts) p.role = HIDER;
    auto age_of = [this](int id) {
        auto it = _age.find(id);
        return it == _age.end() ? 2 : it->second;
    };
    for (int s = 0; s < seekers; ++s) {
        std::vector<double> weights;
        double total = 0.0;
        for (int id : ids) {
            const Participant& p = *parts.find(id);
            double w = 0.0;
            if (p.role != SEEKER) {
                const int age = age_of(id);
                w = age == 0 ? 0.25 : 1.0 + age;
                if (!p.bot) w *= 1.7;
            }
            weights.push_back(w);
            total += w;
        }
        if (total <= 0.0) break;
        double r = _rng.randf_range(0.0, total);
        int chosen = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (weights[i] == 0.0) continue;
            chosen = ids[i];
            r -= weights[i];
            if (r <= 0.0) break;
        }
        parts.find(chosen)->role = SEEKER;
    }
    for (auto& [id, p] : parts) _age[id] = p.role == SEEKER ? 0 : age_of(id) + 1;
}

void Game::_end(int w) {
    winner = w;
    if (w == HIDER)
        for (auto& [id, p] : parts)
            if (p.role == HIDER) p.score += 2;
    phase = RESULT;
    phase_end = _now() + result_time;
    _sync();
}

void Game::_sync() {
    _calls.s_parts.send({parts});
    _send_phase();
}

void Game::_send_phase() {
    _calls.s_phase.send({phase, phase_end, round_id, map_seed, winner, map_id});
}

void Game::_on_phase(const PhaseRecord& r) {
    map_id = r.map;
    has_phase = true;
    phase = r.phase;
    const double now = _now();
    phase_end = std::isfinite(r.end) ? std::clamp(r.end, now - MAX_PHASE_TIME, now + MAX_PHASE_TIME) : now;
    round_id = r.round;
    map_seed = r.seed;
    winner = r.winner;
    phase_changed.emit();
}

void Game::send_swing(int id) {
    if (_net.online && _net.players.size() > 1) _calls.swing.send({id});
}

void Game::request_catch(int target) {
    if (_host())
        do_catch(_net.my_id(), target);
    else
        _calls.req_catch.send({target});
}

void Game::do_catch(int by, int target) {
    if (!_host() || phase != SEEK) return;
    Participant* catcher = parts.find(by);
    Participant* hider = parts.find(target);
    if (!catcher || !hider || catcher->role != SEEKER || hider->role != HIDER) return;
    // Only what the host has heard lately counts, never a claim about a pawn it cannot place.
    const double now = _now();
    const PawnPositions::Heard* a = _positions.heard_within(by, now, CATCH_HEARD_WITHIN);
    const PawnPositions::Heard* b = _positions.heard_within(target, now, CATCH_HEARD_WITHIN);
    if (!a || !b) return;
    const glm::vec3 d = a->pos - b->pos;
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > CATCH_RANGE + CATCH_SLACK) return;
    hider->role = SEEKER;
    catcher->score += 1;
    _calls.s_parts.send({parts});
    _calls.caught_msg.send({target, by});
}

void Game::send_bots(const std::vector<BotState>& entries) {
    if (!_net.online || _net.players.size() <= 1) return;
    for (const BotState& b : entries) _net.note_form(b.id, b.form);
    _calls.bots.send({entries});
}

}  // namespace game
