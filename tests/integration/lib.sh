# Shared by the whole-program tests: sourced with the path of the game as $1.
# Every instance runs without a display or sound, with its own data folder under one temporary
# folder, and is killed when the test ends, however it ends.
set -u

GAME=$(readlink -f "$1")
WORK=$(mktemp -d /tmp/tob_integration.XXXXXX)
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export ALSOFT_DRIVERS=null
PIDS=()
FAILS=0

# With root the instances share a loopback of their own in a fresh network namespace, so the
# game's fixed ports never meet another test run on this machine; without root they use the
# machine's loopback and rely on CTest's lock.
LOOP_NS=
IN_LOOP=
# A namespace that can be made but not entered (a chroot, a container without the rights) counts as
# none.
if [[ $EUID -eq 0 ]] && ip netns add "tobloop$$" 2>/dev/null; then
    if ip netns exec "tobloop$$" true 2>/dev/null; then
        LOOP_NS=tobloop$$
        ip -n "$LOOP_NS" link set lo up
        IN_LOOP="ip netns exec $LOOP_NS"
    else
        ip netns del "tobloop$$"
    fi
fi

cleanup() {
    local pid
    for pid in "${PIDS[@]}" $(cat "$WORK"/*.pid 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
    wait 2>/dev/null
    [[ -n $LOOP_NS ]] && ip netns del "$LOOP_NS"
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# start NAME [options...]: runs an instance named NAME in the background; its report goes to
# $WORK/NAME.out, its errors to $WORK/NAME.err, its process id to $WORK/NAME.pid and its exit
# code, once it ends, to $WORK/NAME.rc.
# A command prefix (ip netns exec ...) can be given in RUN_PREFIX; it defaults to the private
# loopback's.
start() {
    local name=$1
    shift
    mkdir -p "$WORK/$name.data"
    (
        XDG_DATA_HOME="$WORK/$name.data" ${RUN_PREFIX-$IN_LOOP} "$GAME" --name="$name" "$@" \
            >"$WORK/$name.out" 2>"$WORK/$name.err" &
        echo $! >"$WORK/$name.pid"
        { wait $!; } 2>/dev/null
        echo $? >"$WORK/$name.rc"
    ) &
    PIDS+=($!)
}

# wait_for_line NAME PATTERN SECONDS: true once NAME's report has a line matching PATTERN.
wait_for_line() {
    local deadline=$((SECONDS + $3))
    while ((SECONDS < deadline)); do
        grep -q -- "$2" "$WORK/$1.out" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}

# kill_now NAME: ends NAME at once, as a crash or a pulled plug would.
kill_now() {
    kill -9 "$(cat "$WORK/$1.pid")"
}

# wait_all: waits for every instance started so far.
wait_all() {
    local pid
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    PIDS=()
}

fail() {
    echo "FAIL: $*" >&2
    FAILS=$((FAILS + 1))
}

check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

# report_lines NAME: the step report lines of NAME ("[auto] t1 phase=...").
report_lines() {
    grep -E '^\[auto\] t[0-9]+ phase=' "$WORK/$1.out"
}

# phases NAME: the phases NAME reported, one per line, repeats folded.
phases() {
    report_lines "$1" | sed -E 's/^.* phase=(.*) left=.*$/\1/' | uniq
}

# has_phase_order NAME: NAME saw hiding, then seeking, then the result.
has_phase_order() {
    phases "$1" | tr '\n' ',' | grep -q '숨는 시간,찾는 시간,결과'
}

quit_cleanly() {
    [[ -f "$WORK/$1.rc" && $(cat "$WORK/$1.rc") == 0 ]]
}

show() {
    local name
    for name in "$@"; do
        echo "---- $name (exit $(cat "$WORK/$name.rc" 2>/dev/null || echo '?'))"
        cat "$WORK/$name.out"
        sed 's/^/stderr: /' "$WORK/$name.err"
    done
}

finish() {
    if ((FAILS > 0)); then
        show "$@"
        exit 1
    fi
    exit 0
}

# phases_agree HOST NAME: NAME's phases, repeats folded, are a run of the host's (NAME joined
# later and may leave earlier, but never sees a phase out of turn).
phases_agree() {
    local host_seq name_seq
    host_seq=",$(phases "$1" | tr '\n' ',')"
    name_seq=",$(phases "$2" | tr '\n' ',')"
    [[ $name_seq != "," && $host_seq == *"$name_seq"* ]]
}
