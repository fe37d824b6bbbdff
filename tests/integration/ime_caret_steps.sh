# The caret moved and the field clicked while a syllable is composing, for test_ime_caret.sh. Focus
# selects the whole name, so each step types over the last one's.
step "한글, Left, 1 saves 한1글" 한1글 field hangul "g k s r m f Left 1"
step "한글, Left, Left, 가, Right, 1 saves 가한1글" 가한1글 field "g k s r m f Left Left r k Right 1"
step "한, Home, 글, End, 1 saves 글한1" 글한1 field "g k s Home r m f End 1"
step "한글, a click beside the field and back, End, 가 saves 한글가" 한글가 field "g k s r m f" beside field "End r k"
step "한글, a click beside the field and back, Right, 1 saves 한글1" 한글1 field "g k s r m f" beside field "Right 1"
step "한글, a click in the field after it, Left, 1 saves 한1글" 한1글 field "g k s r m f" field_end "Left 1"
step_joins "with 한글 in the name, 127.0.0.1 typed after 방 참가하기 joins as 한글" 한글 \
    field "g k s r m f" join address "1 2 7 period 0 period 0 period 1" shot=address Return
