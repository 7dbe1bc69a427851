#!/usr/bin/env bash
# The screens under a real window manager (openbox): no frame and so no frame buttons, no
# resizing, not in the task bar, the game's caption, the game screen centred, the focus back on
# the round after a box; Alt+F4 unloads a screen like any other unload, and the program ends
# when no screen is left.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"

start_xvfb 1280x1024
start_openbox

check_managed() {
    local id=$1 what=$2
    local state allowed extents
    state=$(xprop -id "$id" _NET_WM_STATE)
    allowed=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS)
    [[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "$what is in the task bar: $state"
    [[ "$allowed" != *_NET_WM_ACTION_RESIZE* ]] || fail "$what can be resized: $allowed"
    [[ "$extents" == *"= 0, 0, 0, 0"* ]] || fail "$what has a frame (and frame buttons): $extents"
    [ "$(xprop -id "$id" WM_NAME)" = "WM_NAME(STRING) = \"Vescarro's Quorvane\"" ] ||
        fail "$what caption: $(xprop -id "$id" WM_NAME)"
}

# Alt+F4 on the title screen: its unload leaves no screen, so the program ends.
"$game" >"$shots/wm.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
check_managed "$title" "the title screen"
import -window root "$shots/wm-title.png"
xdotool windowactivate --sync "$title"
xdotool key --clearmodifiers alt+F4
wait_for 5 "Alt+F4 on the title screen did not end the program" game_ended
GAME_PID=

# Into a round: the game screen opens centred; Alt+F4 unloads it and the program ends.
"$game" >>"$shots/wm.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
xdotool windowactivate --sync "$title"
xdotool key --clearmodifiers Return
window=$(wait_single_window 892)
check_managed "$window" "the game screen"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" = $(((1280 - WIDTH) / 2)) ] && [ "$Y" = $(((1024 - HEIGHT) / 2)) ] ||
    fail "the game screen at $X,$Y ($WIDTH x $HEIGHT) is not centred"
import -window root "$shots/wm-game.png"
# How To Play over the round: once it is closed, the round is the active window again.
xdotool windowactivate --sync "$window"
choose_first_item_of alt+h
wait_named_window '^How To Play$' >/dev/null
xdotool key --clearmodifiers Return
wait_for 5 "How To Play did not close" window_gone '^How To Play$'
wait_for 2 "the focus did not come back to the round after the box" focus_on "$window"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+F4
wait_for 5 "Alt+F4 on the game screen did not end the program" game_ended
GAME_PID=
echo "window manager: frameless, fixed, out of the task bar, centred; Alt+F4 unloads"
