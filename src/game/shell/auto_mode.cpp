/*
 * Drives the program through a scripted run picked by the "auto" argument and reports on it line
 * by line. ready() reads the arguments, connects to Net and starts one mode; from there each step
 * hands its continuation to a timer or a screenshot, so the frame loop keeps running in between.
 * The host, discover, wait and join modes all end up in _timed_step, which repeats until the run's
 * time is used up. _failed, _joining and _joined gather the outcome on the way, and _quit turns
 * them into the exit code.
 */
#include "game/shell/auto_mode.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/timer.h"
#include "engine/platform/app.h"
#include "game/level/maps.h"
#include "game/pawns/bot.h"
#include "game/profile/profile.h"
#include "game/session/game.h"
#include "game/session/net.h"
#include "game/shell/main.h"
#include "game/shell/report_text.h"
#include "game/ui/menu.h"
#include "game/world/world.h"
#include "game/world/world_bots.h"

namespace game {

namespace {

template <typename... A>
std::string format(const char* fmt, A... args) {
    // The first call only measures; the second writes into a string of that length, the + 1
    // covering the terminator the string already has room for. A formatting error gives an empty
    // string. Arguments go through C varargs, so pass c_str() and not a std::string.
    const int n = std::snprintf(nullptr, 0, fmt, args...);
    std::string s(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(s.data(), s.size() + 1, fmt, args...);
    return s;
}

// Whole units as the report shows them; "-0" reads as a fault, so it is printed as "0".
double whole(double v) {
    const double r = std::round(v);
    // -0.4 rounds to -0.0, which compares equal to 0.0 and so comes out as plain zero.
    return r == 0.0 ? 0.0 : r;
}

}  // namespace

// _game and _host are bound to the same object: one to read the round, the other to steer it.
AutoMode::AutoMode(Main& main, const Services& services)
    : _main(main),
      _net(services.net),
      _game(services.game),
      _host(services.game),
      _profile(services.profile),
      _finder(services.finder) {
    name = "auto";
    out = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Whoever reads the report may be waiting on a pipe.
        std::fflush(stdout);
    };
    // Holds Main by reference, so it must not be called once Main is gone.
    take_shot = [&main](const std::string& path, std::function<void(bool)> done) {
        main.app().request_screenshot(path, std::move(done));
    };
}

// The order matters: the arguments are read and the signals connected before a mode starts, so
// that even a join that fails at once is heard.
void AutoMode::ready() {
    _set_up();
    // What the fresh menu says after a failed join or a lost host, for whoever reads the report.
    _net.join_failed.connect(lifetime(), [this](const std::string& msg) {
        _failed = true;
        _print("[auto] message: " + msg);
    });
    // Losing a host is only reported; unlike a failed join it does not by itself fail the run.
    _net.disconnected.connect(lifetime(),
                              [this](const std::string& msg) { _print("[auto] message: " + msg); });
    _net.joined_game.connect(lifetime(), [this] { _joined = true; });
    const std::string mode = arg_text(_main.args(), "auto", "");
    if (mode == "menu") return _run_menu();
    // Chosen before any mode hosts, so that the first round already has this map.
    if (_main.args().contains("map")) _host.choose_map(arg_int(_main.args(), "map", -1));
    if (mode == "maps") return _run_maps();
    if (mode == "host") return _run_host();
    if (mode == "discover") return _run_discover();
    if (mode == "wait") return _run_wait();
    _run_join();
}

// A stall shows as the longest frame of its report line, so a long evening's hitches are seen.
void AutoMode::process(double dt) {
    _longest_frame = std::max(_longest_frame, dt);
}

void AutoMode::_set_up() {
    const Args& a = _main.args();
    // A person at the menu plays under the name and character they keep, and keeps what they pick;
    // a scripted run plays under its own, unsaved.
    const bool by_hand = arg_text(a, "auto", "") == "wait";
    _profile.saves_player = by_hand;
    if (!by_hand) {
        _profile.name = arg_text(a, "name", "Tester");
        _profile.character = arg_int(a, "char", 0);
    }
    RoundTimes t;
    t.hide = std::clamp(arg_real(a, "hide", t.hide), 0.0, MAX_PHASE_TIME);
    t.seek = std::clamp(arg_real(a, "seek", t.seek), 0.0, MAX_PHASE_TIME);
    t.wait = std::clamp(arg_real(a, "waitphase", t.wait), 0.0, MAX_PHASE_TIME);
    t.hint_every = std::clamp(arg_real(a, "hint", t.hint_every), MIN_HINT_EVERY, MAX_PHASE_TIME);
    _host.set_times(t);
    _shots = arg_text(a, "shots", "");
    _prefix = arg_text(a, "name", "x");
    _total = std::clamp(arg_real(a, "time", 20.0), 0.0, MAX_RUN_TIME);
    _step = arg_real(a, "step", DEFAULT_STEP);
    // A step that takes no time would report forever without the run ever ending.
    if (!std::isfinite(_step) || _step <= 0.0) _step = DEFAULT_STEP;
    _step = std::min(_step, MAX_RUN_TIME);
    _act = a.contains("act");
    _botdbg = a.contains("botdbg");
}

// Each callback starts the next step, so the second picture waits until the first is done.
void AutoMode::_run_menu() {
    _main.go_menu("");
    _wait(MENU_WAIT, [this] {
        _shot("menu", [this] {
            if (Menu* menu = _menu()) menu->on_host();
            _wait(BOTS_DIALOG_WAIT, [this] { _shot("bots", [this] { _quit(); }); });
        });
    });
}

void AutoMode::_run_maps() {
    const std::string err = _net.host_game();
    if (!err.empty()) std::fprintf(stderr, "tobbelin: %s\n", err.c_str());
    _host.host_begin(0);
    _main.go_world();
    _show_map(0);
}

// Calls itself through the screenshot's callback, one map at a time: with three maps, 0, 1 and 2
// are shown and the call with 3 quits. It also quits when the world is no longer on screen.
void AutoMode::_show_map(int i) {
    if (i >= maps::count()) return _quit();
    World* world = _world();
    if (!world) return _quit();
    world->debug_topdown(i);
    _wait(MAP_WAIT, [this, i] { _shot(format("map%d", i), [this, i] { _show_map(i + 1); }); });
}

void AutoMode::_run_host() {
    const std::string err = _net.host_game();
    if (!err.empty()) {
        // Without a port there is no game: the menu shows why, and the run goes on without one.
        std::fprintf(stderr, "tobbelin: %s\n", err.c_str());
        _failed = true;
        _main.go_menu(err);
        return _timed_run();
    }
    _host.host_begin(arg_int(_main.args(), "bots", 4));
    _main.go_world();
    _timed_run();
}

void AutoMode::_run_discover() {
    _main.go_menu("");
    // The open join dialog is what runs the scan; without it the finder's list would not fill.
    if (Menu* menu = _menu()) menu->open_join();
    _discover_try(DISCOVER_TRIES);
}

// Looks again every 0.25 s, 40 times after the first look, so it gives up after about 10 s.
// Without a finder the list stays empty and the same wait passes before the run fails.
void AutoMode::_discover_try(int tries_left) {
    const std::vector<FoundHost> hosts = _finder ? _finder->found_hosts() : std::vector<FoundHost>{};
    if (hosts.empty() && tries_left > 0) {
        _wait(DISCOVER_WAIT, [this, tries_left] { _discover_try(tries_left - 1); });
        return;
    }
    _print("[auto] discovered hosts: " + hosts_table(hosts));
    if (hosts.empty()) {
        _failed = true;
        return _quit();
    }
    // Set before the join is asked for, so that _quit can tell an unanswered join from a run that
    // never tried one.
    _joining = true;
    if (Menu* menu = _menu())
        menu->join(hosts.front().address);
    else
        _net.join_game(hosts.front().address);
    _timed_run();
}

void AutoMode::_run_join() {
    _main.go_menu("");
    Menu* menu = _menu();
    // The address comes from --ip, else from the menu's home_host, else it is this device itself.
    const std::string home = menu && !menu->home_host.empty() ? menu->home_host : "127.0.0.1";
    const std::string ip = arg_text(_main.args(), "ip", home);
    _joining = true;
    if (menu)
        menu->join(ip);
    else
        _net.join_game(ip);
    _timed_run();
}

void AutoMode::_run_wait() {
    _main.go_menu("");
    // Once laid out, so that whoever taps knows where.
    _wait(MENU_WAIT, [this] {
        Menu* menu = _menu();
        // The menu may have given way to another screen during the wait.
        if (!menu) return;
        _print(format("[auto] menu name=%s char=%d", menu->name_edit->text().c_str(), _profile.character));
        const auto where = [this](const std::string& what, const tob::Control* c) {
            if (!c || !c->visible) return;
            const tob::Rect2 r = c->global_rect();
            // The middle of the control: a rectangle at 100, 40 of size 60 by 20 prints "130 50".
            _print(format("[auto] %s at %.0f %.0f", what.c_str(), r.pos.x + r.size.x / 2,
                          r.pos.y + r.size.y / 2));
        };
        where("join button", menu->join_home_btn);
        where("name field", menu->name_edit);
        for (size_t i = 0; i < menu->char_btns.size(); ++i)
            where(format("character %d", int(i)), menu->char_btns[i]);
    });
    _timed_run();
}

void AutoMode::_timed_run() {
    _t = 0.0;
    _k = 0;
    _timed_step();
}

// _t adds up step lengths, not measured time, so what a screenshot takes is not counted. With a
// total of 20 and a step of 4 it waits five times, tags t1 to t5, and quits on the sixth call; a
// total of 0 quits at once.
void AutoMode::_timed_step() {
    if (_t >= _total) return _quit();
    _wait(_step, [this] {
        _t += _step;
        ++_k;
        if (World* world = _world()) {
            if (_act) world->me()->queue_action();
            _print(_status(format("t%d", _k)));
        }
        // Cleared after the line has used it and before the screenshot, so frames slowed by the
        // screenshot show up in the next step's line.
        _longest_frame = 0.0;
        _shot(format("t%02d", _k), [this] { _timed_step(); });
    });
}

std::string AutoMode::_status(const std::string& tag) const {
    const World* world = _world();
    // Kept inside PHASE_NAMES, which it indexes below.
    const int phase = std::clamp(int(_game.round().phase), 0, static_cast<int>(PHASE_NAMES.size()) - 1);
    std::string line = format("[auto] %s phase=%s left=%.0f frame=%.0f me(role=%d form=%d)", tag.c_str(),
                              PHASE_NAMES[phase], whole(_game.time_left()), _longest_frame * 1000.0,
                              world ? world->me()->role : -1, world ? world->me()->form : -1);
    // Without a world the line ends here, with -1 for role and form.
    if (!world) return line;
    for (const PawnSnapshot& p : world->all_pawns(false)) {
        const Participant* part = _game.round().participants.find(p.id);
        line += format(" | %s r%d f%d", part ? part->name.c_str() : "?", p.role, p.form);
        if (!_botdbg || !world->bots()) continue;
        if (const Bot* bot = world->bots()->find(p.id)) {
            const glm::vec3 at = bot->global_position();
            line += format(" (%.0f,%.0f %s p%d)", whole(at.x), whole(at.z), Bot::state_name(bot->state()),
                           static_cast<int>(bot->path().size()));
        }
    }
    return line;
}

void AutoMode::_wait(double t, std::function<void()> then) {
    add<tob::Timer>(t, std::move(then));
}

void AutoMode::_shot(const std::string& tag, std::function<void()> then) {
    // Without a directory the run goes straight on, so its steps are the same with or without
    // pictures.
    if (_shots.empty()) return then();
    const std::string path = (std::filesystem::path(_shots) / (_prefix + "_" + tag + ".png")).string();
    take_shot(path, [this, tag, then = std::move(then)](bool written) {
        if (written) _print("[auto] shot " + tag);
        // Runs whether or not the picture was written; otherwise one failed screenshot would stall
        // the run for good.
        then();
    });
}

// Null while another screen is up, as with _world(), so callers check before use.
Menu* AutoMode::_menu() const {
    return dynamic_cast<Menu*>(_main.current());
}

World* AutoMode::_world() const {
    return dynamic_cast<World*>(_main.current());
}

void AutoMode::_print(const std::string& line) const {
    if (out) out(line);
}

void AutoMode::_quit() {
    // A join still unanswered when the run ends failed as surely as a refused one.
    if (_joining && !_joined && !_failed) {
        _failed = true;
        _print("[auto] never joined");
    }
    // Outside a tree there is nothing to quit.
    if (tob::Tree* t = tree()) t->quit(_failed ? EXIT_FAILED : 0);
}

}  // namespace game
