// A page that joins the host that served it over the browser's WebSocket and times state-sized
// round trips through the engine's WebSocket client; it prints its figures to the console.
// Built by bench/ws_browser_round_trip.sh with emscripten.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/net/ws_client.h"

namespace {

constexpr int ROUND_TRIPS = 2000;
constexpr size_t STATE_BYTES = 24;

struct Page {
    tob::SystemClock clock;
    std::unique_ptr<tob::Transport> link;
    bool joined = false, waiting = false, done = false;
    double sent_at = 0.0;
    std::vector<double> times;
};

void report(Page& p) {
    std::sort(p.times.begin(), p.times.end());
    const auto at = [&](double q) {
        return p.times[static_cast<size_t>(q * static_cast<double>(p.times.size() - 1))];
    };
    std::printf("round trips %zu median_ms=%.3f p90_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", p.times.size(),
                at(0.5), at(0.9), at(0.99), p.times.back());
    p.done = true;
}

void frame(void* arg) {
    Page& p = *static_cast<Page*>(arg);
    if (p.done) return;
    p.link->poll();
    if (p.joined && !p.waiting && !p.done) {
        const std::vector<uint8_t> state(STATE_BYTES, 0x5A);
        p.sent_at = emscripten_get_now();
        p.link->send(tob::PEER_HOST, 1, tob::Delivery::UNRELIABLE_ORDERED, state);
        p.waiting = true;
    }
    p.link->flush();
}

}  // namespace

int main() {
    static Page page;
    const std::string host = emscripten_run_script_string("location.hostname");
    const int port = emscripten_run_script_int("Number(location.port) || 80");
    page.link = tob::join_ws_host(page.clock, host, static_cast<uint16_t>(port), 0);
    if (!page.link) {
        std::printf("no link to %s:%d\n", host.c_str(), port);
        return 1;
    }
    page.link->connected.connect([] {
        page.joined = true;
        std::printf("joined as %d\n", page.link->my_id());
    });
    page.link->connection_failed.connect([](tob::JoinRefusal why) {
        std::printf("join failed %d\n", static_cast<int>(why));
        page.done = true;
    });
    page.link->received.connect([](int, int, std::span<const uint8_t>) {
        page.times.push_back(emscripten_get_now() - page.sent_at);
        page.waiting = false;
        if (static_cast<int>(page.times.size()) == ROUND_TRIPS) report(page);
    });
    // As often as the browser lets us, not once a screen refresh: the figure is the link's own.
    emscripten_set_main_loop_arg(frame, &page, 0, 0);
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
