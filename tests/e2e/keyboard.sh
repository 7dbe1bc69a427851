#!/usr/bin/env bash
# A round played from the keyboard alone, as a player without a mouse plays it. First without
# keyboard play: the number keys change nothing while a gangster shows. Then with --keyboard:
# Play by Enter, shoot the gangsters in sight with the keys of their places (1 to 5, left to
# right), see the score rise, and go on by Enter from the end message through the four history
# pages back to the title.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
read_street "$(dirname "$game")/builtin/street.bmp"

start_xvfb 1280x1024

# Starts the game with the given switches, plays by Enter on the title, and waits on the street.
# Sets WINDOW and BAR.
to_the_street() {
    "$game" "$@" >>"$shots/keyboard.log" 2>&1 &
    GAME_PID=$!
    local title
    title=$(wait_single_window 559)
    xdotool windowfocus --sync "$title"
    sleep 0.5  # a player reads the title before they play
    xdotool key --clearmodifiers Return
    WINDOW=$(wait_single_window 892)
    BAR=$(menu_bar_of "$WINDOW" 527)
    wait_for 5 "the street did not take the focus" focus_on "$WINDOW"
    wait_for 5 "the street was not drawn" street_drawn
}

shot="$shots/keyboard-now.png"
street_drawn() {
    import -window "$WINDOW" "$shot" 2>/dev/null && gangsters_in "$shot" "$BAR" >/dev/null
}

score_of() {
    import -window "$1" png:- 2>/dev/null |
        convert - -crop "97x25+8+$2" +repage -format '%#' info: 2>/dev/null
}

# Without keyboard play.
to_the_street
score_before=$(score_of "$WINDOW" "$BAR")
some_gangster() {
    import -window "$WINDOW" "$shot" 2>/dev/null || return 1
    SEEN=$(gangsters_in "$shot" "$BAR") && [ -n "$SEEN" ]
}
wait_for 20 "no gangster showed on the street" some_gangster
xdotool key --clearmodifiers 1 2 3 4 5 KP_1 KP_2 KP_3 KP_4 KP_5
sleep 0.3
import -window "$WINDOW" "$shot"
[ "$(score_of "$WINDOW" "$BAR")" = "$score_before" ] || fail "the number keys changed the score without keyboard play"
# A gangster missing from one screenshot is looked for in a second, a moment later, before the
# keys are blamed: a screenshot of a busy machine has shown one missing who was standing there
# (a window caught mid-repaint); a gangster shot stays gone.
still_there() {
    gangsters_in "$shot" "$BAR" | grep -qx "$1" && return 0
    sleep 0.2
    import -window "$WINDOW" "$shot"
    gangsters_in "$shot" "$BAR" | grep -qx "$1"
}
for i in $SEEN; do
    still_there "$i" || fail "the gangster at ${GANGSTER_PLACES[$i]} went at a number key without keyboard play"
done
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true

# With keyboard play.
to_the_street --keyboard
score_before=$(score_of "$WINDOW" "$BAR")
hits=0
ended=""
deadline=$(deadline_in 120)
until past "$deadline"; do
    if end=$(xdotool search --onlyvisible --name '^You (Win|Lost)!$' 2>/dev/null | head -n 1) &&
        [ -n "$end" ]; then
        ended=$end
        break
    fi
    # Three hits are enough: then the gang is let win, which ends the round sooner.
    [ "$hits" -lt 3 ] || { sleep 0.2; continue; }
    import -window "$WINDOW" "$shot" 2>/dev/null || continue
    seen=$(gangsters_in "$shot" "$BAR") || continue
    for i in $seen; do
        # Top row and keypad alike.
        if [ $((hits % 2)) = 0 ]; then key=${GANGSTER_KEYS[$i]}; else key="KP_${GANGSTER_KEYS[$i]}"; fi
        xdotool key --clearmodifiers "$key"
        hits=$((hits + 1))
        if [ "$hits" = 1 ]; then
            wait_for 5 "the score did not change after key $key at ${GANGSTER_PLACES[$i]}" \
                region_changed "$WINDOW" "97x25+8+$BAR" "$score_before"
            screenshot "$WINDOW" "$shots/keyboard-scored.png"
        fi
    done
    sleep 0.05
done
[ "$hits" -gt 0 ] || fail "no gangster was ever seen"
[ -n "$ended" ] || fail "the round did not end"

# Enter on the end message, then on each page's first button: pages 1 to 4, then the title.
# Each screen is a window of its own: the next one is the only window left, and a new one.
other_single_window() {
    local ids
    ids=$(game_windows)
    [ "$(printf '%s\n' "$ids" | grep -c .)" = 1 ] && [ "$ids" != "$1" ] || return 1
    window_width "$ids" || return 1
    [ "$WIDTH" = "$2" ] && NEXT=$ids
}
xdotool windowfocus --sync "$ended"
xdotool key --clearmodifiers Return
page=$ended
for width in 654 654 728 608 559; do
    wait_for 10 "no new screen $width px wide after Enter" other_single_window "$page" "$width"
    page=$NEXT
    wait_for 5 "the screen $width px wide did not take the focus" focus_on "$page"
    [ "$width" = 559 ] && break
    sleep 0.3  # reading
    xdotool key --clearmodifiers Return
done
echo "keyboard: $hits shots by number keys, history pages by Enter, back on the title"
