# Korean through real input methods under Xvfb, with real key events: ibus with ibus-hangul and
# fcitx5 with fcitx5-hangul, each with its default settings. The jamo keys for 한글 and a click
# on "방 만들기" save 한글 (the last syllable still composing at the click); focusing the field
# again and leaving it keeps 한글 (no late commit comes in); 한12 (digits in Hangul mode) saves
# 한12; BackSpace, Home, Delete and Ctrl+A edit as without an input method. Hosting opens a game
# port, so it all runs in the test's own network namespace. An input method that cannot start
# here is skipped with a message.
source "$(dirname "$0")/lib.sh"

if [[ -z $LOOP_NS ]]; then
    echo "skipped: needs a network namespace of its own to host in (root, and namespaces that can be entered)"
    exit 0
fi
for tool in Xvfb xdotool dbus-run-session; do
    if ! command -v $tool >/dev/null; then
        echo "skipped: $tool is not installed (tools/install-deps)"
        exit 0
    fi
done

ran=0
for im in ibus fcitx5; do
    if [[ $im == ibus ]] && ! { command -v ibus-daemon >/dev/null && [[ -f /usr/share/ibus/component/hangul.xml ]]; }; then
        echo "skipped: ibus with ibus-hangul is not installed"
        continue
    fi
    if [[ $im == fcitx5 ]] && ! { command -v fcitx5 >/dev/null && [[ -f /usr/share/fcitx5/addon/hangul.conf ]]; }; then
        echo "skipped: fcitx5 with fcitx5-hangul is not installed"
        continue
    fi
    $IN_LOOP dbus-run-session -- bash "$(dirname "$0")/ime_session.sh" "$GAME" "$WORK" $im >"$WORK/$im.session" 2>&1
    rc=$?
    if [[ $rc == 77 ]]; then
        echo "skipped: $im: $(tail -1 "$WORK/$im.session")"
        continue
    fi
    ran=$((ran + 1))
    names=$(tr '\n' , <"$WORK/$im.names" 2>/dev/null)
    check "$im: 한글 typed and the host button clicked saves 한글" test "$(sed -n 1p "$WORK/$im.names")" = 한글
    check "$im: leaving the field again keeps 한글" test "$(sed -n 2p "$WORK/$im.names")" = 한글
    check "$im: 한12 typed in Hangul mode saves 한12" test "$(sed -n 3p "$WORK/$im.names")" = 한12
    check "$im: BackSpace, Home and Delete edit in Hangul mode" test "$(sed -n 4p "$WORK/$im.names")" = 글1
    check "$im: Ctrl+A selects all in Hangul mode" test "$(sed -n 5p "$WORK/$im.names")" = 3
    if ((FAILS > 0)); then
        echo "---- $im saved: $names"
        cat "$WORK/$im.session" "$WORK/$im/game.err" 2>/dev/null | grep -v '^dbus-daemon' | tail -20
    fi
done
((ran == 0)) && echo "skipped: no input method could start here"
finish
