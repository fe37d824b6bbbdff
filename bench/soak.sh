#!/usr/bin/env bash
# A long evening in little: a host with 8 bots and short rounds while joiners come and go, each
# staying 20-40 s, for as many minutes as asked. Prints the host's memory over time (VmRSS from
# /proc at the start, after 5 minutes, every 5 minutes and at the end, and its VmHWM), how many
# joins got in and saw a round, how many rounds the host completed and its longest frame.
# Needs root for a private network namespace: the game's fixed ports then meet nothing else here.
#
#   bench/soak.sh path/to/tobbelin MINUTES [JOINERS]
set -u
GAME=$(readlink -f "${1:-build/tobbelin}")
MINUTES=${2:-30}
JOINERS=${3:-3}
BOTS=8
if [[ $EUID -ne 0 ]]; then
    echo "needs root for a network namespace of its own" >&2
    exit 2
fi
if ! [[ $MINUTES =~ ^[0-9]+$ && $JOINERS =~ ^[0-9]+$ ]] || ((MINUTES < 1)); then
    echo "usage: $0 path/to/tobbelin MINUTES [JOINERS]" >&2
    exit 2
fi
RUN=$((MINUTES * 60))
# The host's GL driver: offscreen (software GL here, as a real host draws) or dummy (no drawing).
HOST_DRIVER=${HOST_DRIVER:-offscreen}
WORK=$(mktemp -d /tmp/tob_soak.XXXXXX)
NS=tobsoak$$
ip netns add "$NS"
ip -n "$NS" link set lo up
IN="ip netns exec $NS"
KIDS=()
cleanup() {
    local pid
    for pid in "${KIDS[@]}"; do
        pkill -9 -P "$pid" 2>/dev/null
        kill -9 "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    ip netns del "$NS" 2>/dev/null
    [[ -n ${KEEP:-} ]] && echo "outputs kept in $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export ALSOFT_DRIVERS=null

SDL_VIDEODRIVER=$HOST_DRIVER XDG_DATA_HOME="$WORK/host" $IN "$GAME" --auto=host --name=host \
    --bots=$BOTS --hide=5 --seek=20 --waitphase=2 --time=$RUN --step=1 >"$WORK/host.out" 2>"$WORK/host.err" &
host_pid=$!
KIDS+=($host_pid)
started=$SECONDS

# One line every 5 s: seconds since the host started, VmRSS and VmHWM in kB.
(
    sleep 5
    while [[ -r /proc/$host_pid/status ]]; do
        awk -v t=$((SECONDS - started)) '/^VmRSS/ {r = $2} /^VmHWM/ {h = $2} END {if (r) print t, r, h}' \
            "/proc/$host_pid/status" 2>/dev/null
        sleep 5
    done
) >"$WORK/memory" &
KIDS+=($!)

# A joiner slot: joins, stays a while, leaves, and joins again, as long as a stay still ends before
# the host does.
joiner_slot() {
    local slot=$1 n=0 stay
    sleep $((2 + slot * 7))
    while :; do
        stay=$((20 + RANDOM % 21))
        ((SECONDS - started + stay + 10 < RUN)) || return
        n=$((n + 1))
        SDL_VIDEODRIVER=dummy XDG_DATA_HOME="$WORK/j$slot" $IN "$GAME" --auto=join --name="j${slot}_$n" \
            --time=$stay --step=1 >"$WORK/join_${slot}_$n.out" 2>/dev/null
        sleep $((1 + RANDOM % 5))
    done
}
for slot in $(seq 1 "$JOINERS"); do
    joiner_slot "$slot" &
    KIDS+=($!)
done
wait "$host_pid"
host_status=$?
for pid in "${KIDS[@]:2}"; do wait "$pid"; done
kill "${KIDS[1]}" 2>/dev/null

# Memory moves by a few MB as maps load and players come and go, so each figure is the median of
# the samples within half a minute of its time; the peak is the last VmHWM.
mib() { echo "scale=1; $1 / 1024" | bc; }
rss_near() {
    awk -v want="$1" '$1 >= want - 30 && $1 <= want + 30 {print $2}' "$WORK/memory" | sort -n |
        awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'
}
last=$(tail -1 "$WORK/memory" | cut -d' ' -f1)
rss0=$(rss_near 30)
rss5=$(rss_near 300)
rsse=$(rss_near $((last - 30)))
peak=$(tail -1 "$WORK/memory" | cut -d' ' -f3)
printf 'host memory (VmRSS, MiB, median of a minute): start %s, after 5 minutes %s, end (%d s) %s; peak (VmHWM) %s\n' \
    "$(mib "$rss0")" "$(mib "$rss5")" "$last" "$(mib "$rsse")" "$(mib "$peak")"
printf 'host memory from 5 minutes to the end: %+.2f %%\n' "$(echo "($rsse - $rss5) * 100 / $rss5" | bc -l)"
printf 'host memory every 5 minutes (MiB):'
for ((t = 300; t <= last; t += 300)); do printf ' %s' "$(mib "$(rss_near $t)")"; done
echo

# Joins: in means report lines from the world that show the host; a round means seen hiding or
# seeking; a message is a failed join or a lost host.
joins=0 joined=0 rounds_seen=0 messages=0
for f in "$WORK"/join_*.out; do
    [[ -e $f ]] || continue
    joins=$((joins + 1))
    grep -q '^\[auto\] t[0-9]* .*| host ' "$f" && joined=$((joined + 1))
    grep -Eq '^\[auto\] t[0-9]* phase=(숨는 시간|찾는 시간) ' "$f" && rounds_seen=$((rounds_seen + 1))
    grep -q '^\[auto\] message:' "$f" && messages=$((messages + 1))
done
printf 'joins: %d started, %d got in, %d saw a round in play, %d ended with a message\n' \
    $joins $joined $rounds_seen $messages
grep -h '^\[auto\] message:' "$WORK"/join_*.out 2>/dev/null | sort | uniq -c | sed 's/^/    /'

phases() { grep -E '^\[auto\] t[0-9]+ phase=' "$1" | sed -E 's/^.* phase=(.*) left=.*$/\1/' | uniq; }
printf 'rounds completed by the host: %d\n' "$(phases "$WORK/host.out" | grep -c '^결과$')"
longest=$(grep -Eo '^\[auto\] t[0-9]+ .* frame=[0-9]+' "$WORK/host.out" | sed -E 's/^\[auto\] t([0-9]+) .* frame=/\1 /' |
    sort -k2,2n | tail -1)
printf 'host longest frame: %s ms (in the second before report t%s; frames over 250 ms count as 250)\n' \
    "${longest#* }" "${longest% *}"
printf 'host exit status: %d, report lines: %d\n' $host_status "$(grep -c '^\[auto\] t' "$WORK/host.out")"
grep -q '^\[auto\] t' "$WORK/host.out" || echo "(warning: the host never reached its world)"
