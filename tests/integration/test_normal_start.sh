#!/usr/bin/env bash
# A normal start, with GL (offscreen driver) and without (dummy driver): the game comes up, keeps
# running, leaves the settings alone, and ends cleanly when asked to.
set -u
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
status=0
for driver in offscreen dummy; do
    SDL_VIDEODRIVER=$driver XDG_DATA_HOME="$data" "$game" >"$data/out" 2>"$data/err" &
    pid=$!
    sleep 3
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "$driver: the game ended by itself with status $?"; cat "$data/err"
        status=1
        continue
    fi
    kill -TERM "$pid"
    wait "$pid"
    rc=$?
    if [ "$rc" -ne 0 ]; then echo "$driver: asked to quit, the game ended with status $rc"; cat "$data/err"; status=1; fi
    if [ -s "$data/out" ]; then echo "$driver: a normal start printed:"; cat "$data/out"; status=1; fi
    if [ -e "$data/tobbelin/settings.cfg" ]; then echo "$driver: settings were written without a change"; status=1; fi
done
exit $status
