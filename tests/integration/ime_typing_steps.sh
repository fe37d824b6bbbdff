# Typing in Hangul mode, for test_ime_hangul.sh: each step starts from the name the last one saved.
step "한글 typed and the host button clicked saves 한글" 한글 field hangul "g k s r m f" shot=composing
step "leaving the field again keeps 한글 (no late commit comes in)" 한글 field shot=committed
step "한12 typed in Hangul mode saves 한12" 한12 field "g k s 1 2" shot=digits
# 한12 → 한1 (BackSpace); 글 composed at the start, Right takes the caret past 한, Delete the 1.
step "BackSpace, Home, Right and Delete edit in Hangul mode" 글한 field "End BackSpace Home r m f Right Delete"
step "Ctrl+A selects all in Hangul mode" 3 field "End ctrl+a 3"
