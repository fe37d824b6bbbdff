# Korean typed through real input methods under Xvfb, with real key events: a syllable still
# composing when a button is clicked is kept, no late commit comes in after it, and digits,
# BackSpace, Home, Right, Delete and Ctrl+A edit in Hangul mode as without an input method.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/ime_run.sh"
run_ime_steps "$(dirname "$0")/ime_typing_steps.sh"
finish
