#!/usr/bin/env bash
# The title music through a real PulseAudio server (a private one with a null sink): the
# stream carries the game's name, as volume mixers list it, and what it plays is not silence.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
# shellcheck source=../pulse.sh
source "$(dirname "$0")/../pulse.sh"

trap 'explain_exit; stop_private_pulse; stop_all' EXIT
start_private_pulse game_sink "$shots/pulseaudio.log" || fail "no sound server to hear the game through"

start_xvfb 1280x1024
SDL_AUDIODRIVER=pulseaudio "$game" >"$shots/pulseaudio-game.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)

stream_named_after_game() {
    LAST_SEEN=$(pactl list sink-inputs 2>/dev/null)
    [[ "$LAST_SEEN" == *'application.name = "Vescarro'"'"'s Quorvane"'* ]]
}
wait_for 10 "no stream named after the game" stream_named_after_game

# Half a second at a time of what the sink plays, until the title music is heard.
music_heard() {
    timeout 0.5 parec --device=game_sink.monitor --format=s16le --channels=1 --rate=44100 \
        --raw "$shots/heard.raw" 2>/dev/null || true
    loudest=$(od -An -v -t d2 -w2 "$shots/heard.raw" |
        awk '{v = $1 < 0 ? -$1 : $1; if (v > m) m = v} END {print m + 0}')
    LAST_SEEN="loudest sample $loudest"
    [ "$loudest" -gt 1000 ]
}
wait_for 10 "the title music is silent" music_heard

xdotool windowfocus --sync "$title"
xdotool key --clearmodifiers ctrl+x
wait "$GAME_PID" || fail "the program ended with status $?"
GAME_PID=
echo "pulseaudio: a stream named \"Vescarro's Quorvane\" plays the title music (peak $loudest)"
