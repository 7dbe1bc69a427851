#!/usr/bin/env bash
# A real round under a real X server: shoot the gangsters as they show (found by comparing the
# screen with the street picture at their places), see the score rise and the pips fall, and
# reach the end message and the first history page.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
read_street "$(dirname "$game")/builtin/street.bmp"

start_xvfb 1280x1024
"$game" >"$shots/round.log" 2>&1 &
GAME_PID=$!

title=$(wait_single_window 559)
xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers Return
window=$(wait_single_window 892)
bar=$(menu_bar_of "$window" 527)

shot="$shots/round-now.png"
first_score=""
hits=0
lowest_pips=10
ended=""
# A round lasts 90 s at most; the deadline leaves room for a slow machine.
deadline=$(deadline_in 120)
until past "$deadline"; do
    if end=$(xdotool search --onlyvisible --name '^You (Win|Lost)!$' 2>/dev/null | head -n 1) &&
        [ -n "$end" ]; then
        ended=$end
        break
    fi
    import -window "$window" "$shot" 2>/dev/null || continue
    # Only a screenshot that shows the street is read (not a window still unpainted).
    seen=$(gangsters_in "$shot" "$bar") || continue
    score_now=$(convert "$shot" -crop "97x25+8+$bar" +repage -format '%#' info: 2>/dev/null)
    [ -n "$first_score" ] || first_score=$score_now
    # Once a gangster has been shot, the score caption must change.
    if [ "$hits" -gt 0 ] && [ -z "${score_changed:-}" ] && [ "$score_now" != "$first_score" ]; then
        score_changed=1
        cp "$shot" "$shots/round-scored.png"
    fi
    red=$(red_pips "$shot" "$bar")
    [ "$red" -lt "$lowest_pips" ] && lowest_pips=$red
    # Let them hit us twice first, then shoot every gangster in sight; once the score has
    # changed, the gang is let win, which ends the round in seconds rather than 90.
    [ "$lowest_pips" -le 8 ] || continue
    [ -z "${score_changed:-}" ] || continue
    for i in $seen; do
        point=${GANGSTER_POINTS[$i]}
        xdotool mousemove --window "$window" "${point%,*}" "$((${point#*,} + bar))" click 1
        hits=$((hits + 1))
    done
    sleep 0.05
done
[ -n "$ended" ] || fail "the round did not end"
[ "$hits" -gt 0 ] || fail "no gangster was ever seen"
[ -n "${score_changed:-}" ] || fail "the score never changed after $hits shots at gangsters"
[ "$lowest_pips" -lt 10 ] || fail "the health pips never fell"
screenshot "$window" "$shots/round-end.png"

# OK on the end message opens the first history page.
xdotool windowfocus --sync "$ended"
xdotool key --clearmodifiers Return
page=$(wait_single_window 654)
screenshot "$page" "$shots/history-1.png"
echo "round: $hits shots at gangsters, pips down to $lowest_pips, ended on history page 1"
