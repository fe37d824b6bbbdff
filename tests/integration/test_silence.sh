# Silence is death: a player that vanishes mid-round (killed, or its network gone) is off the host's
# list within three seconds, and when the host vanishes the remaining player is back on the menu
# with the disconnection message within three seconds too, long before any reliable time-out.
source "$(dirname "$0")/lib.sh"

start host --auto=host --bots=1 --hide=2 --seek=60 --waitphase=1 --time=40 --step=0.25
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
start p1 --auto=join --time=30 --step=1
start p2 --auto=join --time=30 --step=1
wait_for_line host 'phase=찾는 시간.* | p[12] .* | p[12] ' 20 || fail "the host never saw both players seeking"

kill_now p2
killed=$SECONDS
before=$(report_lines host | wc -l)
# Four lines a second: by the twelfth line after the kill (three seconds) p2 must be gone.
sleep 5
check "the host drops the silent player within 3 s" \
    bash -c "grep -E '^\[auto\] t[0-9]+ phase=' '$WORK/host.out' | tail -n +$((before + 13)) | grep -q . &&
             ! grep -E '^\[auto\] t[0-9]+ phase=' '$WORK/host.out' | tail -n +$((before + 13)) | grep -q ' | p2 '"

gone_at=$(report_lines host | tail -n +$((before + 1)) | grep -vn ' | p2 ' | head -1 | cut -d: -f1)
echo "the host dropped p2 after ${gone_at:-more than 14} report lines of 0.25 s"
kill_now host
killed=$(date +%s.%N)
timeout 10 bash -c "until grep -q '^\[auto\] message: 방장과 연결이 끊어졌어요\.\$' '$WORK/p1.out'; do sleep 0.05; done"
noticed=$(awk -v now="$(date +%s.%N)" -v then="$killed" 'BEGIN { printf "%.2f", now - then }')
echo "p1 noticed the host's silence after $noticed s"
check "p1 shows the disconnection within 3 s" awk -v s="$noticed" 'BEGIN { exit !(s <= 3) }'
finish host p1
