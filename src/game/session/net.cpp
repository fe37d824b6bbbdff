#include "game/session/net.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "game/catalog/props.h"
#include "game/session/names.h"
#include "game/session/settings.h"

namespace game {

namespace {

constexpr tob::CallSpec CALL_REGISTER{"_register", tob::Delivery::RELIABLE, 0, tob::CallSender::ANY, false};
constexpr tob::CallSpec CALL_WELCOME{"_welcome", tob::Delivery::RELIABLE, 0, tob::CallSender::HOST, false};
constexpr tob::CallSpec CALL_SYNC_PLAYERS{"_sync_players", tob::Delivery::RELIABLE, 0, tob::CallSender::HOST,
                                          true};
constexpr tob::CallSpec CALL_STATE{"_st", tob::Delivery::UNRELIABLE_ORDERED, 1, tob::CallSender::ANY, false};
constexpr tob::CallSpec CALL_PING{"_ping", tob::Delivery::UNRELIABLE, 2, tob::CallSender::ANY, false};
constexpr tob::CallSpec CALL_PONG{"_pong", tob::Delivery::UNRELIABLE, 2, tob::CallSender::HOST, false};

// Animation codes a pawn can show (IDLE .. DEAD).
constexpr int ANIM_LAST = 5;

bool is_space(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && is_space(s[a])) ++a;
    while (b > a && is_space(s[b - 1])) --b;
    return s.substr(a, b - a);
}

}  // namespace

void wire_put(tob::WireWriter& w, const PlayerInfo& p) {
    w.str(p.name);
    w.svarint(p.char_);
    w.svarint(p.wins);
}

void wire_get(tob::WireReader& r, PlayerInfo& p) {
    p.name = r.str();
    tob::wire_get(r, p.char_);
    tob::wire_get(r, p.wins);
}

Net::Net(tob::TransportFactory& factory, const tob::Clock& clock, std::filesystem::path settings_dir)
    : _factory(factory), _clock(clock), _settings_dir(std::move(settings_dir)) {
    name = "Net";
    _register = _rpc.declare<std::string, int>(
        CALL_REGISTER, [this](int from, const std::string& n, int c) { _on_register(from, n, c); });
    _welcome = _rpc.declare<double, std::string>(
        CALL_WELCOME, [this](int, double st, const std::string& h) { _on_welcome(st, h); });
    _sync_players = _rpc.declare<PlayerRegistry>(
        CALL_SYNC_PLAYERS, [this](int, const PlayerRegistry& p) { _on_sync_players(p); });
    _st = _rpc.declare<glm::vec3, float, int, int>(
        CALL_STATE, [this](int from, const glm::vec3& pos, float yaw, int anim, int prop) {
            return _on_state(from, pos, yaw, anim, prop);
        });
    _ping = _rpc.declare<double>(CALL_PING, [this](int from, double t) { _on_ping(from, t); });
    _pong =
        _rpc.declare<double, double>(CALL_PONG, [this](int, double t, double st) { return _on_pong(t, st); });
    _install(std::make_unique<tob::OfflineTransport>());

    const PlayerSettings s = load_settings(_settings_dir);
    my_name = s.name;
    my_char = s.char_;
    bot_level = load_bot_level(_settings_dir);
    if (trim(my_name).empty()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "플레이어%d",
                      static_cast<int>(tob::global_rng().randi_range(100, 999)));
        my_name = buf;
    }
}

Net::~Net() {
    _rpc.set_transport(nullptr);
}

bool Net::save_settings() {
    return game::save_settings(_settings_dir, {my_name, my_char});
}

bool Net::save_bot_level() {
    return game::save_bot_level(_settings_dir, bot_level);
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
    _transport->connection_failed.connect([this] { _on_connection_failed(); });
    _transport->host_lost.connect([this] { _on_host_lost(); });
    _transport->peer_left.connect([this](int id) { _on_peer_left(id); });
}

std::string Net::host_game() {
    leave();
    int error = 0;
    auto t = _factory.host(game_port, MAX_CLIENTS, error);
    if (!t) {
        char buf[128];
        // A taken port is almost always another copy of the game: say so, in words a player can act on.
        if (error == EADDRINUSE)
            std::snprintf(buf, sizeof buf, "방을 만들 수 없어요: 이 기기의 다른 게임이 이미 포트 %d번을 쓰고 있어요.",
                          static_cast<int>(game_port));
        else
            std::snprintf(buf, sizeof buf, "방을 만들 수 없어요 (오류 %d)", error);
        return buf;
    }
    _install(std::move(t));
    online = true;
    _offset = _target_offset = 0.0;
    // The host's own name keeps its bars and spaces, but nothing invisible goes out under it.
    host_name = visible_text(my_name);
    players.clear();
    players[tob::PEER_HOST] = {host_name, my_char, 0};
    _start_disc(DISC_HOST);
    return "";
}

void Net::join_game(const std::string& ip) {
    leave();
    auto t = _factory.join(trim(ip), game_port);
    if (!t) {
        join_failed.emit("접속할 수 없어요: " + ip);
        return;
    }
    _install(std::move(t));
    _joining = true;
    _join_timeout = JOIN_TIMEOUT;
}

void Net::leave() {
    stop_discovery();
    _joining = false;
    if (!_transport->is_offline()) _transport->close();
    _install(std::make_unique<tob::OfflineTransport>());
    online = false;
    players.clear();
    _offset = _target_offset = 0.0;
}

void Net::send_state(const glm::vec3& pos, float yaw, int anim, int prop) {
    if (online && players.size() > 1) _st.send(tob::PEER_ALL, pos, yaw, anim, prop);
}

void Net::enter_tree() {
    // Everything the frame sent leaves at its end, not a frame later.
    _flush_conn = tree()->frame_end.connect(lifetime(), [this] { _transport->flush(); });
}

void Net::exit_tree() {
    tree()->frame_end.disconnect(_flush_conn);
}

void Net::process(double dt) {
    _retired.clear();
    _rpc.poll();
    if (_joining) {
        _join_timeout -= dt;
        if (_join_timeout <= 0.0) _on_connection_failed();
    }
    if (online && !is_host()) _sync_clock(dt);
    if (_disc) _poll_disc(dt);
}

void Net::_sync_clock(double dt) {
    const double step = 0.05 * dt;
    _offset += std::clamp(_target_offset - _offset, -step, step);
    _ping_timer -= dt;
    if (_ping_timer <= 0.0) {
        _ping_timer = _pings_sent < 10 ? 0.25 : 2.0;
        ++_pings_sent;
        _ping.send(tob::PEER_HOST, local_time());
    }
}

void Net::_on_connected() {
    _joining = false;
    _best_rtt = 1e9;
    _pings_sent = 0;
    _ping_timer = 0.0;
    _register.send(tob::PEER_HOST, my_name, my_char);
}

void Net::_on_connection_failed() {
    if (!_joining && online) return;
    _joining = false;
    leave();
    join_failed.emit("접속 실패: 방을 찾을 수 없어요. 같은 와이파이인지 확인하세요.");
}

void Net::_on_host_lost() {
    leave();
    disconnected.emit("방장과 연결이 끊어졌어요.");
}

void Net::_on_peer_left(int id) {
    if (!is_host()) return;
    players.erase(id);
    _sync_players.send(tob::PEER_ALL, players);
}

void Net::_on_register(int from, const std::string& raw_name, int char_) {
    if (!is_host() || from == tob::PEER_HOST) return;
    players[from] = {clean_name(raw_name), std::clamp(char_, 0, MAX_CHAR_INDEX), 0};
    _welcome.send(from, server_time(), host_name);
    _sync_players.send(tob::PEER_ALL, players);
}

void Net::_on_welcome(double st, const std::string& hname) {
    if (_transport->is_host() || !std::isfinite(st)) return;
    host_name = visible_text(hname);
    _offset = st - local_time();
    _target_offset = _offset;
    online = true;
    joined_game.emit();
}

void Net::_on_sync_players(const PlayerRegistry& p) {
    players = p;
    for (auto& [id, info] : players) info.name = visible_text(info.name);
    players_changed.emit();
}

bool Net::_on_state(int from, const glm::vec3& pos, float yaw, int anim, int prop) {
    // Well-formed but impossible states are refused, so the host never relays them.
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z) || !std::isfinite(yaw))
        return false;
    if (anim < 0 || anim > ANIM_LAST || prop < -1 || prop >= props::count()) return false;
    state_received.emit(from, pos, yaw, anim, prop);
    return true;
}

void Net::_on_ping(int from, double t) {
    if (!is_host() || from == tob::PEER_HOST) return;
    _pong.send(from, t, server_time());
}

bool Net::_on_pong(double t, double st) {
    if (_transport->is_host() || !std::isfinite(t) || !std::isfinite(st)) return false;
    const double now = local_time();
    const double rtt = now - t;
    if (rtt < 0.0) return false;
    _best_rtt *= 1.05;
    if (rtt <= _best_rtt) {
        _best_rtt = rtt;
        _target_offset = st + rtt / 2.0 - now;
        if (_pings_sent <= 10) _offset = _target_offset;
    }
    return true;
}

}  // namespace game
