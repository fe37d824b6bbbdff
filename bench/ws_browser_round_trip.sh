#!/usr/bin/env bash
# A state's round trip between headless Chromium and a native host on loopback, through the
# engine's WebSocket client built into a page with emscripten, and the host's page server and
# WebSocket transport. Needs root (a network namespace of its own), emscripten and chromium.
#
#   bench/ws_browser_round_trip.sh [BUILD_DIR]     # BUILD_DIR holds tob-ws-echo-host (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(readlink -f "${1:-build}")
HOST="$BUILD/tob-ws-echo-host"
[[ -x $HOST ]] || { echo "build the tob-ws-echo-host target first" >&2; exit 1; }
WORK=$(mktemp -d /tmp/tob_ws_rtt.XXXXXX)
NS=tobwsrtt$$
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    ip netns del "$NS" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O2 -sMINIFY_HTML=0 -I"$BUILD/engine_include" \
    bench/web/ws_round_trip_page.cpp src/engine/core/clock.cpp src/engine/net/ws_client_web.cpp \
    src/engine/net/ws_refusal.cpp -lwebsocket.js -o "$WORK/ws_rtt.html"

ip netns add "$NS"
ip -n "$NS" link set lo up
ip netns exec "$NS" "$HOST" --port=24692 --page="$WORK/ws_rtt.html" --seconds=120 >"$WORK/host.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do grep -q listening "$WORK/host.out" && break; sleep 0.1; done
ip netns exec "$NS" chromium --headless=new --no-sandbox --disable-gpu --user-data-dir="$WORK/profile" \
    --enable-logging=stderr --v=0 http://127.0.0.1:24692/ >/dev/null 2>"$WORK/chromium.err" &
PIDS+=($!)
for _ in $(seq 600); do
    if line=$(grep -ao 'round trips [^"]*' "$WORK/chromium.err"); then
        echo "browser ↔ host state round trip: $line (load: $(cut -d' ' -f1-3 /proc/loadavg))"
        exit 0
    fi
    grep -ao '"join failed [^"]*\|"no link[^"]*' "$WORK/chromium.err" && exit 1
    sleep 0.1
done
echo "no figure from the page within a minute" >&2
exit 1
