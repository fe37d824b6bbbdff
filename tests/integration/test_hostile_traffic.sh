# While a round runs, a hostile program floods the host's game and discovery ports on loopback
# with random datagrams and malformed remote calls: the host's round goes on, it keeps answering
# discovery, the players keep reporting, and nobody is thrown out.
source "$(dirname "$0")/lib.sh"

HOSTILE="$(dirname "$GAME")/tob-hostile-peer"
[[ -x $HOSTILE ]] || { echo "FAIL: $HOSTILE is missing (build the tob-hostile-peer target)"; exit 1; }

start host --auto=host --bots=2 --hide=3 --seek=6 --waitphase=1 --time=16 --step=1
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
start p1 --auto=join --time=14 --step=1
start p2 --auto=join --time=14 --step=1
wait_for_line p1 '^\[auto\] t1 ' 10 && wait_for_line p2 '^\[auto\] t1 ' 5 || fail "the players never joined"
$IN_LOOP "$HOSTILE" --seconds=10 >"$WORK/hostile.out" 2>&1 &
PIDS+=($!)
$IN_LOOP python3 "$(dirname "$0")/discovery_probe.py" 10 >"$WORK/probe.out" 2>&1 &
PIDS+=($!)
wait_all

check "the hostile program ran" grep -q '^sent [1-9][0-9]* calls over [1-9]' "$WORK/hostile.out"
check "the host answered discovery all along" \
    test "$(grep -c '^ZQ!|host|[0-9][0-9]*$' "$WORK/probe.out")" -ge 15 -a "$(grep -vc '^ZQ!|host|[0-9][0-9]*$' "$WORK/probe.out")" -le 1
check "the host reported every step" test "$(report_lines host | wc -l)" -eq 16
check "the host's round went through hiding, seeking and the result" has_phase_order host
check "the host quits cleanly" quit_cleanly host
for n in p1 p2; do
    check "$n reported every step" test "$(report_lines "$n" | wc -l)" -eq 14
    check "$n was never sent back to the menu" test "$(grep -c '^\[auto\] message:' "$WORK/$n.out")" -eq 0
    check "$n's phases agree with the host's" phases_agree host "$n"
    check "$n quits cleanly" quit_cleanly "$n"
done
finish host p1 p2 hostile probe
