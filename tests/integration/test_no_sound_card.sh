# Without a sound card the game says so in one line on standard error and runs on silently: none of
# the sound libraries' own failure messages reach the player, the menu run ends well.
# OpenAL is pointed at an ALSA device that exists nowhere, so the test means the same on a machine
# with a sound card.
source "$(dirname "$0")/lib.sh"

cat >"$WORK/alsoft.conf" <<'CONF'
[general]
drivers=alsa
[alsa]
device=tobbelin_no_such_card
CONF
export ALSOFT_CONF=$WORK/alsoft.conf
unset ALSOFT_DRIVERS ALSOFT_LOGLEVEL
start quiet --auto=menu --time=1
wait_all

check "the menu run ends well" quit_cleanly quiet
check "one line says the game runs without sound" \
    test "$(cat "$WORK/quiet.err")" = "tobbelin: 소리 장치가 없어서 소리 없이 실행해요."
finish quiet
