#!/usr/bin/env bash
# A screen's window destroyed by another X client (XDestroyWindow, as `xdotool windowclose`
# does) is that screen closed: it unloads like any other unload. The title is the only screen
# loaded, and the street is the only one during a round, so each time the program then ends,
# with status 0, instead of running on with no window.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x1024

# Destroys the window from outside and waits for the program to end by itself.
destroy_and_expect_end() {
    local id=$1 what=$2 status=0
    xdotool windowclose "$id"
    wait_for 5 "$what destroyed from outside: the program runs on with no window" game_ended
    wait "$GAME_PID" || status=$?
    GAME_PID=
    [ "$status" = 0 ] || fail "$what destroyed from outside: the program ended with status $status"
}

"$game" >"$shots/destroyed-window.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
destroy_and_expect_end "$title" "the title screen"

"$game" >>"$shots/destroyed-window.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers Return
window=$(wait_single_window 892)
destroy_and_expect_end "$window" "the game screen"
echo "destroyed window: the title and the game screen unload, and the program ends"
