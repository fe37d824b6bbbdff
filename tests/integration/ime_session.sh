# One input method's session for the Korean-input tests, run inside the test's network namespace and
# a session bus of its own: bash ime_session.sh GAME WORK IM STEPS, with IM ibus or fcitx5 and
# STEPS a script of steps sourced once the game shows its menu. Each step's result goes to
# WORK/IM.results as a line "what<TAB>wanted<TAB>got"; exits 77 when the input method cannot start
# here.
set -u
GAME=$1 WORK=$2 IM=$3 STEPS=$4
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

# The menu at 1280 x 720: the name field, a spot beside it that holds nothing, one in the field after
# its text, "방 만들기" and "방 참가하기"; the address field of the join dialog.
NAME_FIELD="240 247" BESIDE_FIELD="600 247" FIELD_END="350 247" HOST_BUTTON="165 511" JOIN_BUTTON="441 511"
ADDRESS_FIELD="575 494"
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
record() { printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$WORK/$IM.results"; }

# act ACTION...: field, beside, field_end, join and address click there; hangul switches the input
# method to Hangul; shot=NAME takes a screenshot (into $TOB_IME_SHOTS, when set); anything else is
# a list of keys for xdotool, typed one by one.
act() {
    local a
    for a in "$@"; do
        case $a in
            field) click $NAME_FIELD ;;
            beside) click $BESIDE_FIELD ;;
            field_end) click $FIELD_END ;;
            join) click $JOIN_BUTTON ;;
            address) click $ADDRESS_FIELD ;;
            hangul) to_hangul; sleep 0.3 ;;
            shot=*) shot "${a#shot=}" ;;
            *) type_keys $a ;;
        esac
    done
}

# step WHAT WANTED ACTION...: the actions, then "방 만들기" is clicked, the name it saved is read back
# and the dialog it opened is closed again.
step() {
    local what=$1 want=$2
    shift 2
    act "$@"
    click $HOST_BUTTON
    record "$what" "$want" "$(saved_name)"
    xdotool key Escape
    sleep 0.4
}

# step_joins WHAT WANTED ACTION...: with a host of no window running alongside, the actions are
# to join it; the result is the name the host lists for the player who joined.
step_joins() {
    local what=$1 want=$2 got=
    shift 2
    mkdir -p "$W/host"
    SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$W/host "$GAME" --auto=host --bots=0 --name=방장 --time=60 --step=1 \
        >"$W/host.out" 2>"$W/host.err" &
    PIDS+=($!)
    for _ in $(seq 50); do grep -q '^\[auto\] t1 ' "$W/host.out" && break; sleep 0.2; done
    act "$@"
    for _ in $(seq 50); do
        got=$(grep -E '^\[auto\] t[0-9]+ ' "$W/host.out" | tail -1 | grep -Eo ' \| [^|]* r[01] f' |
            sed -E 's/^ \| (.*) r[01] f$/\1/' | grep -vx 방장 | head -1)
        [[ -n $got ]] && break
        sleep 0.2
    done
    record "$what" "$want" "$got"
}

source "$STEPS"
