#!/usr/bin/env bash
# A player scans for hosts while forged discovery replies from many spoofed addresses pour in: its
# CPU and peak memory over the run, how many hosts its report listed, and how long its join of the
# first (forged, unreachable) host took to time out. Everything runs in a network namespace of its
# own with one veth pair, so the scan never leaves it. Needs root.
#
#   bench/forged_replies.sh path/to/tobbelin [SOURCES] [SECONDS]    (defaults: 1000 sources, 10 s)
set -u
GAME=$(readlink -f "${1:-build/tobbelin}")
SOURCES=${2:-1000}
SECS=${3:-10}
HERE=$(dirname "$(readlink -f "$0")")
[[ $EUID -eq 0 ]] || { echo "needs root for a network namespace of its own" >&2; exit 2; }

WORK=$(mktemp -d /tmp/tob_forged.XXXXXX)
NS=tobforge$$
ip netns add "$NS"
ip -n "$NS" link set lo up
ip -n "$NS" link add v0 type veth peer name v1
ip -n "$NS" addr add 10.79.0.2/24 dev v0
ip -n "$NS" link set v0 up
ip -n "$NS" link set v1 up
cleanup() {
    [[ -n ${SCAN_PID-} ]] && kill -9 "$SCAN_PID" 2>/dev/null
    wait 2>/dev/null
    ip netns del "$NS"
    rm -rf "$WORK"
}
trap cleanup EXIT

t0=$(date +%s.%N)
SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$WORK" /usr/bin/time -v -o "$WORK/time" \
    ip netns exec "$NS" "$GAME" --auto=discover --name=scan --time=40 --step=1 >"$WORK/scan.out" 2>&1 &
SCAN_PID=$!
port=
for _ in $(seq 100); do
    port=$(ip netns exec "$NS" ss -ulnpH | grep tobbelin | grep -Eo '0\.0\.0\.0:[0-9]+' | cut -d: -f2 | head -1)
    [[ -n $port ]] && break
    sleep 0.05
done
[[ -n $port ]] || { echo "the scanner never opened its socket" >&2; exit 1; }
ip netns exec "$NS" python3 "$HERE/forge_replies.py" 10.79.0.2 "$port" "$SECS" "$SOURCES"
deadline=$((SECONDS + 120))
while ! grep -q '^\[auto\] message:' "$WORK/scan.out" && ((SECONDS < deadline)); do sleep 0.1; done
t_msg=$(date +%s.%N)
kill -INT "$(pgrep -P "$SCAN_PID")" 2>/dev/null
wait "$SCAN_PID" 2>/dev/null
SCAN_PID=
listed=$(grep -m1 '^\[auto\] discovered hosts:' "$WORK/scan.out" | grep -o '"count"' | wc -l)
printf 'hosts in the report: %d; join time-out message %s\n' "$listed" \
    "$(grep -q '^\[auto\] message:' "$WORK/scan.out" && printf '%.1f s after the start' "$(echo "$t_msg - $t0" | bc)" || echo 'never came')"
printf 'scanner CPU %s, peak memory %d MiB\n' "$(grep 'Percent of CPU' "$WORK/time" | grep -Eo '[0-9]+%')" \
    $(($(grep 'Maximum resident' "$WORK/time" | grep -Eo '[0-9]+$') / 1024))
