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

# Where the round's clock caption and the health pips stand, in window pixels.
time_label() { echo "$((97 * scale))x$((25 * scale))+$((800 * scale))+$1"; }

# Six seconds on the title screen, then "Play the Game" (it has the focus: Return presses it).
# The round opens centred and starts fresh all the same: 0.4 s in, its clock still reads 90 and
# all ten pips show. Then the clock ticks.
sleep 6
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers Return
shot_at=$(deadline_in 0.4)
# A screenshot done later than this cannot tell a clock at 90 from one that has ticked (on a busy
# machine the window or the screenshot can take that long): the two rounds' clocks are then not
# compared.
on_time=$(deadline_in 0.95)
game_window=$(wait_single_window $((892 * scale)))
eval "$(xdotool getwindowgeometry --shell "$game_window")"
[ "$HEIGHT" = $((527 * scale + menu_bar)) ] ||
    fail "game window height $HEIGHT, expected $((527 * scale + menu_bar))"
[ "$X" = $(((screen_w - WIDTH) / 2)) ] && [ "$Y" = $(((screen_h - HEIGHT) / 2)) ] ||
    fail "game window at $X,$Y is not centred"
sleep_until "$shot_at"
screenshot "$game_window" "$shots/game.png"
first_on_time=1
past "$on_time" && first_on_time=0
first_clock=$(convert "$shots/game.png" -crop "$(time_label "$menu_bar")" +repage -format '%#' info:)
[ "$(red_pips "$shots/game.png" "$menu_bar" "$scale")" = 10 ] ||
    fail "a round started after 6 s on the title has lost pips 0.4 s in"
wait_for 2.5 "the round clock did not tick" \
    region_changed "$game_window" "$(time_label "$menu_bar")" "$first_clock"
screenshot "$game_window" "$shots/game-ticked.png"

# How To Play over the round, from the keyboard. Once it is closed the focus is back on the
# round, which goes on without a click.
xdotool windowfocus --sync "$game_window"
choose_first_item_of alt+h
box=$(wait_named_window '^How To Play$')
screenshot "$box" "$shots/how-to-play.png"
xdotool key --clearmodifiers Return
wait_for 5 "How To Play did not close" window_gone '^How To Play$'
wait_for 2 "the focus did not come back to the round after the box" focus_on "$game_window"
clock=$(region_of "$game_window" "$(time_label "$menu_bar")")
wait_for 2.5 "the round clock stood still after the box closed" \
    region_changed "$game_window" "$(time_label "$menu_bar")" "$clock"

# "Back to Title" from the menu: Alt+M opens "&Menu" on its first item.
choose_first_menu_item
title=$(wait_single_window $((559 * scale)))
screenshot "$title" "$shots/title-again.png"

# About over the title screen, which stands where the platform put it, not in the middle:
# the box opens centred over it.
xdotool windowfocus --sync "$title"
open_menu alt+h
xdotool key --clearmodifiers Down Return
box=$(wait_named_window '^About$')
centred_over "$box" "$title" ||
    fail "About at $(xdotool getwindowgeometry "$box" | tr '\n' ' ') is not centred over the title screen at $(xdotool getwindowgeometry "$title" | tr '\n' ' ')"
xdotool key --clearmodifiers Return
wait_for 5 "About did not close" window_gone '^About$'
wait_for 2 "the focus did not come back to the title screen" focus_on "$title"

# "Play the Game" at once: this round's clock shows what the first one showed 0.4 s in, 90.
xdotool key --clearmodifiers Return
shot_at=$(deadline_in 0.4)
on_time=$(deadline_in 0.95)
game_window=$(wait_single_window $((892 * scale)))
sleep_until "$shot_at"
screenshot "$game_window" "$shots/game-again.png"
if [ "$first_on_time" = 1 ] && ! past "$on_time"; then
    [ "$(convert "$shots/game-again.png" -crop "$(time_label "$menu_bar")" +repage -format '%#' info:)" = "$first_clock" ] ||
        fail "the clock of a round started after 6 s on the title did not read 90 0.4 s in"
else
    echo "note: a round's screenshot came more than 0.95 s after its start (a busy machine): the two rounds' clocks were not compared"
fi
xdotool windowfocus --sync "$game_window"
choose_first_menu_item
title=$(wait_single_window $((559 * scale)))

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
# Ctrl+X does nothing on the last page. The keys arrive in order: when Return on its focused
# "Title" button has brought the title screen, Ctrl+X has been handled, and it did not end the
# program or leave the page.
xdotool key --clearmodifiers ctrl+x
[ "$(wait_single_window $((608 * scale)))" = "$page" ] ||
    fail "the last history page changed on Ctrl+X"
xdotool key --clearmodifiers Return
title=$(wait_single_window $((559 * scale)))
kill -0 "$GAME_PID" 2>/dev/null || fail "Ctrl+X ended the program on the last history page"

# Ctrl+X ends the program.
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers ctrl+x
wait_for 5 "the program is still running after Ctrl+X" game_ended
wait "$GAME_PID" && status=0 || status=$?
GAME_PID=
[ "$status" = 0 ] || fail "the program ended with status $status"
echo "navigation: title, round, back to title and Ctrl+X all as expected"
