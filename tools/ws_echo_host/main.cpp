// A host on the WebSocket transport that serves a page from a folder and sends every packet
// straight back to its sender, as it relays a client's state: the far end of the browser round
// trip benchmark (bench/ws_browser_round_trip.sh).
//
//   tob-ws-echo-host --port=N --page=DIR/NAME.html --seconds=S
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/net/http_site.h"
#include "engine/net/ws_network.h"

int main(int argc, char** argv) {
    uint16_t port = 24692;
    std::filesystem::path page;
    double seconds = 30.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--port=", 0) == 0)
            port = static_cast<uint16_t>(std::stoi(a.substr(7)));
        else if (a.rfind("--page=", 0) == 0)
            page = a.substr(7);
        else if (a.rfind("--seconds=", 0) == 0)
            seconds = std::stod(a.substr(10));
        else {
            std::fprintf(stderr, "usage: %s --port=N --page=DIR/NAME.html --seconds=S\n", argv[0]);
            return 2;
        }
    }
    tob::SystemClock clock;
    tob::HttpSite site;
    const std::string stem = page.stem().string();
    site.add_file("/", "text/html; charset=utf-8", page, true);
    site.add_file("/" + stem + ".js", "text/javascript", page.parent_path() / (stem + ".js"), true);
    site.add_file("/" + stem + ".wasm", "application/wasm", page.parent_path() / (stem + ".wasm"), true);
    tob::WsNetwork net(clock, site);
    net.bind_address = "127.0.0.1";
    int error = 0;
    auto host = net.host(port, 15, error);
    if (!host) {
        std::fprintf(stderr, "cannot listen on %u: %d\n", port, error);
        return 1;
    }
    host->received.connect([&](int from, int channel, std::span<const uint8_t> data) {
        host->send(from, channel, tob::Delivery::UNRELIABLE_ORDERED, data);
        host->flush();
    });
    std::printf("listening on %u\n", port);
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        host->poll();
        host->flush();
        // A host polls once a frame; this one polls far more often, so the figure is the link's.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return 0;
}
