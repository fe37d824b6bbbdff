# A real LAN in network namespaces of its own: a host and two players on a private bridge. The
# players find the host by discovery, join it and play; then one player's link loses a fifth of
# its packets, and the next round still completes with that player's phases agreeing with the
# host's. Discovery runs only inside these namespaces. Needs root.
source "$(dirname "$0")/lib.sh"

# lib.sh made a namespace of its own only if namespaces can be made and entered here.
if [[ $EUID -ne 0 ]] || [[ -z $LOOP_NS ]] || ! command -v nft >/dev/null; then
    echo "skipped: needs root, network namespaces that can be entered, and nft to build a private network"
    exit 0
fi

NS=tob$$
BRIDGE=${NS}br
declare -A ADDR=([host]=10.77.0.1 [p1]=10.77.0.2 [p2]=10.77.0.3)

remove_namespaces() {
    local n
    for n in host p1 p2; do ip netns del "$NS$n" 2>/dev/null; done
    ip netns del "$BRIDGE" 2>/dev/null
}
trap 'cleanup; remove_namespaces' EXIT

ip netns add "$BRIDGE"
ip -n "$BRIDGE" link add br0 type bridge
ip -n "$BRIDGE" link set br0 up
for n in host p1 p2; do
    ip netns add "$NS$n"
    ip -n "$NS$n" link add eth0 type veth peer name "v$n" netns "$BRIDGE"
    ip -n "$NS$n" addr add "${ADDR[$n]}/24" brd + dev eth0
    ip -n "$NS$n" link set eth0 up
    ip -n "$NS$n" link set lo up
    ip -n "$BRIDGE" link set "v$n" master br0 up
done

PHASES=(--hide=2 --seek=4 --waitphase=1)
RUN_PREFIX="ip netns exec ${NS}host" start host --auto=host --bots=2 "${PHASES[@]}" --time=30 --step=1
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
RUN_PREFIX="ip netns exec ${NS}p1" start p1 --auto=discover --time=26 --step=1
RUN_PREFIX="ip netns exec ${NS}p2" start p2 --auto=discover --time=26 --step=1

# After the first round, a fifth of the frames to and from p2 are lost on the bridge, in silence
# (a drop on p2's own output would tell its sender).
wait_for_line p2 'phase=결과' 25 || fail "p2 never saw a round end"
ip netns exec "$BRIDGE" nft -f - <<'NFT'
table bridge loss {
    chain forward {
        type filter hook forward priority 0;
        iifname "vp2" numgen random mod 100 < 20 counter drop
        oifname "vp2" numgen random mod 100 < 20 counter drop
    }
}
NFT
wait_all

for n in p1 p2; do
    check "$n found the host by discovery" \
        grep -q "^\[auto\] discovered hosts: {\"${ADDR[host]}\": {\"name\": \"host\", \"count\": [0-9]*}}$" "$WORK/$n.out"
    check "$n saw hiding, seeking and the result in order" has_phase_order "$n"
    check "$n's phases agree with the host's" phases_agree host "$n"
    check "$n lists the host" grep -q ' | host r[01] f' "$WORK/$n.out"
    check "$n stayed in the game" test "$(grep -c '^\[auto\] message:' "$WORK/$n.out")" -eq 0
    check "$n quits cleanly" quit_cleanly "$n"
done
check "rounds went on after the loss began" \
    bash -c "sed -n '/phase=결과/,\$p' '$WORK/p2.out' | sed -E 's/^.* phase=(.*) left=.*\$/\1/' | uniq | tr '\n' , | grep -q '결과,숨는 시간,찾는 시간,결과'"
check "frames to and from p2 were dropped" \
    bash -c "ip netns exec '$BRIDGE' nft list table bridge loss | grep -q 'counter packets [1-9]'"
check "the host lists both players" grep -q ' | p[12] r.* | p[12] r' "$WORK/host.out"
check "the host quits cleanly" quit_cleanly host
finish host p1 p2
