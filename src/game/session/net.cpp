/*
 * Runs a session as host or client over one replaceable transport and keeps the player table and
 * the shared clock. Starting, joining and losing a session all pass through leave(), which falls
 * back to an offline transport. A client connects, registers, and counts as online once the
 * welcome arrives; from then on pings steer its clock offset towards the host's. Each frame
 * process() polls the transport first and then does the timed work, while the frame-end handler
 * sends bundled states and flushes.
 */
#include "game/session/net.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/core/tree.h"
#include "engine/core/utf8.h"
#include "game/catalog/props.h"
#include "game/profile/profile.h"
#include "game/session/names.h"

namespace game {

tob::Int prop_forms() {
    return {-1, props::count() - 1};
}

Net::Net(tob::TransportFactory& factory, const tob::Clock& clock, const Profile& profile)
    : _factory(factory), _clock(clock), _profile(profile) {
    name = "Net";
    _rpc.add(_calls);
    _calls.reg.on([this](int from, const Registration& r) { _on_register(from, r); });
    _calls.welcome.on([this](int, const Welcome& w) { _on_welcome(w); });
    _calls.sync_players.on([this](int, const PlayerList& p) {
        players = p.players;
        players_changed.emit();
    });
    _calls.st.on([this](int from, const PawnState& s) {
        // A refused state returns before note_form(), so it can neither change the remembered form
        // nor hurry a bundle.
        if (_judge && !_judge->accept_state(from, s)) return false;
        note_form(from, s.form);
        state_received.emit(from, s);
        return true;
    });
    _calls.ping.on([this](int from, const Ping& p) {
        _calls.pong.send_to(from, {p.client_time, server_time()});
    });
    _calls.pong.on([this](int, const Pong& p) { return _on_pong(p); });
    // From here on _transport is never null, which my_id(), is_host() and process() rely on.
    _install(std::make_unique<tob::OfflineTransport>());
}

Net::~Net() {
    // Members die in reverse order, _transport before _rpc, so _rpc must let go of the pointer
    // first.
    _rpc.set_transport(nullptr);
}

double Net::local_time() const {
    return _clock.now_sec();
}

double Net::server_time() const {
    return local_time() + _offset;
}

bool Net::is_host() const {
    return online && !_transport->is_offline() && _transport->is_host();
}

int Net::my_id() const {
    return _transport->my_id();
}

void Net::_install(std::unique_ptr<tob::Transport> t) {
    if (_transport) _retired.push_back(std::move(_transport));
    _transport = std::move(t);
    _rpc.set_transport(_transport.get());
    _transport->connected.connect([this] { _on_connected(); });
    _transport->connection_failed.connect([this](tob::JoinRefusal why) { _on_connection_failed(why); });
    _transport->host_lost.connect([this] { _on_host_lost(); });
    _transport->peer_left.connect([this](int id) { _on_peer_left(id); });
}

std::string Net::host_game() {
    leave();
    int error = 0;
    auto t = _factory.host(game_port, MAX_CLIENTS, error, _rpc.fingerprint());
    if (!t) {
        char buf[128];
        // A taken port is almost always another copy of the game: say so, in words a player can act on.
        if (error == EADDRINUSE)
            std::snprintf(buf, sizeof buf,
                          "방을 만들 수 없어요: 이 기기의 다른 게임이 이미 포트 %d번을 쓰고 있어요.",
                          static_cast<int>(game_port));
        else
            std::snprintf(buf, sizeof buf, "방을 만들 수 없어요 (오류 %d)", error);
        return buf;
    }
    _install(std::move(t));
    online = true;
    // The host's clock is the reference: with a zero offset server_time() equals local_time(), and
    // process() never adjusts it.
    _offset = _target_offset = 0.0;
    // The host's own name is held to the rule of every other: it goes out to everybody.
    host_name = clean_name(_profile.name);
    players.clear();
    _last_form.clear();
    _renamed = false;
    players[tob::PEER_HOST] = {host_name, _profile.character, 0};
    // Raised last, because listeners may read host_name and players at once.
    hosting_started.emit();
    return "";
}

void Net::join_game(const std::string& ip) {
    leave();
    auto t = _factory.join(tob::trim_space(ip), game_port, _rpc.fingerprint());
    if (!t) {
        join_failed.emit("접속할 수 없어요: " + ip);
        return;
    }
    _install(std::move(t));
    _joining = true;
    _join_deadline = local_time() + JOIN_TIMEOUT;
}

void Net::leave() {
    // Raised even when no session was running, and before the teardown, so handlers still see the
    // old players and transport.
    session_left.emit();
    _joining = false;
    _unregistered.clear();
    if (!_transport->is_offline()) _transport->close();
    _install(std::make_unique<tob::OfflineTransport>());
    online = false;
    players.clear();
    _offset = _target_offset = 0.0;
}

void Net::send_state(const glm::vec3& pos, float yaw, int anim, int prop) {
    if (!online || players.size() <= 1) return;
    note_form(my_id(), prop);
    _calls.st.send({pos, yaw, anim, prop});
}

void Net::note_form(int pawn, int form) {
    if (!is_host()) return;
    // The first form of a pawn is only recorded. For forms -1, -1, 7 the third call finds a
    // difference and sets _bundle_now.
    const auto [it, fresh] = _last_form.try_emplace(pawn, form);
    if (!fresh && it->second != form) _bundle_now = true;
    it->second = form;
}

void Net::enter_tree() {
    // Everything the frame sent leaves at its end, not a frame later.
    _flush_conn = tree()->frame_end.connect(lifetime(), [this] {
        // Three frames of 1/60 s leave a rounding crumb of the tick: that still counts as due.
        if (_bundle_t <= 1e-6 || _bundle_now) {
            // Adding the interval instead of assigning it keeps the remainder: -0.01 becomes 0.04,
            // so the average stays at 20 bundles a second. A bundle hurried by a form change
            // leaves the timer alone.
            if (_bundle_t <= 1e-6) _bundle_t += STATE_INTERVAL;
            _bundle_now = false;
            _rpc.send_bundles();
        }
        _transport->flush();
    });
}

void Net::exit_tree() {
    tree()->frame_end.disconnect(_flush_conn);
}

void Net::process(double dt) {
    _retired.clear();
    // The floor limits catching up: after a one-second stall the timer stands at -0.05, not -0.95,
    // so about one extra bundle follows instead of a long run of them.
    _bundle_t = std::max(_bundle_t - dt, -STATE_INTERVAL);
    _rpc.poll(local_time());
    // Checked after the poll, so a connection reported in this same frame has already cleared
    // _joining.
    if (_joining && local_time() >= _join_deadline) _on_connection_failed(tob::JoinRefusal::NO_ANSWER);
    if (online && !is_host()) _sync_clock(dt);
    if (is_host()) {
        _let_go_of_unregistered();
        _relay_renames();
    }
}

void Net::_let_go_of_unregistered() {
    // An honest client registers as soon as it is connected; one that does not only holds a slot.
    const double now = local_time();
    const std::vector<int> connected = _transport->peers();
    std::erase_if(_unregistered, [&](const auto& e) {
        return players.contains(e.first) ||
               std::find(connected.begin(), connected.end(), e.first) == connected.end();
    });
    for (int id : connected) {
        if (players.contains(id)) continue;
        // try_emplace keeps the time of the first sighting: a client first seen at 10.0 is
        // disconnected from 15.0 on.
        const double since = _unregistered.try_emplace(id, now).first->second;
        if (now - since >= REGISTER_LIMIT) _transport->disconnect(id);
    }
}

void Net::_sync_clock(double dt) {
    // The offset moves by at most 5% of elapsed time, so shared time runs slightly fast or slow
    // instead of jumping. An error of 0.1 s takes two seconds to close.
    const double step = 0.05 * dt;
    _offset += std::clamp(_target_offset - _offset, -step, step);
    _ping_timer -= dt;
    if (_ping_timer <= 0.0) {
        _ping_timer = _pings_sent < 10 ? 0.25 : 2.0;
        ++_pings_sent;
        _calls.ping.send({local_time()});
    }
}

void Net::_on_connected() {
    _joining = false;
    _best_rtt = 1e9;
    _pings_sent = 0;
    _ping_timer = 0.0;
    _calls.reg.send({_profile.name, _profile.character});
}

void Net::_on_connection_failed(tob::JoinRefusal why) {
    if (!_joining && online) return;
    _joining = false;
    // Leaving comes before join_failed, so a handler that starts another join does not have it
    // torn down here.
    leave();
    switch (why) {
        case tob::JoinRefusal::FULL:
            return join_failed.emit("방이 가득 찼어요.");
        case tob::JoinRefusal::OTHER_VERSION:
            return join_failed.emit("게임 버전이 달라요");
        case tob::JoinRefusal::NO_ANSWER:
            break;
    }
    join_failed.emit("접속 실패: 방을 찾을 수 없어요. 같은 와이파이인지 확인하세요.");
}

void Net::_on_host_lost() {
    leave();
    disconnected.emit("방장과 연결이 끊어졌어요.");
}

void Net::_on_peer_left(int id) {
    if (!is_host()) return;
    _last_form.erase(id);
    // A peer that never registered has no row, so the others need no new list.
    if (!players.erase(id)) return;
    _send_players();
}

void Net::_send_players() {
    _renamed = false;
    // The call also runs locally, so the host's own players_changed is raised through the same
    // handler.
    _calls.sync_players.send({players});
}

void Net::_relay_renames() {
    const double now = local_time();
    // Changes at 10.0, 10.3 and 10.6 give one list at 10.0 and one from 11.0 on, sent by
    // process().
    if (!_renamed || now - _renames_sent_at < RENAME_GAP) return;
    _renames_sent_at = now;
    _send_players();
}

void Net::_on_register(int from, const Registration& r) {
    const PlayerInfo info{r.name, r.char_, 0};
    PlayerInfo* known = players.find(from);
    // A registration again (a new name) goes out to everybody only when it changes something, and
    // then with the changes of name that gather within RENAME_GAP.
    if (known && *known == info) return;
    // This may append and move the rows, so `known` is only tested for null afterwards.
    players[from] = info;
    if (known) {
        _renamed = true;
        return _relay_renames();
    }
    _calls.welcome.send_to(from, {server_time(), host_name});
    _send_players();
}

void Net::_on_welcome(const Welcome& w) {
    // One welcome per join: a second one could only jerk the clock around.
    if (online) return;
    host_name = w.host_name;
    // This first guess lags by the welcome's travel time; the pongs correct it.
    _offset = w.server_time - local_time();
    _target_offset = _offset;
    online = true;
    joined_game.emit();
}

bool Net::_on_pong(const Pong& p) {
    const double now = local_time();
    const double rtt = now - p.client_time;
    if (rtt < 0.0) return false;
    // The best time loosens by 5% a pong, so a lasting slowdown is accepted in the end: from 20 ms
    // to 30 ms takes nine pongs.
    _best_rtt *= 1.05;
    if (rtt <= _best_rtt) {
        _best_rtt = rtt;
        // Assumes equal travel both ways. Sent at 100.00, back at 100.04 with server time 500.00:
        // the target is 500.02 - 100.04 = 399.98.
        _target_offset = p.server_time + rtt / 2.0 - now;
        if (_pings_sent <= 10) _offset = _target_offset;
    }
    return true;
}

}  // namespace game
