# A host with four bots and two players joining it on 127.0.0.1 play a short round: everybody
# sees hiding, seeking and the result in that order, the players see the host and the bots, and
# every instance ends by itself.
source "$(dirname "$0")/lib.sh"

PHASES=(--hide=3 --seek=4 --waitphase=1)
start host --auto=host --bots=4 --botdbg "${PHASES[@]}" --time=14 --step=1
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
start p1 --auto=join --ip=127.0.0.1 --time=12 --step=1
start p2 --auto=join --ip=127.0.0.1 --time=12 --step=1
wait_all

for n in host p1 p2; do
    check "$n sees hiding, seeking and the result in order" has_phase_order "$n"
    check "$n quits cleanly" quit_cleanly "$n"
done
for n in p1 p2; do
    check "$n's phases agree with the host's" phases_agree host "$n"
    check "$n lists the host" grep -q ' | host r[01] f' "$WORK/$n.out"
    for bot in "봇 토리" "봇 뭉치" "봇 콩이" "봇 별이"; do
        check "$n lists $bot" grep -q " | $bot r[01] f" "$WORK/$n.out"
    done
done
check "the host's lines show where its bots are and what they do" \
    test "$(report_lines host | tail -1 | grep -Eo ' \| 봇 [^|]* r[01] f-?[0-9]+ \(-?[0-9]+,-?[0-9]+ [a-z_]+ p[0-9]+\)' | wc -l)" -eq 4
check "the players' lines carry no bot details" test "$(grep -c ' p[0-9]*)' "$WORK/p1.out" "$WORK/p2.out" | grep -vc ':0$')" -eq 0
check "the host lists both players" grep -q ' | p[12] r.* | p[12] r' "$WORK/host.out"
finish host p1 p2
