# While a round runs, a hostile program attacks the host's web port: hundreds of idle sockets,
# paths that climb out of the served set, oversize requests and WebSocket frames. Each is refused,
# an honest browser still gets the font, and the round and its players go on.
source "$(dirname "$0")/lib.sh"

start host --auto=host --bots=2 --hide=3 --seek=6 --waitphase=1 --time=16 --step=1
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
start p1 --auto=join --time=14 --step=1
wait_for_line p1 '^\[auto\] t1 ' 10 || fail "the player never joined"
$IN_LOOP python3 "$(dirname "$0")/web_probe.py" 24692 >"$WORK/probe.out" 2>&1
PROBE_RC=$?
wait_all

check "the probe ran through" test "$PROBE_RC" -eq 0
check "every climbing path was not found and nothing leaked" \
    test "$(grep -c '^traversal .* 404 kept$' "$WORK/probe.out")" -eq 6
check "an oversize head was refused" grep -q '^oversize-head 431$' "$WORK/probe.out"
check "an oversize request line was refused" grep -q '^oversize-line 414$' "$WORK/probe.out"
check "a POST was refused" grep -q '^post 405$' "$WORK/probe.out"
check "an oversize frame closed its socket as too big" grep -q '^oversize-frame 101 1009$' "$WORK/probe.out"
check "an unmasked frame closed its socket" grep -q '^unmasked-frame 101 1002$' "$WORK/probe.out"
check "an unknown opcode closed its socket" grep -q '^bad-opcode 101 1002$' "$WORK/probe.out"
check "the honest browser got the font gzipped past 200 idle sockets" grep -q '^honest-font 200 gzip ' "$WORK/probe.out"
check "the honest browser could upgrade" grep -q '^honest-upgrade 101$' "$WORK/probe.out"
check "the host reported every step" test "$(report_lines host | wc -l)" -eq 16
check "the host's round went through hiding, seeking and the result" has_phase_order host
check "the host quits cleanly" quit_cleanly host
check "p1 reported every step" test "$(report_lines p1 | wc -l)" -eq 14
check "p1 was never sent back to the menu" test "$(grep -c '^\[auto\] message:' "$WORK/p1.out")" -eq 0
check "p1 quits cleanly" quit_cleanly p1
finish host p1 probe
