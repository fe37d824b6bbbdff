#!/usr/bin/env bash
# A long evening in little: a host with 8 bots and short rounds while joiners come and go, each
# staying 20-40 s, for as many minutes as asked. Prints the host's memory over time (VmRSS and
# VmHWM from /proc at the start, after 5 minutes and at the end), how many joins got in and saw a
# round, how many rounds the host completed and its longest frame.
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

# Memory: the first sample with the host in its world, the one nearest five minutes, the last.
first_world=$(grep -m1 -n '^\[auto\] t' "$WORK/host.out" | cut -d: -f1)
mib() { echo "scale=1; $1 / 1024" | bc; }
memory_at() {  # the sample nearest to $1 seconds: "t rss hwm"
    awk -v want="$1" '{d = $1 - want; if (d < 0) d = -d; if (best == "" || d < best) {best = d; line = $0}}
        END {print line}' "$WORK/memory"
}
read -r t0 rss0 hwm0 < <(memory_at 10)
read -r t5 rss5 hwm5 < <(memory_at 300)
read -r te rsse hwme < <(tail -1 "$WORK/memory")
printf 'host memory (VmRSS / VmHWM, MiB): start (%ds) %s / %s, after %ds %s / %s, end (%ds) %s / %s\n' \
    "$t0" "$(mib "$rss0")" "$(mib "$hwm0")" "$t5" "$(mib "$rss5")" "$(mib "$hwm5")" "$te" "$(mib "$rsse")" \
    "$(mib "$hwme")"
printf 'host memory from 5 minutes to the end: %+.2f %%\n' "$(echo "($rsse - $rss5) * 100 / $rss5" | bc -l)"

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
[[ -n $first_world ]] || echo "(warning: the host never reached its world)"
