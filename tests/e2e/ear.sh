#!/usr/bin/env bash
# A round won by ear alone. The real program in keyboard play (--keyboard), its sound going to a
# private PulseAudio server's null sink, is played by tests/e2e/ear.py, which hears that sink's
# monitor and nothing else: it learns the five places' cues from the title's preview (keys 1 to
# 5, under the title music), starts the round with Enter and presses a place's key 0.5 s after
# each cue of that place begins. Only once the round is over is anything of the game read: the
# end box, by its window's name and, through an accessibility bus started then, its score.
# Passes when the round is won with no more missed shots (keys pressed less the score) than hits.
#
# Usage: ear.sh GAME SHOTS
# Its verdict is one line, "ear round: won|lost, score S, K keys pressed, M missed shots (...)",
# after the player's own summary ("ear: learned 5 of 5 places; heard ..."). The log
# of the round (every cue heard and key pressed) is SHOTS/ear.txt, the same as data
# SHOTS/ear-events.txt, and the game's own trace (VQ_TRACE) SHOTS/ear-trace.txt, from whose marks
# ./bench times each cue to its sound at the sink.
set -euo pipefail
if [ -z "${VQ_IN_DBUS_SESSION:-}" ]; then
    # A session bus on which nothing starts by itself: the game starts with no accessibility bus
    # to join, so it plays as with --keyboard and no screen reader (the title music at full
    # level), until the end box is to be read.
    bus=$(mktemp -d)
    cat >"$bus/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    status=0
    VQ_IN_DBUS_SESSION=1 dbus-run-session --config-file="$bus/session.conf" -- "$0" "$@" \
        2> >(grep -v 'dbus-daemon\|SpiRegistry' >&2) || status=$?
    rm -rf "$bus"
    exit "$status"
fi
game=$1
shots=$2
mkdir -p "$shots"
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 -c 'import numpy, pyatspi' 2>/dev/null ||
    { echo "FAIL: python3-numpy or python3-pyatspi is not installed" >&2; exit 1; }
launcher=$(dpkg -L at-spi2-core 2>/dev/null | grep '/at-spi-bus-launcher$' | head -n 1 || true)
[ -x "$launcher" ] || { echo "FAIL: at-spi2-core's bus launcher is not installed" >&2; exit 1; }
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

# shellcheck source=../pulse.sh
source "$here/../pulse.sh"
LAUNCHER_PID=
stop_launcher() {
    [ -n "$LAUNCHER_PID" ] && kill "$LAUNCHER_PID" 2>/dev/null || true
}
trap 'explain_exit; stop_launcher; stop_private_pulse; stop_all' EXIT
start_private_pulse ear_sink "$shots/ear-pulseaudio.log" || fail "no sound server to listen through"

start_xvfb 1280x1024
trace="$shots/ear-trace.txt"
rm -f "$trace"
VQ_TRACE=$trace SDL_AUDIODRIVER=pulseaudio "$game" --keyboard >"$shots/ear-game.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
xdotool windowfocus --sync "$title"

end_box() {
    END=$(xdotool search --onlyvisible --name '^You (Win|Lost)!$' 2>/dev/null | head -n 1)
    [ -n "$END" ]
}

# The end box's outcome and score: "won 57". The accessibility bus starts now, and the game
# joins it.
read_result() {
    "$launcher" --launch-immediately --a11y=1 >/dev/null 2>&1 &
    LAUNCHER_PID=$!
    /usr/bin/python3 "$here/ear_result.py"
}

# The round lasts 90 s of game time; the player listens a little longer, then looks.
events="$shots/ear-events.txt"
log="$shots/ear.txt"
/usr/bin/python3 "$here/ear.py" play --monitor ear_sink.monitor --seconds 96 \
    --log "$log" --events "$events" >"$PULSE_RUNTIME/ear.out" ||
    fail "the ear player failed; see $log"
presses=$(awk '$1 == "presses" {print $2}' "$PULSE_RUNTIME/ear.out")
grep '^ear:' "$PULSE_RUNTIME/ear.out" || true
wait_for 10 "the round did not end" end_box
outcome=$(xdotool getwindowname "$END")
read -r result score < <(read_result) || fail "the end box could not be read"
case "$outcome/$result" in
    "You Win!/won" | "You Lost!/lost") ;;
    *) fail "the end box \"$outcome\" says the round was $result" ;;
esac
missed=$((presses - score))
# What the game started (its trace) against what was heard, for whoever reads the log.
/usr/bin/python3 "$here/ear.py" latency "$trace" "$events" >"$PULSE_RUNTIME/latency.txt"
marks=$(awk '$1 == "marks" {print $2}' "$PULSE_RUNTIME/latency.txt")
unheard=$(awk '$1 == "unheard" {print $2}' "$PULSE_RUNTIME/latency.txt")
verdict="ear round: $result, score $score, $presses keys pressed, $missed missed shots ($unheard of the"
verdict+=" $marks cues the game started went unheard)"
echo "$verdict" | tee -a "$log"
[ "$result" = won ] || fail "the round was lost by ear; see $log"
[ "$missed" -le "$score" ] || fail "$missed shots missed, more than the $score that hit; see $log"
