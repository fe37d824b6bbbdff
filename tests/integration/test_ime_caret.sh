# Korean typed through real input methods under Xvfb, with real key events: a caret moved by a key
# while a syllable is composing puts the syllable where it was typed, and the first key after a
# click that ended a composition (beside the field, in it, or on "방 참가하기") is not lost.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/ime_run.sh"
run_ime_steps "$(dirname "$0")/ime_caret_steps.sh"
finish
