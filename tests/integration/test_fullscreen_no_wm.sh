# F11 on an X server without a window manager: nobody carries the fullscreen switch out, so the
# window keeps its size, and the game must go on drawing for that size, not for the screen's it
# asked for (its pictures are as large as the window really is).
source "$(dirname "$0")/lib.sh"

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: needs xvfb-run and xdotool"
    exit 0
fi

png_size() {
    python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"
}

mkdir -p "$WORK/shots" "$WORK/x.data"
cat >"$WORK/inside.sh" <<INSIDE
XDG_DATA_HOME="$WORK/x.data" SDL_VIDEODRIVER=x11 "$GAME" --name=x --auto=host --bots=0 --time=6 --step=3 \
    --waitphase=60 --shots="$WORK/shots" >"$WORK/x.out" 2>"$WORK/x.err" &
game=\$!
for i in \$(seq 50); do xdotool search --name Tobbelin >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
xdotool key --window "\$(xdotool search --name Tobbelin | head -1)" F11
wait \$game
echo \$? >"$WORK/x.rc"
INSIDE
$IN_LOOP xvfb-run -a -s "-screen 0 1600x900x24" bash "$WORK/inside.sh"

check "the run ends normally" quit_cleanly x
check "both pictures were taken" test -s "$WORK/shots/x_t01.png" -a -s "$WORK/shots/x_t02.png"
for k in 01 02; do
    check "picture $k after F11 is the window's real size" test "$(png_size "$WORK/shots/x_t$k.png")" = "1280 720"
done
finish x
