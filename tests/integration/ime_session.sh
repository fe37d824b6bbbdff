# The input-method session of test_ime_hangul.sh, run inside its network namespace and a session
# bus of its own: bash ime_session.sh GAME WORK IM, with IM ibus or fcitx5. Writes the name saved
# after each step to WORK/IM.names; exits 77 when the input method cannot start here.
set -u
GAME=$1 WORK=$2 IM=$3
W=$WORK/$IM
mkdir -p "$W/home" "$W/data"
export HOME=$W/home XDG_DATA_HOME=$W/data XDG_CONFIG_HOME=$W/home/.config XDG_CACHE_HOME=$W/home/.cache
# The input methods' own defaults, never a setting of this machine's.
export GSETTINGS_BACKEND=memory
export SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null
PIDS=()
trap 'kill -9 "${PIDS[@]}" 2>/dev/null; wait 2>/dev/null' EXIT

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$W/display" 2>"$W/xvfb.err" &
PIDS+=($!)
for _ in $(seq 50); do [[ -s $W/display ]] && break; sleep 0.1; done
[[ -s $W/display ]] || { echo "Xvfb did not start"; exit 77; }
export DISPLAY=:$(cat "$W/display")

if [[ $IM == ibus ]]; then
    export XMODIFIERS=@im=ibus SDL_IM_MODULE=ibus
    ibus-daemon --panel disable --replace >"$W/im.err" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 40); do ibus engine hangul 2>/dev/null && break; sleep 0.25; done
    [[ $(ibus engine 2>/dev/null) == hangul ]] || { echo "ibus with the hangul engine did not start"; exit 77; }
    # ibus-hangul starts in Latin mode; its Hangul key switches.
    to_hangul() { xdotool key Hangul; }
else
    export XMODIFIERS=@im=fcitx SDL_IM_MODULE=fcitx
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=hangul' '' \
        '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' '[Groups/0/Items/1]' 'Name=hangul' 'Layout=' '' \
        '[GroupOrder]' '0=Default' >"$XDG_CONFIG_HOME/fcitx5/profile"
    # Every field starts in the Hangul method, as a player who uses nothing else has it set.
    printf '%s\n' '[Behavior]' 'ActiveByDefault=True' >"$XDG_CONFIG_HOME/fcitx5/config"
    fcitx5 --disable=wayland,kimpanel,notificationitem,classicui >"$W/im.err" 2>&1 &
    PIDS+=($!)
    # SDL looks for fcitx's portal name once, when the game starts.
    portal_up() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Fcitx 2>/dev/null | grep -q true
    }
    for _ in $(seq 40); do portal_up && break; sleep 0.25; done
    portal_up || { echo "fcitx5 did not start"; exit 77; }
    to_hangul() { true; }
fi

"$GAME" >"$W/game.out" 2>"$W/game.err" &
PIDS+=($!)
xdotool search --sync --onlyvisible --name Tobbelin >/dev/null 2>&1 &
for _ in $(seq 100); do xdotool search --onlyvisible --name Tobbelin >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1.5

# The menu at 1280 x 720: the name field and "방 만들기".
NAME_FIELD="240 247" HOST_BUTTON="165 511"
click() { xdotool mousemove $1 $2 click 1; sleep 0.4; }
type_keys() { xdotool key --delay 150 "$@"; sleep 0.4; }
shot() { [[ -n ${TOB_IME_SHOTS:-} ]] && import -window root "$TOB_IME_SHOTS/${IM}_$1.png"; true; }
saved_name() {
    local cfg=$W/data/tobbelin/settings.cfg
    for _ in $(seq 20); do
        grep -q '^name' "$cfg" 2>/dev/null && break
        sleep 0.1
    done
    sed -n "s/^name = '\(.*\)'$/\1/p" "$cfg" 2>/dev/null
    rm -f "$cfg"
}

# 한글, the last syllable still composing when the host button is clicked.
click $NAME_FIELD
to_hangul
sleep 0.3
type_keys g k s r m f
shot composing
click $HOST_BUTTON
saved_name >>"$W/names"
xdotool key Escape
sleep 0.4
shot committed
# Back into the field and out again: a commit the input method held back must not come in.
click $NAME_FIELD
sleep 0.4
click $HOST_BUTTON
saved_name >>"$W/names"
xdotool key Escape
sleep 0.4
# 한12: digits typed in Hangul mode, the first while 한 is composing.
click $NAME_FIELD
type_keys g k s 1 2
shot digits
click $HOST_BUTTON
saved_name >>"$W/names"
xdotool key Escape
sleep 0.4
# Editing keys in Hangul mode: 한12 → 한1 (BackSpace), 글 composed at the start, then Delete takes
# the 한 after it → 글1.
click $NAME_FIELD
type_keys End BackSpace Home r m f Delete
click $HOST_BUTTON
saved_name >>"$W/names"
xdotool key Escape
sleep 0.4
# Ctrl+A selects it all and a digit replaces it.
click $NAME_FIELD
type_keys End ctrl+a 3
click $HOST_BUTTON
saved_name >>"$W/names"
cp "$W/names" "$WORK/$IM.names"
