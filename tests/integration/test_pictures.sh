# The test mode's pictures, with GL (offscreen driver) and without (dummy driver): every map from
# above and the menu with its bot dialog are written as PNGs of the window's size and reported;
# without GL the same runs end normally, report no shots and say on stderr that they skipped them;
# without --shots nothing is written.
source "$(dirname "$0")/lib.sh"

# png_size FILE: "width height" from the PNG header.
png_size() {
    python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print(*struct.unpack(">II", d[16:24]))' "$1"
}

mkdir -p "$WORK/gl" "$WORK/nogl" "$WORK/none"
SDL_VIDEODRIVER=offscreen start a --auto=maps --shots="$WORK/gl"
SDL_VIDEODRIVER=offscreen start m --auto=menu --shots="$WORK/gl"
wait_all
want_maps=$(for i in 0 1 2 3 4 5 6 7 8; do echo "[auto] shot map$i"; done)
check "maps: a shot line per map, in order" test "$(cat "$WORK/a.out")" = "$want_maps"
for i in 0 1 2 3 4 5 6 7 8; do
    check "maps: a_map$i.png is a 1280 x 720 picture" test "$(png_size "$WORK/gl/a_map$i.png")" = "1280 720"
done
check "menu: the menu, then the bot dialog" test "$(cat "$WORK/m.out" | tr '\n' ,)" = "[auto] shot menu,[auto] shot bots,"
check "menu: both pictures written" test -s "$WORK/gl/m_menu.png" -a -s "$WORK/gl/m_bots.png"
check "the pictures differ from map to map" test "$(md5sum "$WORK"/gl/a_map*.png | cut -d' ' -f1 | sort -u | wc -l)" -eq 9
check "with GL both runs end normally" bash -c "[[ \$(cat '$WORK/a.rc' '$WORK/m.rc' | tr -d '\n') == 00 ]]"

SDL_VIDEODRIVER=dummy start b --auto=maps --shots="$WORK/nogl"
# Run from an empty folder, where a picture without a folder of its own would land.
cd "$WORK/none"
SDL_VIDEODRIVER=offscreen start c --auto=maps
cd - >/dev/null
wait_all
check "without GL: no shot lines" test ! -s "$WORK/b.out"
check "without GL: a skipped line per picture on stderr" test "$(grep -c 'skipped' "$WORK/b.err")" -eq 9
check "without GL: nothing written" test -z "$(ls "$WORK/nogl")"
check "without --shots: no shot lines" test ! -s "$WORK/c.out"
check "without --shots: nothing written" test -z "$(ls "$WORK/none")"
check "both runs end normally" bash -c "[[ \$(cat '$WORK/b.rc' '$WORK/c.rc' | tr -d '\n') == 00 ]]"
finish a m b c
