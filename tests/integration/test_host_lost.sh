# The host disappears in the middle of seeking: each player is back on the menu with the
# disconnection message within ten seconds, reports nothing more, and still ends by itself when
# its timed run is over.
source "$(dirname "$0")/lib.sh"

RUN=22
start host --auto=host --bots=2 --hide=2 --seek=60 --waitphase=1 --time=60 --step=1
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
started=$SECONDS
start p1 --auto=join --time=$RUN --step=1
start p2 --auto=join --time=$RUN --step=1
wait_for_line p1 'phase=찾는 시간' 15 && wait_for_line p2 'phase=찾는 시간' 5 || fail "the players never saw seeking"
kill_now host
killed=$SECONDS
for n in p1 p2; do
    check "$n shows the disconnection within 10 s" \
        wait_for_line "$n" '^\[auto\] message: 방장과 연결이 끊어졌어요\.$' $((10 - (SECONDS - killed)))
done
wait "${PIDS[1]}" "${PIDS[2]}"
ended=$SECONDS

for n in p1 p2; do
    check "$n reports nothing after the message" \
        test "$(sed -n '/^\[auto\] message: /,$p' "$WORK/$n.out" | grep -c '^\[auto\] t')" -eq 0
    check "$n reported while the host was there" grep -q 'phase=찾는 시간' "$WORK/$n.out"
    check "$n ends normally" quit_cleanly "$n"
done
check "the players ran their whole timed run" test $((ended - started)) -ge $((RUN - 1))
finish p1 p2
