/*
 * Runs one peer's view of the game: it owns the level, the local player, the camera, the remote
 * pawns and the HUD, and turns the session's signals into changes of them. `ready` builds these
 * parts, connects the signals and then applies the state that is already there. After that the
 * signals drive events such as phases and catches, while `process` refreshes what changes by the
 * frame. `_last_phase` and `_round_seen` remember what has been acted on, so a repeated signal
 * does not start a round twice. The host's bots live in `WorldBots`, which is told through
 * `level_ready` when the level or its props were rebuilt.
 */
#include "game/world/world.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/app.h"
#include "engine/render/scene.h"
#include "engine/render/view_cover.h"
#include "game/angles.h"
#include "game/level/house.h"
#include "game/level/maps.h"
#include "game/pawns/avatar.h"
#include "game/pawns/bot.h"
#include "game/pawns/camera_rig.h"
#include "game/pawns/pawn_visual.h"
#include "game/pawns/remote_pawn.h"
#include "game/profile/options.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/sound/sfx.h"
#include "game/ui/touch_controls.h"
#include "game/ui/ui.h"
#include "game/world/camera_fade.h"
#include "game/world/name_sight.h"
#include "game/world/start_points.h"
#include "game/world/world_bots.h"
#include "game/world/world_env.h"

namespace game {

namespace {

constexpr glm::vec4 WHITE{1.0f};
constexpr glm::vec4 SEEK_COLOUR{1.0f, 0.9f, 0.4f, 1.0f};
constexpr glm::vec4 HINT_COLOUR{1.0f, 1.0f, 0.6f, 1.0f};
constexpr glm::vec3 CATCH_PUFF{1.0f, 0.9f, 0.3f};
constexpr glm::vec4 TAUNT_COLOUR{0.8f, 0.65f, 1.0f, 1.0f};
constexpr glm::vec4 TAUNT_READY{0.55f, 0.35f, 0.85f, 1.0f};
constexpr glm::vec4 TAUNT_WAITING{0.4f, 0.4f, 0.45f, 1.0f};
// The notes of a whistle rise from about a head's height.
constexpr float TAUNT_NOTES_ABOVE = 4.0f;
// Faster than this across the ground counts as moving (the bots watch who moves).
constexpr float MOVING_SPEED = 1.0f;
// How far a waiting player may drift from its slot (settling onto the floor) and still stand on it.
constexpr float WAIT_SPOT_REACH = 0.5f;
// What shows while a new level is made ready to draw: as dark as the menu, so nothing flashes.
constexpr glm::vec3 LOADING_COLOUR{0.02f, 0.03f, 0.03f};

}  // namespace

// Stores the services and the HUD factory; nothing is built before `ready`. `_sfx` and `_options`
// may be null and are tested before this class calls them.
World::World(const Services& services, HudFactory make_hud)
    : _net(services.net),
      _game(services.game),
      _profile(services.profile),
      _sfx(services.sfx),
      _options(services.options),
      _make_hud(std::move(make_hud)) {
    name = "world";
}

void World::ready() {
    _cover = add<tob::ViewCover>();
    _cover->color = LOADING_COLOUR;
    _env = add<WorldEnv>();
    _env->setup();
    // Needs the cover and the environment made above, as it uses both. The camera rig does not
    // exist yet, so its limits are set further down by `_fit_camera_to_level`.
    _load_map(_game.round().map_id);
    _fx = add<tob::Node>();
    _fx->name = "fx";
    _env->fx = _fx;
    _bots = add<WorldBots>(physics, _net, _game, _profile, *this);

    HudMade made = _make_hud ? _make_hud() : HudMade{};
    // A missing factory, or one that hands back only a node or only an api, gets the headless HUD
    // instead, so the rest of the class can use `_hud` without testing it.
    if (!made.node || !made.api) made = HudMade::of(std::make_unique<HeadlessHud>());
    _hud = made.api;
    _hud->leave_requested.connect(lifetime(), [this] { leave(); });
    _hud_node = add_child(std::move(made.node));

    auto rig = std::make_unique<CameraRig>(&physics);
    auto player = std::make_unique<PlayerLocal>(physics, *this, _net, _game, _profile, _sfx);
    _cam = rig.get();
    _me = player.get();
    _me->cam = _cam;
    // A HUD without touch controls leaves these hooks unset. The `take_` calls clear what they
    // report, so each needs a single reader: a second one would swallow taps or camera movement.
    if (TouchControls* touch = _hud->touch()) {
        _me->joy_vec = [touch] { return touch->joy_vec; };
        _me->jump_held = [touch] { return touch->jump_held; };
        _me->take_action = [touch] { return touch->take_action(); };
        _me->take_taunt = [touch] { return touch->take_taunt(); };
        _me->take_turn = [touch] { return touch->take_turn(); };
        _cam->take_cam_delta = [touch] { return touch->take_cam_delta(); };
        _cam->take_zoom = [touch] { return touch->take_zoom(); };
    }
    _cam->target = _me;
    _fit_camera_to_level();
    // The player goes first, so the camera follows where the player has just moved.
    add_child(std::move(player));
    add_child(std::move(rig));
    add<CameraFade>(static_cast<const FadeScene&>(*this));
    add<NameSight>(
        physics, [this] { return _labelled_visuals(); }, [this] { return _game.my_role(); })
        ->camera = _cam->camera();
    // Gives the player a place before any phase is handled. If a round is already under way,
    // `_start_round` places it anew at the end of this method.
    _go_to_wait_start();
    if (holder) _listen_to(holder->app());
    if (_sfx) _sfx->listen_in(this);

    _make_marker();

    _game.participants_changed.connect(lifetime(), [this] { _on_participants(); });
    _game.phase_changed.connect(lifetime(), [this] { _on_phase(); });
    _game.caught.connect(lifetime(), [this](int target_id, int by) { _on_caught(target_id, by); });
    _game.hint.connect(lifetime(), [this] { _on_hint(); });
    _game.taunted.connect(lifetime(), [this](int id) { _on_taunted(id); });
    _game.swung.connect(lifetime(), [this](int id) { _on_swung(id); });
    _bots->swung.connect(lifetime(), [this](int id) { _swish_at(id); });
    _game.bots_received.connect(lifetime(), [this](std::vector<BotState> entries) {
        for (const BotState& b : entries) _apply_bot_state(b);
    });
    _net.state_received.connect(lifetime(), [this](int id, const PawnState& s) {
        if (auto it = _remotes.find(id); it != _remotes.end())
            it->second->apply_state(s.pos, s.yaw, s.anim, s.form);
    });
    _bots->level_ready(*_house);
    // The signals tell only of later changes, so what the session already holds is applied here.
    // Participants go first: starting a round resets the forms of the remote pawns, which must
    // exist by then.
    _on_participants();
    _on_phase();
}

// Replaces the level but moves nobody. A caller that goes on playing must then put the player on a
// slot of the new house and pass that house to the bots with `level_ready`.
void World::_load_map(int id) {
    // The old level goes at the end of the frame, like every freed node; nothing reads it after this,
    // and its walls must not stand in the new level's way meanwhile (the first view is chosen now).
    if (_house) {
        _house->retire();
        _house->queue_free();
    }
    auto level = std::make_unique<House>(physics);
    _house = level.get();
    add_child(std::move(level));
    move_child(_house, 0);
    _house->build_static(id);
    // The seed is shared by all peers, and the start slots depend on the props, so every peer must
    // build them from this same value to agree on who stands where.
    _house->build_props(_game.round().map_seed);
    if (_cam) _fit_camera_to_level();
    _env->apply_sky(_house->def->sky.value_or("day"));
    _cover->cover();
}

// Turns a corner and a size into two corners on the ground: x = -10 with width 30 lets the camera
// range from -10 to 20.
void World::_fit_camera_to_level() {
    const maps::Rect& b = _house->bounds;
    _cam->keep_within = std::make_pair(glm::vec2(b.x, b.z), glm::vec2(b.x + b.width, b.z + b.depth));
}

// Brings the remote pawns in line with the participant table. It adds only what is missing and
// removes only what has gone, so it can run on any change, however often.
void World::_on_participants() {
    const int my = _net.my_id();
    const bool host = _net.is_host();
    for (const auto& [id, p] : _game.round().participants) {
        if (id == my || _remotes.contains(id)) continue;
        // The host runs its bots itself; everybody else is shown as a remote pawn.
        if (host && p.bot) continue;
        _remotes[id] = add<RemotePawn>(_game, _net, &physics, id);
    }
    // Dropping the entry at once keeps the other methods from finding a pawn that is about to be
    // freed; the node itself lasts until the end of the frame.
    std::erase_if(_remotes, [this](const auto& entry) {
        if (_game.round().participants.contains(entry.first)) return false;
        entry.second->queue_free();
        return true;
    });
    // Somebody who only watches is not in the table and keeps the present role. The comparison
    // avoids setting a role again when some other participant changed.
    if (_game.round().participants.contains(my) && _me->role != _game.my_role())
        _me->set_role(_game.my_role());
    // Waiting slots go by peer id, so a newcomer with a lower id takes the slot of somebody who may
    // still stand on it; whoever has not walked off yet steps along to its new slot.
    if (_wait_spot && _game.round().has_phase && _game.round().phase == WAIT) {
        // Measured across the ground only, since settling onto the floor changes the height. The
        // exact comparison of slots works because both come from the same calculation, and it
        // spares a player whose slot did not change.
        const glm::vec3 at = _me->position;
        if (glm::length(glm::vec2(at.x - _wait_spot->x, at.z - _wait_spot->z)) < WAIT_SPOT_REACH &&
            wait_start_point(*_house, _game, my) != *_wait_spot)
            _go_to_wait_start();
    }
    _hud->refresh_board();
}

// Keeps the slot in `_wait_spot`, so that `_on_participants` can later tell whether the player is
// still standing on it.
void World::_go_to_wait_start() {
    _wait_spot = wait_start_point(*_house, _game, _net.my_id());
    _me->stand_at(*_wait_spot, PlayerLocal::HIDER_HEADING, wait_start_others(*_house, _game, _net.my_id()));
}

// Must bear being called again for the same phase: each step with a lasting effect first compares
// with `_last_phase`, `_round_seen` or the loaded map.
void World::_on_phase() {
    if (!_game.round().has_phase) return;
    const int ph = _game.round().phase;
    // Goes by round id, not by the change to HIDE, so a peer whose first news is SEEK still gets
    // its start. Here `_last_phase` is below zero only while no phase has been handled, which
    // marks a late joiner. It comes before the SEEK step, which must have the last word on
    // `frozen`.
    if (_game.round().round_id != _round_seen && (ph == HIDE || ph == SEEK)) _start_round(_last_phase < 0);
    if (ph == SEEK && _last_phase != SEEK) {
        _me->frozen = false;
        if (_me->role == SEEKER)
            _hud->show_message("찾기 시작!", SEEK_COLOUR, 2.5);
        else
            _hud->show_message("수색자가 찾으러 와요! 움직이지 마세요", SEEK_COLOUR, 2.5);
        _play("whistle");
    }
    // Between rounds the session may name another map; it is loaded at once so that players wait
    // in it. A new round makes the same check in `_start_round`.
    if ((ph == WAIT || ph == RESULT) && _house->map_id != _game.round().map_id) {
        _load_map(_game.round().map_id);
        _go_to_wait_start();
        _bots->level_ready(*_house);
    }
    if (ph == RESULT && _last_phase != RESULT) _show_result();
    // The round broke off (too few were left): everybody waits as before the first round.
    if (ph == WAIT && _last_phase > WAIT) {
        // Undoes what the round left on the player: the freeze, the disguise and the place. The
        // test above relies on WAIT being lower than the other phases, and it fails on the first
        // call, when `_last_phase` is still negative.
        _me->frozen = false;
        _me->set_form(-1);
        _go_to_wait_start();
        _bots->level_ready(*_house);
    }
    if (ph == WAIT && _last_phase != WAIT) _hud->show_message("곧 시작해요! 집 안을 둘러보세요", WHITE, 3.0);
    // Stays last, because the steps above compare with the phase handled before this one.
    _last_phase = ph;
}

void World::_show_result() {
    const RoundResult& r = _game.result();
    // A player who joined during the result sees it too, but it was not its round to win.
    const bool played = _round_seen == _game.round().round_id;
    // The stored result may belong to another round, so the ids must match. For somebody who did
    // not play, `side_won` stays empty, which differs from false, a loss. Without a matching
    // result a player still gets the win or "ding" sound below.
    if (r.round == _game.round().round_id) {
        std::optional<bool> side_won;
        if (played) side_won = _game.round().winner == _game.my_role();
        _hud->show_result(r, _house->def->name, side_won);
    }
    if (!played) return;
    if (_game.round().winner == _game.my_role()) {
        _env->confetti(_me->global_position() + glm::vec3(0.0f, 3.0f, 0.0f));
        _play("win");
    } else {
        _play("ding");
    }
}

void World::_start_round(bool late) {
    // Recorded first, so the later change from HIDE to SEEK in the same round does not come back
    // here.
    _round_seen = _game.round().round_id;
    // A screen whose first news is a round under way joined it late: somebody may stand on the
    // slot its peer id would have had.
    _late_start = late;
    // Without a spot `_on_participants` cannot send the player back to a waiting slot.
    _wait_spot.reset();
    if (_house->map_id != _game.round().map_id) {
        _load_map(_game.round().map_id);
    } else {
        // On the same map only the props change. Either way the level must be finished before the
        // start points below are worked out, as they are read from the house.
        _house->build_props(_game.round().map_seed);
        _cover->cover();
    }
    const int role = _game.my_role();
    _me->start_round(role, _own_start_point(), round_start_others(*_house, _game, _net.my_id()));
    _bots->level_ready(*_house);
    // Clears disguises left from the last round now, without waiting for the next state of each
    // pawn.
    for (auto& [id, pawn] : _remotes) pawn->set_form(-1);
    _hud->round_intro(role, _house->def->name);
    _play("round");
}

void World::_apply_bot_state(const BotState& b) {
    // The relay speaks for the bots of this round only.
    if (!_game.round().is_bot(b.id)) return;
    // On the host this finds nothing, because its own bots are never put in `_remotes`.
    if (auto it = _remotes.find(b.id); it != _remotes.end())
        it->second->apply_state(b.pos, b.yaw, b.anim, b.form);
}

std::string World::_name_of(int id) const {
    const Participant* p = _game.round().participants.find(id);
    return p ? p->name : "?";
}

// The message depends on who is looking: the one caught, the one who caught, or a bystander.
void World::_on_caught(int target_id, int by) {
    poof(pawn_pos(target_id) + glm::vec3(0.0f, 2.0f, 0.0f), CATCH_PUFF);
    _play("catch");
    const int my = _net.my_id();
    if (target_id == my) {
        _me->set_role(SEEKER);
        _hud->show_message(_name_of(by) + "에게 잡혔어요!\n이제 수색자가 되어 다른 친구를 찾아요",
                           ui::SEEKER_TEXT, 3.5);
    } else if (by == my) {
        _hud->show_message("찾았다! " + _name_of(target_id) + " (+1점)", ui::GOOD_NEWS, 2.5);
    } else {
        _hud->show_message(_name_of(by) + " 님이 " + _name_of(target_id) + " 님을 찾았어요!", WHITE, 2.5);
    }
    // Covers remote pawns only; the local player and the host's own bots have no entry here.
    if (auto it = _remotes.find(target_id); it != _remotes.end()) it->second->set_form(-1);
    _hud->refresh_board();
}

// The local player's swings, and on the host those of its bots, have no remote pawn and end here.
// The bots' swish comes through `_bots->swung` instead.
void World::_on_swung(int id) {
    auto it = _remotes.find(id);
    if (it == _remotes.end()) return;
    if (it->second->visual && it->second->visual->avatar) it->second->visual->avatar->swing();
    _swish_at(id);
}

void World::_swish_at(int id) {
    if (_sfx) _sfx->play_at("swish", pawn_pos(id), _fx);
}

void World::_on_taunted(int id) {
    const glm::vec3 at = pawn_pos(id);
    _env->notes(at + glm::vec3(0.0f, TAUNT_NOTES_ABOVE, 0.0f));
    if (_sfx) _sfx->play_at("whistle", at, _fx);
    if (id == _net.my_id())
        _hud->show_message("휘파람! (+" + std::to_string(TAUNT_POINTS) + "점)", TAUNT_COLOUR, 1.5);
}

// Runs each frame and writes both marks whether on or off, so they vanish by themselves when the
// time runs out or the phase moves on. Survivors are revealed only from a result of the current
// round, never from an older one.
void World::_update_marks() {
    const RoundResult& r = _game.result();
    const bool reveal = _game.round().phase == RESULT && r.round == _game.round().round_id;
    auto mark = [&](int id, PawnVisual* v) {
        if (!v) return;
        v->set_dizzy(_game.dizzy_left(id) > 0.0);
        const RoundFate* f = reveal ? r.fates.find(id) : nullptr;
        v->set_revealed(f && f->hider && !f->caught);
    };
    mark(_net.my_id(), _me->visual);
    for (auto& [id, pawn] : _remotes) mark(id, pawn->visual);
    for (const auto& [id, bot] : _bots->bots()) mark(id, bot->visual);
}

// Empty text hides the button for everybody but a hider during SEEK. The wait is rounded up, so
// 2.1 seconds left shows as 3 and the count never reads 0 while the button is still waiting.
void World::_update_taunt_button() {
    if (_me->role != HIDER || _game.round().phase != SEEK) {
        _hud->set_taunt("", TAUNT_READY);
        return;
    }
    const double left = _game.taunt_left(_net.my_id());
    if (left <= 0.0)
        _hud->set_taunt("휘파람", TAUNT_READY);
    else
        _hud->set_taunt("휘파람|" + std::to_string(int(std::ceil(left))) + "초", TAUNT_WAITING);
}

void World::_on_hint() {
    // A host sends one every twenty seconds or so; a flood of them shows as no more than this.
    if (!_hints.take(_net.local_time())) return;
    // Includes the local player, so a hider sees its own sparkle and knows it was given away.
    for (const PawnSnapshot& p : all_pawns(true)) {
        if (p.role != HIDER) continue;
        _env->sparkle(p.pos + glm::vec3(0.0f, 2.0f, 0.0f));
        if (_sfx) _sfx->play_at("hint", p.pos, _fx);
    }
    if (_me->role == SEEKER)
        _hud->show_message("삐삐! 숨은 사람이 반짝였어요", HINT_COLOUR, 1.8);
    else
        _hud->show_message("삐삐! 내 위치가 반짝였어요 (힌트)", HINT_COLOUR, 1.8);
}

// Leaves out the host's bots on purpose: `WorldBots` reads this list through `roster_pawns` and
// knows its own, while `all_pawns` appends them for everybody else.
std::vector<PawnSnapshot> World::_shown_pawns(bool include_me) const {
    std::vector<PawnSnapshot> out;
    if (include_me) out.push_back({_net.my_id(), _me->global_position(), _me->form, _me->role, _me_moved_t});
    for (const auto& [id, pawn] : _remotes) {
        if (!pawn->visible || pawn->is_queued_for_deletion()) continue;
        out.push_back(
            {id, pawn->global_position(), pawn->form, _game.round().role_of(id), pawn->last_move_t});
    }
    return out;
}

// The local player's visual is not in the list, so `NameSight` does not handle its name.
std::vector<PawnVisual*> World::_labelled_visuals() const {
    std::vector<PawnVisual*> out;
    for (const auto& [id, pawn] : _remotes)
        if (pawn->visual) out.push_back(pawn->visual);
    for (const auto& [id, bot] : _bots->bots())
        if (bot->visual) out.push_back(bot->visual);
    return out;
}

std::vector<PawnSnapshot> World::all_pawns(bool include_me) const {
    std::vector<PawnSnapshot> out = _shown_pawns(include_me);
    _bots->append_snapshots(out);
    return out;
}

std::vector<PawnSnapshot> World::roster_pawns() const {
    return _shown_pawns(true);
}

std::optional<glm::vec3> World::roster_pos(int id) const {
    if (id == _net.my_id()) return _me->global_position();
    if (auto it = _remotes.find(id); it != _remotes.end()) return it->second->global_position();
    return std::nullopt;
}

// Bots are looked up first because the roster does not know them. An id that nobody shows gives
// the origin, so callers always get a position.
glm::vec3 World::pawn_pos(int id) const {
    if (Bot* b = _bots->find(id)) return b->global_position();
    return roster_pos(id).value_or(glm::vec3(0.0f));
}

double World::hint_time() const {
    return _bots->hint_time();
}

// Without a holder the session still ends, but no menu is opened.
void World::leave() {
    _net.leave();
    _game.reset();
    if (holder) holder->go_menu("");
}

void World::debug_topdown(int id) {
    _load_map(id);
    _bots->level_ready(*_house);
    _hud_node->visible = false;
    // The pictures of the maps want the view at once; a long frame does not matter there.
    _cover->visible = false;
    auto* top = static_cast<tob::Camera3D*>(add_child(make_topdown_camera(_house->bounds)));
    top->name = "topdown";
    top->make_current();
}

void World::on_back() {
    // The pause menu wants a pointer to click with.
    _cam->end_drag();
    _hud->toggle_pause();
}

void World::_listen_to(tob::App& app) {
    _input = &app.input();
    app.event.connect(lifetime(), [this](const tob::InputEvent& e) {
        if (!e.handled)
            unhandled_input(e);
        else if (e.type == tob::InputEvent::Type::MouseUp && e.button == tob::PointerButton::Right)
            _cam->end_drag();  // released over the interface: still the end of the drag
    });
    // The button may be released over another window, and that release might never arrive here.
    app.focus_lost.connect(lifetime(), [this] { _cam->end_drag(); });
    _cam->set_pointer_captured = [&app](bool on) { app.set_pointer_captured(on); };
}

void World::unhandled_input(const tob::InputEvent& e) {
    if (e.type == tob::InputEvent::Type::PadDown && e.pad_button == tob::PadButton::Start) {
        on_back();
        return;
    }
    const TouchControls* touch = _hud->touch();
    // A mouse press that the touch controls play as their finger must not also count as the
    // player's click. The camera is still given the event.
    if (!touch || !touch->plays_as_finger(e)) _me->handle_event(e);
    _cam->handle_event(e);
}

void World::show_message(const std::string& text, glm::vec3 colour, double dur) {
    _hud->show_message(text, glm::vec4(colour, 1.0f), dur);
}

void World::poof(glm::vec3 pos, glm::vec3 colour) {
    _env->poof(pos, colour);
}

glm::vec3 World::_own_start_point() const {
    const int my = _net.my_id();
    return _late_start ? late_start_point(*_house, _game, my) : round_start_point(*_house, _game, my);
}

// Outside WAIT this is the round's slot, during RESULT too, and a late joiner keeps its late slot.
glm::vec3 World::start_point() const {
    if (_game.round().phase == WAIT) return wait_start_point(*_house, _game, _net.my_id());
    return _own_start_point();
}

std::optional<glm::vec3> World::fade_eye() const {
    if (!_cam || !_cam->camera()) return std::nullopt;
    return _cam->camera()->global_position();
}

tob::Node3D* World::own_model() const {
    return _me ? _me->visual : nullptr;
}

// May pass a null model for a pawn that has no visual; the fade skips those.
void World::each_other_model(const std::function<void(tob::Node3D*)>& fn) const {
    for (const auto& [id, pawn] : _remotes) fn(pawn->visual);
    if (_bots)
        for (const auto& [id, bot] : _bots->bots()) fn(bot->visual);
}

void World::_play(const char* sound, double db) {
    if (_sfx) _sfx->play(sound, db);
}

void World::physics_process(double) {
    // Before the player's own tick (parents go first), so keys held this frame count at once.
    if (_input) _me->poll_keys(*_input);
}

void World::process(double dt) {
    _t += dt;
    if (_input) _cam->poll_keys(*_input);
    // Read each frame, so a changed option takes effect at once. The sensitivity is a percentage:
    // 150 becomes a factor of 1.5.
    if (_options) {
        _cam->sensitivity = float(_options->get().sensitivity) / 100.0f;
        _cam->invert_y = _options->get().invert_y;
    }
    // Height is left out, so falling or jumping on the spot does not count as moving. The time
    // noted is the server's, as `PawnSnapshot::moved` requires.
    const glm::vec2 ground_speed{_me->velocity.x, _me->velocity.z};
    if (glm::length(ground_speed) > MOVING_SPEED) _me_moved_t = _net.server_time();
    if (_net.is_host()) _game.report_position(_net.my_id(), _me->global_position());
    _hud->set_place(_house->def->name, _house->room_name(_me->global_position()));
    _hud->set_dizzy(_game.dizzy_left(_net.my_id()));
    _update_taunt_button();
    _update_marks();
    _update_target();
}

}  // namespace game
