#!/usr/bin/env bash
# The web page's figures, served by a native host as a browser in the room gets it: what a browser
# downloads (raw, and gzipped as the host sends it), the time from the page's request to its first
# drawn menu (cold and warm browser cache) and the frames a second of the page playing a school
# round it joined on the host, with two bots, in Debian's headless chromium on the CPU. Everything
# runs on loopback in a network namespace of its own. The round's last picture goes to
# WEB_BUILD/web_round.png. Needs root; `make` and `make web` first.
#
#   bench/web_page.sh [BUILD] [ROUND_QUERY]    (default build, whose web/ is the page; see bench/web_page.cjs)
set -u
ROOT=$(dirname "$(readlink -f "$0")")/..
BUILD=$(readlink -f "${1:-$ROOT/build}")
GAME=$BUILD/tobbelin
WEB=$(readlink -f "$BUILD/web")
[[ $EUID -eq 0 ]] || { echo "needs root for a network namespace of its own" >&2; exit 2; }
[[ -x $GAME ]] || { echo "no $GAME: make first" >&2; exit 2; }
for f in tobbelin.html tobbelin.js tobbelin.wasm; do
    [[ -f $WEB/$f ]] || { echo "no $WEB/$f: make web first" >&2; exit 2; }
done

# The driver, kept beside the web build, where the browser test finds it too.
NODE_DIR=$WEB/node
if [[ ! -d $NODE_DIR/node_modules/puppeteer-core ]]; then
    mkdir -p "$NODE_DIR"
    npm install --prefix "$NODE_DIR" --no-audit --no-fund --silent puppeteer-core@24 >&2 || exit 1
fi

WORK=$(mktemp -d /tmp/tob_web_bench.XXXXXX)
NS=tobweb$$
PORT=24692
ip netns add "$NS"
ip -n "$NS" link set lo up
cleanup() {
    [[ -n ${HOST_PID-} ]] && kill "$HOST_PID" 2>/dev/null
    wait 2>/dev/null
    ip netns del "$NS"
    rm -rf "$WORK"
}
trap cleanup EXIT

# A school round that lasts through the whole measurement.
XDG_DATA_HOME=$WORK/host SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null ip netns exec "$NS" "$GAME" --auto=host \
    --name=host --bots=2 --map=1 --hide=5 --seek=300 --waitphase=0 --time=300 --step=10 >"$WORK/host.out" 2>&1 &
HOST_PID=$!
for _ in $(seq 100); do
    ip netns exec "$NS" curl -fso /dev/null "http://127.0.0.1:$PORT/font" && break
    sleep 0.1
done

bytes() {
    ip netns exec "$NS" curl -fs "$@" | wc -c
}
# The host packs its files a slice a frame after it starts, sending them plain until then.
FILES=(/ /tobbelin.js /tobbelin.wasm /font)
for _ in $(seq 300); do
    packed=0
    for f in "${FILES[@]}"; do
        (($(bytes -H 'Accept-Encoding: gzip' "http://127.0.0.1:$PORT$f") < $(bytes "http://127.0.0.1:$PORT$f"))) &&
            packed=$((packed + 1))
    done
    ((packed == ${#FILES[@]})) && break
    sleep 0.2
done
echo "what a browser downloads (bytes: raw, and gzipped as the host sends it):"
total=0
for f in "${FILES[@]}"; do
    raw=$(bytes "http://127.0.0.1:$PORT$f")
    gz=$(bytes -H 'Accept-Encoding: gzip' "http://127.0.0.1:$PORT$f")
    total=$((total + gz))
    printf '  %-14s %9d %9d\n' "$f" "$raw" "$gz"
done
printf '  %-14s %9s %9d\n' all "" "$total"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
NODE_PATH=$NODE_DIR/node_modules ip netns exec "$NS" node "$ROOT/bench/web_page.cjs" \
    "http://127.0.0.1:$PORT" "${2:-}" "$WEB/web_round.png" 2>"$WORK/console.log"
status=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -c '^\[page\] \[auto\] t[0-9]* phase=' "$WORK/console.log" | xargs echo "report lines of the round on the page's console:"
grep -c ' | web r' "$WORK/host.out" | xargs echo "host's report lines listing the page's player:"
[[ $status -eq 0 ]] || cat "$WORK/console.log" >&2
exit $status
