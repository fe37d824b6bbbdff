# A browser joins a native host with bots through the page the host serves, beside a native
# joiner: on the page's menu the headless chromium types a name, picks a character and taps the
# join button with touches, and plays the round; the host lists the browser's player, and the
# page's console carries the page's own report. Opened again, the page has kept the name and the
# character.
source "$(dirname "$0")/lib.sh"

WEB=$(dirname "$GAME")/web
if [[ ! -f $WEB/tobbelin.html || ! -x /usr/bin/chromium ]]; then
    echo "skipped: no web page built beside the game (make web) or no chromium"
    exit 77
fi
# The driver is installed once beside the web build, where bench/web_page.sh finds it too.
NODE_DIR=$(readlink -f "$WEB")/node
if [[ ! -d $NODE_DIR/node_modules/puppeteer-core ]]; then
    mkdir -p "$NODE_DIR"
    npm install --prefix "$NODE_DIR" --no-audit --no-fund --silent puppeteer-core@24 >&2 ||
        { fail "puppeteer-core could not be installed"; finish; }
fi

start host --auto=host --bots=2 --hide=4 --seek=8 --waitphase=14 --time=50 --step=1
wait_for_line host '^\[auto\] t1 ' 10 || fail "the host never reported"
start p1 --auto=join --time=34 --step=1
NODE_PATH=$NODE_DIR/node_modules $IN_LOOP node "$(dirname "$0")/browser_join.cjs" \
    http://127.0.0.1:24692/ 30 webby 5 >"$WORK/web.out" 2>"$WORK/web.err"
echo $? >"$WORK/web.rc"
wait_all

check "the page named its join button and was tapped" grep -q '^\[driver\] tapped join button ' "$WORK/web.out"
check "the page sees hiding, seeking and the result in order" has_phase_order web
check "the page's phases agree with the host's" phases_agree host web
check "the page lists the host, the native joiner and the bots" \
    grep -q ' | host r[01] f.* | p1 r[01] f' "$WORK/web.out"
check "the host lists the browser's player" grep -q ' | webby r[01] f' "$WORK/host.out"
check "the native joiner lists the browser's player" grep -q ' | webby r[01] f' "$WORK/p1.out"
check "the page ended by itself" grep -q '^\[driver\] the round ended$' "$WORK/web.out"
check "the page never failed" test "$(grep -c '^exit [^0]' "$WORK/web.out")" -eq 0
check "the page kept the typed name and the picked character" grep -q '^\[driver\] kept name=webby char=5$' "$WORK/web.out"
check "the driver ran through" quit_cleanly web
for n in host p1; do
    check "$n sees hiding, seeking and the result in order" has_phase_order "$n"
    check "$n quits cleanly" quit_cleanly "$n"
done
finish host p1 web
