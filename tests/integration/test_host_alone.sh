# A host with nobody else reports four times in the waiting phase, then quits by itself.
source "$(dirname "$0")/lib.sh"

start host --auto=host --bots=0 --time=8 --step=2
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
# A second game on the same device cannot have the port: its run says why and ends with a failure.
start second --auto=host --bots=0 --time=1 --step=1
wait_all

check "four report lines" test "$(report_lines host | wc -l)" -eq 4
check "all in the waiting phase" test "$(report_lines host | grep -c 'phase=준비 ')" -eq 4
check "steps numbered t1 to t4" test "$(report_lines host | cut -d' ' -f2 | tr '\n' ' ')" = "t1 t2 t3 t4 "
check "the local player is a hider in its own form" grep -q 'me(role=0 form=-1)$' "$WORK/host.out"
check "no screenshots without --shots" test "$(grep -c '^\[auto\] shot' "$WORK/host.out")" -eq 0
check "quits cleanly" quit_cleanly host
check "the second host says the port is taken" grep -q '이 기기의 다른 게임이 이미 포트 24690번을 쓰고 있어요' "$WORK/second.err"
check "the second host ends with a failure" test "$(cat "$WORK/second.rc")" != 0
finish host second
