#!/usr/bin/env bash
# The real program with its media damaged: no Pictures folder, a picture that is garbage, no
# Sounds folder, no audio device. Each time a whole round is played (the gang wins it) through
# to the history pages without a crash, and each missing or broken file is named once.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
source_dir=$(dirname "$game")
start_xvfb 1280x1024

play_round() {
    local scenario=$1 app=$2 log=$3
    shift 3
    env "$@" "$app/vescarros-quorvane" >"$log" 2>&1 &
    GAME_PID=$!
    local title window end page
    title=$(wait_single_window 559)
    xdotool windowfocus --sync "$title"
    xdotool key --clearmodifiers Return
    window=$(wait_single_window 892)
    # A round lasts 90 s at most; the deadline leaves room for a slow machine.
    local deadline
    deadline=$(deadline_in 120)
    end=""
    until [ -n "$end" ] || past "$deadline"; do
        kill -0 "$GAME_PID" 2>/dev/null || fail "$scenario: the program died during the round"
        sleep 0.1
        end=$(xdotool search --onlyvisible --name '^You (Win|Lost)!$' 2>/dev/null | head -n 1 || true)
    done
    [ -n "$end" ] || fail "$scenario: the round did not end"
    screenshot "$window" "$shots/faults-$scenario.png"
    xdotool windowfocus --sync "$end"
    xdotool key --clearmodifiers Return
    page=$(wait_single_window 654)
    xdotool windowfocus --sync "$page"
    xdotool key --clearmodifiers ctrl+x
    wait "$GAME_PID" || fail "$scenario: the program ended with status $?"
    GAME_PID=
}

# Each file named at most once, and those that must be named, named.
check_lines() {
    local scenario=$1 log=$2 pattern=$3 at_least=$4
    local dups count
    dups=$(grep -o '"[^"]*"' "$log" | sort | uniq -d || true)
    [ -z "$dups" ] || fail "$scenario: named more than once: $dups"
    count=$(grep -c "$pattern" "$log" || true)
    [ "$count" -ge "$at_least" ] || fail "$scenario: expected a line matching '$pattern' in: $(cat "$log")"
}

# A copy of the game in a folder of its own (not in a subshell, so that it is cleaned up).
fresh_copy_into() {
    local -n into=$1
    into=$(mktemp -d)
    CLEANUP_DIRS+=("$into")
    cp "$game" "$source_dir"/*.so "$into/"
    cp -r "$source_dir/Pictures" "$source_dir/Sounds" "$into/"
}

fresh_copy_into app
rm -r "$app/Pictures"
play_round no-pictures "$app" "$shots/faults-no-pictures.log" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
check_lines no-pictures "$shots/faults-no-pictures.log" 'cannot show picture .*/Pictures/.*file not found' 1

fresh_copy_into app
# Every firing picture is garbage: a gangster left standing fires again and again, so a round
# lost to one or two of them may never show the other places' pictures. The bytes are fixed:
# random ones are now and then a picture a decoder accepts.
for place in Front Top_Right Top_Left Bottom_Left; do
    head -c 4000 <(yes "garbage from $place, not a picture") >"$app/Pictures/${place}_Gangster_Shooting.bmp"
done
play_round garbage-picture "$app" "$shots/faults-garbage.log" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
check_lines garbage-picture "$shots/faults-garbage.log" '_Shooting.bmp": not a picture' 1

fresh_copy_into app
rm -r "$app/Sounds"
play_round no-sounds "$app" "$shots/faults-no-sounds.log" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
check_lines no-sounds "$shots/faults-no-sounds.log" 'cannot play sound .*/Sounds/BackGroundMusic.wav": file not found' 1
check_lines no-sounds "$shots/faults-no-sounds.log" 'cannot play sound .*/sounds/gunshot2.wav": file not found' 1

fresh_copy_into app
play_round no-audio-device "$app" "$shots/faults-no-audio.log" SDL_AUDIODRIVER=no-such-device
check_lines no-audio-device "$shots/faults-no-audio.log" 'no audio device' 1
echo "faults: every damaged game played its round through to the history pages"
