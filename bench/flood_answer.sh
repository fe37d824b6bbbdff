#!/usr/bin/env bash
# How fast a host answers a player's pings while empty UDP datagrams flood its game port: quiet,
# then at each given rate. The host runs with two bots in a network namespace of its own, so its
# fixed ports meet nothing else on this machine. Needs root.
#
#   bench/flood_answer.sh path/to/build [SECONDS] [RATE...]    (defaults: 20 s; 0 100 200)
set -u
BUILD=$(readlink -f "${1:-build}")
SECS=${2:-20}
(($# > 2)) && RATES=("${@:3}") || RATES=(0 100 200)
[[ $EUID -eq 0 ]] || { echo "needs root for a network namespace of its own" >&2; exit 2; }

WORK=$(mktemp -d /tmp/tob_flood.XXXXXX)
NS=tobflood$$
ip netns add "$NS"
ip -n "$NS" link set lo up
cleanup() {
    [[ -n ${HOST_PID-} ]] && kill -9 "$HOST_PID" 2>/dev/null
    wait 2>/dev/null
    ip netns del "$NS"
    rm -rf "$WORK"
}
trap cleanup EXIT

RUNS=${#RATES[@]}
SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$WORK" ip netns exec "$NS" "$BUILD/tobbelin" \
    --auto=host --name=host --bots=2 --seek=600 --time=$(((SECS + 8) * RUNS + 5)) --step=1 >"$WORK/host.out" 2>&1 &
HOST_PID=$!
sleep 2
for rate in "${RATES[@]}"; do
    printf '%4s empty datagrams/s: ' "$rate"
    ip netns exec "$NS" "$BUILD/tob-answer-probe" --seconds="$SECS" --empty-rate="$rate"
    sleep 2
done
