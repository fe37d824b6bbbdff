#!/usr/bin/env bash
# Whole-program figures for a full game on one machine: a host with 8 bots and 7 players joining
# it (the players without GL). Prints:
#   - start-up to the first drawn world frame of a host (a host that quits after its first frame,
#     so process exit is included), the best of a few starts;
#   - peak memory of the host and of one player;
#   - what the host sends per second to each player during seeking (UDP payload, and with IP and
#     UDP headers), and its CPU over that window and over the whole run.
# Needs root for a private network namespace (its own loopback and counters); the game's fixed
# ports then meet nothing else on this machine.
#
#   bench/whole_program.sh path/to/tobbelin
set -u
GAME=$(readlink -f "${1:-build/tobbelin}")
PLAYERS=7
BOTS=8
WINDOW=10
if [[ $EUID -ne 0 ]] || ! command -v nft >/dev/null; then
    echo "needs root and nft for a network namespace of its own" >&2
    exit 2
fi

# The host's GL driver: offscreen (software GL here) or dummy (no drawing at all).
HOST_DRIVER=${HOST_DRIVER:-offscreen}
TIMERS=()
WORK=$(mktemp -d /tmp/tob_bench.XXXXXX)
NS=tobbench$$
ip netns add "$NS"
ip -n "$NS" link set lo up
IN="ip netns exec $NS"
cleanup() {
    local pid
    for pid in "${TIMERS[@]}"; do
        pkill -9 -P "$pid" 2>/dev/null
        kill -9 "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    ip netns del "$NS" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export ALSOFT_DRIVERS=null

# Start-up: best of three.
best=
for i in 1 2 3; do
    t0=$(date +%s.%N)
    SDL_VIDEODRIVER=offscreen XDG_DATA_HOME="$WORK/start" $IN "$GAME" --auto=host --bots=$BOTS --time=0 \
        >/dev/null 2>&1
    t=$(echo "$(date +%s.%N) - $t0" | bc)
    [[ -z $best || $(echo "$t < $best" | bc) == 1 ]] && best=$t
done
printf 'start-up to the first world frame and exit (host, %d bots, offscreen GL): %.0f ms\n' $BOTS \
    "$(echo "$best * 1000" | bc)"

# Counts what the host sends from its game port.
$IN nft -f - <<'NFT'
table inet bench {
    chain out { type filter hook output priority 0; udp sport 24690 counter name sent; }
    counter sent {}
}
NFT
sent_bytes() { $IN nft list counter inet bench sent | grep -Eo 'bytes [0-9]+' | cut -d' ' -f2; }
sent_packets() { $IN nft list counter inet bench sent | grep -Eo 'packets [0-9]+' | cut -d' ' -f2; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

RUN=$((WINDOW + 16))
SDL_VIDEODRIVER=$HOST_DRIVER XDG_DATA_HOME="$WORK/host" /usr/bin/time -v -o "$WORK/host.time" \
    $IN "$GAME" --auto=host --name=host --bots=$BOTS --hide=3 --seek=60 --waitphase=1 --time=$RUN --step=1 \
    >"$WORK/host.out" 2>"$WORK/host.err" &
TIMERS+=($!)
sleep 2
for i in $(seq 1 $PLAYERS); do
    SDL_VIDEODRIVER=dummy XDG_DATA_HOME="$WORK/p$i" /usr/bin/time -v -o "$WORK/p$i.time" \
        $IN "$GAME" --auto=join --name=p$i --time=$((RUN - 3)) --step=1 >"$WORK/p$i.out" 2>"$WORK/p$i.err" &
    TIMERS+=($!)
done
host_pid=$(pgrep -P "${TIMERS[0]}")
# Measure once every player is in and seeking has begun.
deadline=$((SECONDS + 20))
until grep -q "phase=찾는 시간.*| p.*| p.*| p.*| p.*| p.*| p.*| p" "$WORK/host.out" 2>/dev/null; do
    ((SECONDS > deadline)) && { echo "the round never reached seeking with every player" >&2; exit 1; }
    sleep 0.2
done
b0=$(sent_bytes)
p0=$(sent_packets)
c0=$(cpu_ticks "$host_pid")
t0=$(date +%s.%N)
sleep $WINDOW
b1=$(sent_bytes)
p1=$(sent_packets)
c1=$(cpu_ticks "$host_pid")
t1=$(date +%s.%N)
seeking=$(tail -1 "$WORK/host.out" | grep -c 'phase=찾는 시간')
wait

hz=$(getconf CLK_TCK)
dt=$(echo "$t1 - $t0" | bc -l)
wire=$(echo "($b1 - $b0) / $dt / $PLAYERS" | bc -l)
packets=$(echo "($p1 - $p0) / $dt / $PLAYERS" | bc -l)
payload=$(echo "$wire - 28 * $packets" | bc -l)
printf 'host sends per player during seeking: %.0f bytes/s on the wire, %.0f bytes/s of UDP payload, %.0f packets/s\n' \
    "$wire" "$payload" "$packets"
[[ $seeking == 1 ]] || echo "(warning: the window did not end in seeking)"
printf 'host CPU during seeking (%s): %.0f %% of one core\n' "$HOST_DRIVER" "$(echo "($c1 - $c0) / $hz / $dt * 100" | bc -l)"
rss() { grep 'Maximum resident' "$WORK/$1.time" | grep -Eo '[0-9]+$'; }
cpu() { grep 'Percent of CPU' "$WORK/$1.time" | grep -Eo '[0-9]+%'; }
printf 'peak memory: host %d MiB, a player %d MiB\n' $(($(rss host) / 1024)) $(($(rss p1) / 1024))
printf 'CPU over the whole run: host %s, a player %s\n' "$(cpu host)" "$(cpu p1)"
printf 'players that stayed to the end: %d of %d\n' "$(grep -L '^\[auto\] message:' "$WORK"/p*.out | wc -l)" $PLAYERS
