#!/usr/bin/env bash
# The real program under a real X server: start-up to the title screen, into a round and back,
# and out with Ctrl+X. Screenshots of each screen go to the folder given.
set -euo pipefail
game=$1
shots=$2
# A third argument runs it all on a desktop scaled that many times (QT_SCALE_FACTOR).
scale=${3:-1}
if [ "$scale" != 1 ]; then
    export QT_SCALE_FACTOR=$scale
    shots="$shots/${scale}x"
fi
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"

screen_w=$((1280 * scale))
screen_h=$((1024 * scale))
start_xvfb "${screen_w}x${screen_h}"
"$game" >"$shots/navigation.log" 2>&1 &
GAME_PID=$!

# Start-up: the title screen and nothing else.
title=$(wait_single_window $((559 * scale)))
eval "$(xdotool getwindowgeometry --shell "$title")"
menu_bar=$((HEIGHT - 433 * scale))
[ "$menu_bar" -ge $((12 * scale)) ] && [ "$menu_bar" -le $((40 * scale)) ] ||
    fail "title window is $WIDTH x $HEIGHT: not a 559 x 433 client area below a menu bar"
[ "$(xprop -id "$title" WM_NAME)" = "WM_NAME(STRING) = \"Vescarro's Quorvane\"" ] ||
    fail "title caption: $(xprop -id "$title" WM_NAME)"
xprop -id "$title" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "title screen is not kept out of the task bar"
screenshot "$title" "$shots/title.png"

# "Play the Game" has the focus: Return presses it.
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers Return
game_window=$(wait_single_window $((892 * scale)))
eval "$(xdotool getwindowgeometry --shell "$game_window")"
[ "$HEIGHT" = $((527 * scale + menu_bar)) ] ||
    fail "game window height $HEIGHT, expected $((527 * scale + menu_bar))"
[ "$X" = $(((screen_w - WIDTH) / 2)) ] && [ "$Y" = $(((screen_h - HEIGHT) / 2)) ] ||
    fail "game window at $X,$Y is not centred"
sleep 1.2  # let the round clock tick once
screenshot "$game_window" "$shots/game.png"

# "Back to Title" from the menu: Alt+M opens "&Menu" on its first item.
xdotool windowfocus --sync "$game_window"
choose_first_menu_item
title=$(wait_single_window $((559 * scale)))
screenshot "$title" "$shots/title-again.png"

# "Skip the Game" (Tab from "Play the Game"), then leaf through the history pages: each opens
# with the focus on ">", so Return goes on.
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers Tab Return
widths=(654 654 728 608)
for n in 1 2 3 4; do
    page=$(wait_single_window $((widths[n - 1] * scale)))
    screenshot "$page" "$shots/history-$n.png"
    xdotool windowfocus --sync "$page"
    [ "$n" = 4 ] || xdotool key --clearmodifiers Return
done
# Ctrl+X does nothing on the last page; its focus is on "Title".
xdotool key --clearmodifiers ctrl+x
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "Ctrl+X ended the program on the last history page"
[ "$(wait_single_window $((608 * scale)))" = "$page" ] ||
    fail "the last history page changed on Ctrl+X"
xdotool key --clearmodifiers Return
title=$(wait_single_window $((559 * scale)))

# Ctrl+X ends the program.
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers ctrl+x
for _ in $(seq 1 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$GAME_PID" 2>/dev/null; then
    fail "the program is still running after Ctrl+X"
fi
wait "$GAME_PID" && status=0 || status=$?
GAME_PID=
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "navigation: title, round, back to title and Ctrl+X all as expected"
