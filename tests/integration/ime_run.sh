# Runs a script of input-method steps (see ime_session.sh) with ibus-hangul and with fcitx5-hangul,
# each with its default settings, and checks every result: sourced by a test after lib.sh, then
# run_ime_steps STEPS. Hosting opens a game port, so it all runs in the test's own network
# namespace. An input method that cannot start here is skipped with a message.
run_ime_steps() {
    local steps=$1 im rc what want got ran=0
    if [[ -z $LOOP_NS ]]; then
        echo "skipped: needs a network namespace of its own to host in (root, and namespaces that can be entered)"
        return
    fi
    for tool in Xvfb xdotool dbus-run-session; do
        if ! command -v $tool >/dev/null; then
            echo "skipped: $tool is not installed (tools/install-deps)"
            return
        fi
    done
    for im in ibus fcitx5; do
        if [[ $im == ibus ]] && ! { command -v ibus-daemon >/dev/null && [[ -f /usr/share/ibus/component/hangul.xml ]]; }; then
            echo "skipped: ibus with ibus-hangul is not installed"
            continue
        fi
        if [[ $im == fcitx5 ]] && ! { command -v fcitx5 >/dev/null && [[ -f /usr/share/fcitx5/addon/hangul.conf ]]; }; then
            echo "skipped: fcitx5 with fcitx5-hangul is not installed"
            continue
        fi
        $IN_LOOP dbus-run-session -- bash "$(dirname "${BASH_SOURCE[0]}")/ime_session.sh" "$GAME" "$WORK" $im "$steps" \
            >"$WORK/$im.session" 2>&1
        rc=$?
        if [[ $rc == 77 ]]; then
            echo "skipped: $im: $(tail -1 "$WORK/$im.session")"
            continue
        fi
        ran=$((ran + 1))
        local fails_before=$FAILS
        while IFS=$'\t' read -r what want got; do
            check "$im: $what" test "$got" = "$want"
            [[ $got == "$want" ]] || echo "     got: $got"
        done <"$WORK/$im.results"
        check "$im: every step ran" test "$(grep -c . "$WORK/$im.results")" -eq "$(grep -c '^step' "$steps")"
        if ((FAILS > fails_before)); then
            cat "$WORK/$im.session" "$WORK/$im/game.err" 2>/dev/null | grep -v '^dbus-daemon' | tail -20
        fi
    done
    ((ran == 0)) && echo "skipped: no input method could start here"
}
