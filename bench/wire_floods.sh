#!/usr/bin/env bash
# A host under forged floods, measured from outside: how long a player takes to join while connect
# requests that never complete pour in, and how long a scanner waits for discovery's answer while a
# thousand sources ask. The host runs in a network namespace of its own. Needs root.
#
#   bench/wire_floods.sh path/to/build [SECONDS]    (default 10 s a flood)
set -u
BUILD=$(readlink -f "${1:-build}")
SECS=${2:-10}
HERE=$(dirname "$(readlink -f "$0")")
[[ $EUID -eq 0 ]] || { echo "needs root for a network namespace of its own" >&2; exit 2; }

WORK=$(mktemp -d /tmp/tob_wire_floods.XXXXXX)
NS=tobwire$$
ip netns add "$NS"
ip -n "$NS" link set lo up
for i in $(seq 0 999); do echo "address add 10.77.$((i / 250)).$((i % 250 + 1))/32 dev lo"; done | ip -n "$NS" -batch -
cleanup() {
    [[ -n ${HOST_PID-} ]] && kill -9 "$HOST_PID" 2>/dev/null
    wait 2>/dev/null
    ip netns del "$NS"
    rm -rf "$WORK"
}
trap cleanup EXIT

SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$WORK" ip netns exec "$NS" "$BUILD/tobbelin" \
    --auto=host --name=host --bots=2 --time=$((5 * SECS + 20)) --step=1 >"$WORK/host.out" 2>&1 &
HOST_PID=$!
sleep 3
echo "quiet:"
ip netns exec "$NS" "$BUILD/tob-answer-probe" --seconds=1
echo "64 half-open handshakes every 0.5 s:"
ip netns exec "$NS" python3 "$HERE/wire_floods.py" halfopen "$SECS" &
FLOOD=$!
sleep 2
for i in 1 2 3; do ip netns exec "$NS" "$BUILD/tob-answer-probe" --seconds=1; done
wait "$FLOOD"
sleep 3
for rate in 20000 0; do
    echo "discovery, 1,000 forged sources at ${rate/#0/full} rate:"
    ip netns exec "$NS" python3 "$HERE/wire_floods.py" discovery "$SECS" "$rate"
done
