#!/usr/bin/env bash
# The web page's figures: what a browser downloads (raw and gzipped), the time from the page's request
# to its first drawn menu (cold and warm browser cache) and the frames a second of a school round
# with two bots inside the page, in Debian's headless chromium on the CPU. The page is served on
# loopback in a network namespace of its own, with this machine's Korean font as the host would
# serve it. The round's last picture goes to WEB_BUILD/web_round.png. Needs root; `make web` first.
#
#   bench/web_page.sh [WEB_BUILD] [ROUND_QUERY]    (default build-web; see bench/web_page.cjs)
set -u
ROOT=$(dirname "$(readlink -f "$0")")/..
WEB=$(readlink -f "${1:-$ROOT/build-web}")
[[ $EUID -eq 0 ]] || { echo "needs root for a network namespace of its own" >&2; exit 2; }
for f in tobbelin.html tobbelin.js tobbelin.wasm; do
    [[ -f $WEB/$f ]] || { echo "no $WEB/$f: make web first" >&2; exit 2; }
done
FONT=$(fc-match -f '%{file}' 'NanumSquareRound:lang=ko')
[[ -f $FONT ]] || { echo "no Korean font on this machine" >&2; exit 2; }

# The driver, kept beside the build.
NODE_DIR=$WEB/node
if [[ ! -d $NODE_DIR/node_modules/puppeteer-core ]]; then
    mkdir -p "$NODE_DIR"
    npm install --prefix "$NODE_DIR" --no-audit --no-fund --silent puppeteer-core@24 >&2 || exit 1
fi

WORK=$(mktemp -d /tmp/tob_web_bench.XXXXXX)
NS=tobweb$$
PORT=8000
ip netns add "$NS"
ip -n "$NS" link set lo up
cleanup() {
    [[ -n ${SERVER_PID-} ]] && kill "$SERVER_PID" 2>/dev/null
    wait 2>/dev/null
    ip netns del "$NS"
    rm -rf "$WORK"
}
trap cleanup EXIT

mkdir "$WORK/site"
for f in tobbelin.html tobbelin.js tobbelin.wasm; do ln -s "$WEB/$f" "$WORK/site/$f"; done
ln -s "$FONT" "$WORK/site/font"
echo "what a browser downloads (bytes, gzip -9):"
total=0
for f in tobbelin.html tobbelin.js tobbelin.wasm font; do
    raw=$(stat -Lc %s "$WORK/site/$f")
    gz=$(gzip -9 -c "$WORK/site/$f" | wc -c)
    total=$((total + gz))
    printf '  %-14s %9d %9d\n' "$f" "$raw" "$gz"
done
printf '  %-14s %9s %9d\n' all "" "$total"

ip netns exec "$NS" python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$WORK/site" \
    >"$WORK/server.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 50); do
    ip netns exec "$NS" python3 -c "import socket; socket.create_connection(('127.0.0.1', $PORT)).close()" \
        2>/dev/null && break
    sleep 0.1
done
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
NODE_PATH=$NODE_DIR/node_modules ip netns exec "$NS" node "$ROOT/bench/web_page.cjs" \
    "http://127.0.0.1:$PORT" "${2:-}" "$WEB/web_round.png" 2>"$WORK/console.log"
status=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
grep -c '^\[page\] \[auto\]' "$WORK/console.log" | xargs echo "report lines on the page's console:"
[[ $status -eq 0 ]] || cat "$WORK/console.log" >&2
exit $status
