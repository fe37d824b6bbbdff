# The gallery writes its sheets into the folder it is given, making the folder when it is new.
source "$(dirname "$0")/lib.sh"

GALLERY="${TOB_BUILD_DIR:-$(dirname "$GAME")}/tobbelin-gallery"
out="$WORK/new/sheets"
SDL_VIDEODRIVER=offscreen "$GALLERY" --only=chars --cell=64 --out="$out" >"$WORK/g.out" 2>"$WORK/g.err"
echo $? >"$WORK/g.rc"
check "the gallery ends normally" test "$(cat "$WORK/g.rc")" = 0
check "it says what it wrote" grep -q "^wrote $out/chars.png$" "$WORK/g.out"
check "the sheet is in the new folder" test -s "$out/chars.png"

touch "$WORK/plain"
SDL_VIDEODRIVER=offscreen "$GALLERY" --only=chars --cell=64 --out="$WORK/plain/sub" >"$WORK/f.out" 2>"$WORK/f.err"
echo $? >"$WORK/f.rc"
check "a folder that cannot be made is a failure" test "$(cat "$WORK/f.rc")" != 0
check "with a message naming it" grep -q "cannot make $WORK/plain/sub" "$WORK/f.err"
finish g f
