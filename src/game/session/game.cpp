/*
 * Runs the rounds of a hide-and-seek game on the host and keeps every peer's copy of them up to
 * date. On the host, process() moves the phase from WAIT to HIDE, SEEK and RESULT, then straight
 * into the next HIDE. Changes go out through _calls, and the handlers set up in the constructor
 * store what arrives and emit the signals, on the host too. Swings and whistles end in do_catch()
 * and do_taunt(), where the host judges them against its own table and _positions. Nothing runs
 * until host_begin() has filled the participants, since an empty table keeps process() idle.
 */
#include "game/session/game.h"

#include <algorithm>
#include <cmath>

#include "game/catalog/chars.h"
#include "game/level/maps.h"
#include "game/session/names.h"

namespace game {

namespace {

// Seconds until the host looks again when a wait ends with too few participants.
constexpr double WAIT_RETRY = 2.0;

}  // namespace

Game::Game(Net& net) : _net(net), _rng(tob::global_rng().next_u32()) {
    name = "Game";
    net.rpc().add(_calls);
    _calls.s_participants.on([this](int, const ParticipantTable& t) {
        _round.participants = t.participants;
        participants_changed.emit();
    });
    _calls.s_phase.on([this](int, const PhaseRecord& r) { _on_phase(r); });
    _calls.caught_msg.on([this](int, const Catch& c) { caught.emit(c.target, c.by); });
    _calls.hint_msg.on([this](int, const tob::NoArgs&) { hint.emit(); });
    // The catcher is the sender of the call, not a field of the claim, so a peer can only swing
    // for its own pawn.
    _calls.req_catch.on([this](int from, const CatchClaim& c) { return do_catch(from, c.target); });
    _calls.dizzy.on([this](int, const Dizzy& d) {
        // However the clocks differ, nobody stays dizzy longer than a second miss makes it.
        const double now = _now();
        _dizzy_end[d.id] = std::clamp(d.end, now - DIZZY_AGAIN_TIME, now + DIZZY_AGAIN_TIME);
        dizzied.emit(d.id);
    });
    _calls.req_taunt.on([this](int from, const tob::NoArgs&) { return do_taunt(from); });
    _calls.taunt_msg.on([this](int, const Taunt& t) {
        // This is the only place a whistle is timed. do_taunt() on the host relies on its own
        // message coming back here to start the gap.
        _taunted_at[t.id] = _now();
        taunted.emit(t.id);
    });
    _calls.s_result.on([this](int, const RoundResult& r) { _result = r; });
    _calls.bots.on([this](int, const BotStates& b) { bots_received.emit(b.bots); });
    _calls.swing.on([this](int from, const Swing& sw) {
        // Each peer speaks for its own player; only the host speaks for bots. Hiders carry no net,
        // and nobody swings outside the seeking.
        const bool own = from == sw.id || (from == tob::PEER_HOST && _round.is_bot(sw.id));
        if (!own || _round.phase != SEEK || !_round.participants.contains(sw.id) ||
            _round.role_of(sw.id) != SEEKER)
            return false;
        swung.emit(sw.id);
        return true;
    });

    net.players_changed.connect(lifetime(), [this] { _on_players_changed(); });
    net.disconnected.connect(lifetime(), [this](const std::string&) { reset(); });
    net.join_failed.connect(lifetime(), [this](const std::string&) { reset(); });
    // From here on the states of remote pawns are put to accept_state().
    net.set_state_judge(this);
}

Role Game::my_role() const {
    return _round.role_of(_net.my_id());
}

double Game::time_left() const {
    return std::max(0.0, _round.phase_end - _now());
}

double Game::dizzy_left(int id) const {
    auto it = _dizzy_end.find(id);
    if (_round.phase != SEEK || it == _dizzy_end.end()) return 0.0;
    return std::max(0.0, it->second - _now());
}

// A whistle at 100 leaves 6 seconds at 104. The phase plays no part and a new round does not clear
// the times, so a late whistle still counts against the next round.
double Game::taunt_left(int id) const {
    auto it = _taunted_at.find(id);
    if (it == _taunted_at.end()) return 0.0;
    return std::max(0.0, it->second + TAUNT_GAP - _now());
}

// Sends and emits nothing. The bot count, the map choice and the times are settings of the host
// and stay as they are.
void Game::reset() {
    _round.participants.clear();
    _positions.clear();
    _round_start.reset();
    _joined_at.clear();
    _age.clear();
    _dizzy_end.clear();
    _taunted_at.clear();
    _missed_at.clear();
    _story.clear();
    _result = {};
    _left_scores.clear();
    _round.phase = WAIT;
    _round.phase_end = 0.0;
    _round.round_id = 0;
    _round.winner = -1;
    _round.has_phase = false;
}

void Game::host_begin(int bots) {
    reset();
    _bot_count = std::clamp(bots, 0, MAX_BOTS);
    // Seed and map are drawn already for the wait; _start_round() draws again for the first round.
    _round.map_seed = static_cast<int>(_rng.randi_range(0, SEED_RANGE - 1));
    _round.map_id =
        _map_choice >= 0 ? _map_choice : static_cast<int>(_rng.randi_range(0, maps::MAP_COUNT - 1));
    _rebuild_humans();
    for (int i = 0; i < _bot_count; ++i) _add_bot(i);
    _round.phase = WAIT;
    _round.phase_end = _now() + _times.wait;
    _round.has_phase = true;
    _sync();
}

// `i` must be below MAX_BOTS, which both callers ensure by clamping the count. A bot added during
// the seeking has missed the hiding and so starts as a seeker. Characters go in steps of three:
// bots 0, 1 and 2 get 1, 4 and 7, wrapped at the number of characters.
void Game::_add_bot(int i) {
    const Role role = _round.phase == SEEK ? SEEKER : HIDER;
    Participant& p = _round.participants[BOT_BASE + i];
    p = {BOT_NAMES[i], (i * 3 + 1) % chars::count(), true, role, 0};
    _story.joined(BOT_BASE + i, p);
}

void Game::_rebuild_humans() {
    for (auto& [id, info] : _net.players) {
        // Those already in the table keep their role and score, so this may run at any time in a
        // round.
        if (_round.participants.contains(id)) continue;
        // Somebody who left and comes back under the same name finds its points again.
        int score = 0;
        if (auto left = _left_scores.find(info.name); left != _left_scores.end()) {
            score = left->second;
            // Kept points are handed out once: a second player of the same name starts from 0.
            _left_scores.erase(left);
        }
        const Role role = _round.phase == SEEK ? SEEKER : HIDER;
        Participant& p = _round.participants[id];
        p = {info.name, info.char_, false, role, score};
        _story.joined(id, p);
        _joined_at[id] = _now();
    }
    // Goes through a list of ids, not the table itself, because entries are erased on the way.
    for (int id : _round.participants.ids()) {
        const Participant& p = *_round.participants.find(id);
        if (p.bot || _net.players.contains(id)) continue;
        int& kept = _left_scores[p.name];
        // When two players of one name leave with 3 and 5 points, 5 are kept. This has to come
        // before the erase, which ends the life of `p`.
        kept = std::max(kept, p.score);
        _round.participants.erase(id);
        _positions.forget(id);
        _joined_at.erase(id);
    }
}

void Game::_on_players_changed() {
    if (!_host() || _round.participants.empty()) return;
    _rebuild_humans();
    _sync();
}

void Game::set_bot_count(int n) {
    if (!_host()) return;
    _bot_count = std::clamp(n, 0, MAX_BOTS);
    // Bots fill the ids from BOT_BASE up without gaps. Going from 4 to 2 removes BOT_BASE + 2 and
    // BOT_BASE + 3, whose scores are not kept; the first two play on untouched.
    for (int i = 0; i < MAX_BOTS; ++i) {
        const int id = BOT_BASE + i;
        if (i < _bot_count && !_round.participants.contains(id)) _add_bot(i);
        if (i >= _bot_count && _round.participants.contains(id)) {
            _round.participants.erase(id);
            _positions.forget(id);
        }
    }
    _sync();
}

void Game::new_round_now() {
    if (_host() && !_round.participants.empty()) _start_round();
}

void Game::process(double dt) {
    if (!_host() || _round.participants.empty()) return;
    const double now = _now();
    // Checked ahead of the switch, so that a round or a result in any phase is dropped as soon as
    // too many have left.
    if (_round.phase != WAIT && _round.participants.size() < MIN_PARTICIPANTS) {
        _back_to_wait();
        return;
    }
    switch (_round.phase) {
        case WAIT:
            if (now < _round.phase_end) break;
            if (_round.participants.size() >= MIN_PARTICIPANTS)
                _start_round();
            else
                _round.phase_end = now + WAIT_RETRY;
            break;
        case HIDE:
            _count_silent_hiders_as_caught(now);
            if (now < _round.phase_end) break;
            _round.phase = SEEK;
            _story.seeking_began(now);
            _round.phase_end = now + _times.seek;
            _hint_t = _times.hint_every;
            // The phase alone is enough here: the roles do not change when the seeking begins.
            _send_phase();
            break;
        case SEEK:
            _count_silent_hiders_as_caught(now);
            // Looked at before the clock, so seekers win when the last hider is lost in the very
            // tick the time runs out. The silent hiders were counted just above and can end the
            // round at once.
            if (_round.count_role(HIDER) == 0) {
                _end(SEEKER);
            } else if (_round.count_role(SEEKER) == 0 || now >= _round.phase_end) {
                _end(HIDER);
            } else {
                _hint_t -= dt;
                if (_hint_t <= 0.0) {
                    _hint_t = _times.hint_every;
                    _calls.hint_msg.send();
                }
            }
            break;
        case RESULT:
            if (now >= _round.phase_end) _start_round();
            break;
    }
}

void Game::_start_round() {
    ++_round.round_id;
    _round.map_seed = static_cast<int>(_rng.randi_range(0, SEED_RANGE - 1));
    if (_map_choice >= 0) {
        _round.map_id = _map_choice;
    } else if (maps::MAP_COUNT > 1) {
        // Draws among the other maps with equal chance by stepping over the current one. With 4
        // maps and map 2 current, k is 0 to 2: 0 and 1 stand, 2 becomes 3.
        const int k = static_cast<int>(_rng.randi_range(0, maps::MAP_COUNT - 2));
        _round.map_id = k < _round.map_id ? k : k + 1;
    }
    // The roles must be settled before _story.begin(), which is given the table with them.
    _assign_roles();
    _missed_at.clear();
    _dizzy_end.clear();
    _story.begin(_round.participants);
    _round.winner = -1;
    _round.phase = HIDE;
    _round_start = _now();
    _round.phase_end = *_round_start + _times.hide;
    _sync();
}

bool Game::accept_state(int id, const PawnState& s) {
    const glm::vec3& pos = s.pos;
    // Other peers do not judge: they accept the state and record nothing.
    if (!_host()) return true;
    const double now = _now();
    // Outside a round nothing hangs on where anybody stands, and pawns are put in new places.
    if (_round.phase == WAIT || _round.phase == RESULT ||
        (_round_start && now - *_round_start < ROUND_START_GRACE)) {
        _positions.trust(id, pos, now);
        return true;
    }
    return _positions.judge(id, pos, now);
}

void Game::_count_silent_hiders_as_caught(double now) {
    // Nobody can have been silent for SILENT_LIMIT before the round is that old, so a round begun
    // at 100 is first checked at 104.
    if (!_round_start || now - *_round_start < SILENT_LIMIT) return;
    bool changed = false;
    for (auto& [id, p] : _round.participants) {
        // Bots and the host's own player are here, not heard.
        if (p.bot || id == _net.my_id() || p.role != HIDER) continue;
        if (_positions.heard_within(id, now, SILENT_LIMIT)) continue;
        // Somebody who joined during the round has had no chance to speak before joining.
        if (auto j = _joined_at.find(id); j != _joined_at.end() && now - j->second < SILENT_LIMIT) continue;
        p.role = SEEKER;
        // Caught by nobody: no score changes and no caught_msg is sent, only the new table below.
        _note_caught(id, NO_PAWN);
        changed = true;
    }
    if (changed) _calls.s_participants.send({_round.participants});
}

// Draws one seeker for up to five participants, else two, by weight. A participant's age is the
// number of rounds since it last sought, taken as 2 for a newcomer. Age 0 weighs 0.25, age 1
// weighs 2, age 2 weighs 3, and humans 1.7 times that, so a new human has 5.1.
void Game::_assign_roles() {
    const std::vector<int> ids = _round.participants.ids();
    const int seekers = ids.size() <= 5 ? 1 : 2;
    for (auto& [id, p] : _round.participants) p.role = HIDER;
    auto age_of = [this](int id) {
        auto it = _age.find(id);
        return it == _age.end() ? 2 : it->second;
    };
    for (int s = 0; s < seekers; ++s) {
        std::vector<double> weights;
        double total = 0.0;
        for (int id : ids) {
            const Participant& p = *_round.participants.find(id);
            double w = 0.0;
            // A seeker drawn in the first pass keeps weight 0, so the second pass cannot draw it
            // again.
            if (p.role != SEEKER) {
                const int age = age_of(id);
                w = age == 0 ? 0.25 : 1.0 + age;
                if (!p.bot) w *= 1.7;
            }
            weights.push_back(w);
            total += w;
        }
        if (total <= 0.0) break;
        // Walks the weights until `r` is used up. With weights 5.1, 3 and 0.25 and r = 6, the
        // first leaves 0.9 and the second takes it below 0, so the second is chosen.
        double r = _rng.randf_range(0.0, total);
        int chosen = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            // Without this, an `r` of 0 could stop at somebody already drawn. If rounding leaves
            // `r` above 0 at the end, the last one with a weight is chosen.
            if (weights[i] == 0.0) continue;
            chosen = ids[i];
            r -= weights[i];
            if (r <= 0.0) break;
        }
        _round.participants.find(chosen)->role = SEEKER;
    }
    for (auto& [id, p] : _round.participants) _age[id] = p.role == SEEKER ? 0 : age_of(id) + 1;
}

void Game::_end(int w) {
    _round.winner = w;
    // Whoever was caught is a seeker by now, so only those who hid to the end get the bonus. It is
    // added before _story.told() so that the result is made from the final scores.
    if (w == HIDER)
        for (auto& [id, p] : _round.participants)
            if (p.role == HIDER) p.score += 2;
    _result = _story.told(_round.round_id, w, _round.participants);
    _round.phase = RESULT;
    _round.phase_end = _now() + _times.result;
    _sync();
}

void Game::_note_caught(int target, int by) {
    const Participant* catcher = _round.participants.find(by);
    _story.caught(target, catcher ? catcher->name : "", _now(), _round.phase == SEEK);
}

void Game::_back_to_wait() {
    for (auto& [id, p] : _round.participants) p.role = HIDER;
    _round.phase = WAIT;
    _round.winner = -1;
    // With no round start, the check for silent hiders has nothing to measure from. Scores and the
    // round number stay.
    _round_start.reset();
    _round.phase_end = _now() + _times.wait;
    _sync();
}

void Game::_sync() {
    _calls.s_participants.send({_round.participants});
    // Whoever joins during the result sees it too.
    if (_round.phase == RESULT && _result.round == _round.round_id) _calls.s_result.send(_result);
    // Sent last, after the table and the result that listeners of phase_changed may want to read.
    _send_phase();
}

void Game::_send_phase() {
    _calls.s_phase.send(
        {_round.phase, _round.phase_end, _round.round_id, _round.map_seed, _round.winner, _round.map_id});
}

void Game::_on_phase(const PhaseRecord& r) {
    // A new round starts everybody clear-headed, however short the hiding (the host, which
    // already counts the new round, clears its own when it starts one).
    if (r.round != _round.round_id) _dizzy_end.clear();
    _round.map_id = r.map;
    _round.has_phase = true;
    _round.phase = Phase(r.phase);
    const double now = _now();
    // With now at 50, an end of 9000 becomes 3650. The finite check is needed because std::clamp
    // hands a NaN back unchanged.
    _round.phase_end =
        std::isfinite(r.end) ? std::clamp(r.end, now - MAX_PHASE_TIME, now + MAX_PHASE_TIME) : now;
    // Stored only after the comparison above, which needs the old number to notice a new round.
    _round.round_id = r.round;
    _round.map_seed = r.seed;
    _round.winner = r.winner;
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

void Game::request_taunt() {
    if (_host())
        do_taunt(_net.my_id());
    else
        _calls.req_taunt.send();
}

bool Game::do_catch(int by, int target) {
    if (!_host() || _round.phase != SEEK) return false;
    const Participant* catcher = _round.participants.find(by);
    if (!catcher || catcher->role != SEEKER || dizzy_left(by) > 0.0) return false;
    // Whatever makes the try fail counts as a miss: no target, one that is no hider, one too far
    // away or one not heard lately.
    if (!_try_catch(by, target)) _miss(by);
    return true;
}

bool Game::_try_catch(int by, int target) {
    Participant* hider = _round.participants.find(target);
    if (!hider || hider->role != HIDER) return false;
    // Only what the host has heard lately counts, never a claim about a pawn it cannot place.
    const double now = _now();
    const PawnPositions::Heard* a = _positions.heard_within(by, now, CATCH_HEARD_WITHIN);
    const PawnPositions::Heard* b = _positions.heard_within(target, now, CATCH_HEARD_WITHIN);
    if (!a || !b) return false;
    const glm::vec3 d = a->pos - b->pos;
    // Allows 9 + 4 = 13 units in a straight line, height included.
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > CATCH_RANGE + CATCH_SLACK) return false;
    hider->role = SEEKER;
    // `by` is in the table, as do_catch() has checked before calling.
    _round.participants.find(by)->score += 1;
    _note_caught(target, by);
    // The table goes ahead of the message, so that the catch is announced after the new role and
    // score.
    _calls.s_participants.send({_round.participants});
    _calls.caught_msg.send({target, by});
    return true;
}

void Game::_miss(int by) {
    const double now = _now();
    auto last = _missed_at.find(by);
    // Worked out before the time is overwritten. Misses at 20, 28 and 39 cost 3, 5 and 3 seconds:
    // the second comes 8 seconds after the first, the third 11 after the second.
    const bool again = last != _missed_at.end() && now - last->second <= DIZZY_AGAIN_WITHIN;
    _missed_at[by] = now;
    // The host's own _dizzy_end is filled by the handler of this call, and that is what bars the
    // next swing in do_catch().
    _calls.dizzy.send({by, now + (again ? DIZZY_AGAIN_TIME : DIZZY_TIME)});
}

bool Game::do_taunt(int id) {
    if (!_host() || _round.phase != SEEK) return false;
    Participant* p = _round.participants.find(id);
    if (!p || p->role != HIDER || taunt_left(id) > 0.0) return false;
    p->score += TAUNT_POINTS;
    _calls.s_participants.send({_round.participants});
    _calls.taunt_msg.send({id});
    return true;
}

void Game::send_bots(const std::vector<BotState>& entries) {
    // With no other peer there is nobody to tell, and the forms are not noted either.
    if (!_net.online || _net.players.size() <= 1) return;
    for (const BotState& b : entries) _net.note_form(b.id, b.form);
    _calls.bots.send({entries});
}

}  // namespace game
