# Mode "maps" without a display: every map from above, one picture each at the window's size, named
# after the player; without --shots nothing is written; without GL the run still ends cleanly.
source "$(dirname "$0")/lib.sh"
probe="$(dirname "$0")/png_probe.py"

# One at a time: each run hosts a game on the game's port.
mkdir -p "$WORK/shots"
SDL_VIDEODRIVER=offscreen start a --auto=maps --shots="$WORK/shots"
wait_all
SDL_VIDEODRIVER=offscreen start quiet --auto=maps
wait_all
SDL_VIDEODRIVER=dummy start nogl --auto=maps
wait_all

check "nine shot lines in map order" \
    test "$(grep '^\[auto\] shot' "$WORK/a.out" | tr '\n' ' ')" = \
    "[auto] shot map0 [auto] shot map1 [auto] shot map2 [auto] shot map3 [auto] shot map4 [auto] shot map5 [auto] shot map6 [auto] shot map7 [auto] shot map8 "
for i in 0 1 2 3 4 5 6 7 8; do
    check "a_map$i.png is a picture of the window's size" \
        test "$(python3 "$probe" "$WORK/shots/a_map$i.png" 2>/dev/null | cut -d' ' -f1,2)" = "1280 720"
done
check "nine different pictures" test "$(md5sum "$WORK"/shots/a_map*.png | cut -d' ' -f1 | sort -u | wc -l)" -eq 9
# The house lies on green grass under a day sky; the space station is dark all round.
read -r _ _ r0 g0 b0 < <(python3 "$probe" "$WORK/shots/a_map0.png")
read -r _ _ r8 g8 b8 < <(python3 "$probe" "$WORK/shots/a_map8.png")
check "map 0 is mostly green" test "$g0" -gt "$r0" -a "$g0" -gt "$b0"
check "map 8 is darker than map 0" test $((3 * (r8 + g8 + b8))) -lt $((2 * (r0 + g0 + b0)))
check "map 8 is blue-black" test "$b8" -gt "$r8"
check "the run with pictures quits cleanly" quit_cleanly a
check "it hosted" test ! -s "$WORK/a.err"
check "without --shots no shot lines" test "$(grep -c '^\[auto\] shot' "$WORK/quiet.out")" -eq 0
check "without --shots nothing is written" test -z "$(ls "$WORK/shots" | grep -v '^a_')"
check "the run without --shots quits cleanly" quit_cleanly quiet
check "without GL the run quits cleanly" quit_cleanly nogl
finish a quiet nogl
