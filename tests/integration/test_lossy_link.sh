# A player on a poor link: after joining, 40 % of the datagrams between it and the host are lost and
# the rest arrive 200 ms late, both ways, through a relay in the player's own network namespace. The
# player stays in the game for a whole round, and every phase it shows is the host's to within a
# second. Needs root for the namespaces.
source "$(dirname "$0")/lib.sh"

if [[ $EUID -ne 0 ]] || [[ -z $LOOP_NS ]]; then
    echo "skipped: needs root and network namespaces that can be entered"
    exit 0
fi

NS=tobloss$$
remove_namespaces() {
    ip netns del "${NS}h" 2>/dev/null
    ip netns del "${NS}p" 2>/dev/null
}
trap 'cleanup; remove_namespaces' EXIT
ip netns add "${NS}h"
ip netns add "${NS}p"
ip -n "${NS}h" link add eth0 type veth peer name eth0 netns "${NS}p"
ip -n "${NS}h" addr add 10.78.0.1/24 dev eth0
ip -n "${NS}p" addr add 10.78.0.2/24 dev eth0
for n in h p; do
    ip -n "$NS$n" link set eth0 up
    ip -n "$NS$n" link set lo up
done

RUN_PREFIX="ip netns exec ${NS}h" start host --auto=host --bots=2 --hide=4 --seek=10 --waitphase=1 --time=44 --step=1
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
ip netns exec "${NS}p" python3 "$(dirname "$0")/lossy_relay.py" 127.0.0.1 24690 10.78.0.1 0.4 200 5 40 \
    >"$WORK/relay.out" 2>&1 &
PIDS+=($!)
sleep 0.5
RUN_PREFIX="ip netns exec ${NS}p" start p1 --auto=join --ip=127.0.0.1 --time=38 --step=1
wait_all

# lines_match_host NAME: every phase NAME showed, with its time left, the host showed too with a
# time left no more than two seconds apart (one step of offset between the two reports, and the
# rounding of each), and NAME never lingered in a phase the host had already ended.
lines_match_host() {
    awk -v host="$WORK/host.out" '
        function parse(line, out) {
            if (!match(line, /phase=[^ ]+( [^ ]+)? left=-?[0-9]+/)) return 0
            s = substr(line, RSTART, RLENGTH)
            sub(/^phase=/, "", s)
            n = split(s, parts, " left=")
            out["phase"] = parts[1]
            out["left"] = parts[2] + 0
            return 1
        }
        BEGIN {
            while ((getline line < host) > 0)
                if (line ~ /^\[auto\] t[0-9]+ phase=/ && parse(line, h)) { hp[++nh] = h["phase"]; hl[nh] = h["left"] }
        }
        /^\[auto\] t[0-9]+ phase=/ {
            if (!parse($0, j)) next
            found = 0
            for (i = 1; i <= nh; i++)
                if (hp[i] == j["phase"] && hl[i] - j["left"] <= 2 && j["left"] - hl[i] <= 2) found = 1
            if (!found) { print "no host line like: " $0; bad = 1 }
            zeros = (j["left"] == 0 && j["phase"] == last) ? zeros + 1 : (j["left"] == 0)
            if (zeros > 2) { print "lingers: " $0; bad = 1 }
            last = j["phase"]
        }
        END { exit bad }
    ' "$WORK/$1.out"
}

check "the relay lost datagrams" grep -q 'lost [1-9]' "$WORK/relay.out"
check "p1 reported every step" test "$(report_lines p1 | wc -l)" -eq 38
check "p1 stayed in the game" test "$(grep -c '^\[auto\] message:' "$WORK/p1.out")" -eq 0
check "p1 saw a whole round after the loss began" \
    bash -c "report_lines() { grep -E '^\[auto\] t[0-9]+ phase=' \"\$1\"; }; report_lines '$WORK/p1.out' | tail -n +6 | sed -E 's/^.* phase=(.*) left=.*\$/\1/' | uniq | tr '\n' , | grep -q '결과,숨는 시간,찾는 시간,결과'"
check "p1's phases agree with the host's" phases_agree host p1
check "p1's phases and times match the host's within a second" lines_match_host p1
check "p1 quits cleanly" quit_cleanly p1
check "the host quits cleanly" quit_cleanly host
finish host p1 relay
