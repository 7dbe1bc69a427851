#!/usr/bin/env bash
# A password typed into the real input box takes effect in the next round: "mags" shows the
# shot counter below the score.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
street="$(dirname "$game")/builtin/street.bmp"

start_xvfb 1280x1024
"$game" >"$shots/password.log" 2>&1 &
GAME_PID=$!

title=$(wait_single_window 559)
xdotool windowfocus --sync "$title"
# Alt+M opens "&Menu" on its first enabled item, "Password".
choose_first_menu_item
box=$(wait_named_window '^Password$')
screenshot "$box" "$shots/password-box.png"
xdotool windowfocus --sync "$box"
xdotool type --delay 40 "mags"
xdotool key --clearmodifiers Return
wait_for 5 "the password box did not close" window_gone '^Password$'

# "Play the Game" still has the focus.
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers Return
window=$(wait_single_window 892)
bar=$(menu_bar_of "$window" 527)
# The shot counter's place (8, 24, 97 x 25) soon differs from the bare street: its caption shows.
convert "$street" -crop "97x25+8+24" +repage "$shots/counter-street.png"
counter_shows() {
    screenshot "$window" "$shots/password-round.png"
    convert "$shots/password-round.png" -crop "97x25+8+$((24 + bar))" +repage "$shots/counter.png"
    differing=$(compare -metric AE -fuzz 15% "$shots/counter.png" "$shots/counter-street.png" null: 2>&1 || true)
    [ "${differing%% *}" -gt 40 ]
}
wait_for 5 "the shot counter does not show" counter_shows
echo "password: 'mags' typed into the box shows the shot counter in the next round"
