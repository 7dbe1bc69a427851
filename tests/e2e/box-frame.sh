#!/usr/bin/env bash
# Boxes under a real window manager (openbox), which frames them with a title bar: each box
# stands centred over its screen as a whole, frame included, within 2 pixels. Checked for a
# message box (How To Play over the round) and for the input box (the password over the
# title).
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"

start_xvfb 1280x1024
start_openbox

# The window's frame on the screen as "x y width height": its client area where the X server
# has it, widened by the frame the window manager put around it.
frame_of() {
    local id=$1 x y w h l=0 r=0 t=0 b=0 extents
    eval "$(xwininfo -id "$id" | awk -F: '
        /Absolute upper-left X/ {print "x=" $2+0}
        /Absolute upper-left Y/ {print "y=" $2+0}
        /Width/ {print "w=" $2+0}
        /Height/ {print "h=" $2+0}')"
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    if [ -n "$extents" ]; then
        IFS=, read -r l r t b <<<"$extents"
    fi
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Whether the box's frame is centred over the screen's frame within 2 pixels; leaves both in
# LAST_SEEN.
frame_centred_over() {
    local box=$1 screen=$2 bx by bw bh sx sy sw sh dx dy
    read -r bx by bw bh <<<"$(frame_of "$box")"
    read -r sx sy sw sh <<<"$(frame_of "$screen")"
    # Twice the centres, to stay in whole pixels.
    dx=$(((2 * bx + bw) - (2 * sx + sw)))
    dy=$(((2 * by + bh) - (2 * sy + sh)))
    LAST_SEEN="box frame ${bw}x${bh}+${bx}+${by}, screen frame ${sw}x${sh}+${sx}+${sy}"
    [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
}

# A box is framed once the window manager has said how wide the frame is.
framed() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [0-9]'
}

check_box() {
    local box=$1 screen=$2 what=$3
    wait_for 5 "$what was not framed by the window manager" framed "$box"
    wait_for 2 "$what is not centred over its screen, frame included" frame_centred_over \
        "$box" "$screen"
}

"$game" >"$shots/box-frame.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
xdotool windowactivate --sync "$title"
# The password box, over the title: Alt+M opens "&Menu" on its first enabled item, "Password".
choose_first_menu_item
box=$(wait_named_window '^Password$')
check_box "$box" "$title" "the password box"
import -window root "$shots/box-frame-password.png"
xdotool key --clearmodifiers Escape
wait_for 5 "the password box did not close" window_gone '^Password$'

# How To Play, over the round.
xdotool windowactivate --sync "$title"
xdotool key --clearmodifiers Return
window=$(wait_single_window 892)
xdotool windowactivate --sync "$window"
choose_first_item_of alt+h
box=$(wait_named_window '^How To Play$')
check_box "$box" "$window" "How To Play"
import -window root "$shots/box-frame-how-to-play.png"
echo "box frame: the boxes stand centred over their screens, frame included"
