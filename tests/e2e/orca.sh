#!/usr/bin/env bash
# The real program under the Orca screen reader, played from the keyboard only by a player who
# follows what Orca says (tests/e2e/orca_player.py): the title, its menus and its preview of the
# places' sounds, a whole round shot by the number keys, its end box, history pages 1 and 2. Orca
# runs on a private session bus and X server, with no speech server: it still logs every
# utterance, and when; what it said lands in the screenshots folder (orca-speech.txt, Orca's echo
# of the keys marked; the round's speech with the lag of each report in orca-round.txt; its
# whole log in orca-debug.log). The game's sound goes nowhere, so a gangster's coming reaches
# the player as Orca's log of his picture joining the street, when the game plays his sound.
set -euo pipefail
if [ -z "${VQ_IN_DBUS_SESSION:-}" ]; then
    # A home of its own, before the session bus starts: the services the bus starts for Orca
    # (the accessibility bus, dconf) keep their settings there, not in the user's.
    home=$(mktemp -d)
    export HOME=$home XDG_CONFIG_HOME=$home/config
    export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    status=0
    VQ_IN_DBUS_SESSION=1 dbus-run-session -- "$0" "$@" \
        2> >(grep -v 'dbus-daemon\|SpiRegistry' >&2) || status=$?
    rm -rf "$home"
    exit "$status"
fi
game=$1
shots=$2
mkdir -p "$shots"
here=$(cd "$(dirname "$0")" && pwd)
[ -x /usr/bin/orca ] || { echo "FAIL: orca is not installed" >&2; exit 1; }
/usr/bin/python3 -c 'import pyatspi, orca' 2>/dev/null ||
    { echo "FAIL: Orca's Python modules (orca, python3-pyatspi) are missing" >&2; exit 1; }
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"

# Orca refuses to start while another Orca of the same user runs (another test, a desktop).
other_orca() { pgrep -u "$(id -u)" -x orca >/dev/null; }
no_other_orca() { ! other_orca; }
wait_for 60 "another Orca of this user is running" no_other_orca

start_xvfb 1280x1024
start_openbox
ORCA_PID=
stop_orca() {
    [ -n "$ORCA_PID" ] || return 0
    kill "$ORCA_PID" 2>/dev/null || true
    orca_gone() { ! kill -0 "$ORCA_PID" 2>/dev/null; }
    local deadline
    deadline=$(deadline_in 5)
    until orca_gone || past "$deadline"; do sleep 0.05; done
    kill -KILL "$ORCA_PID" 2>/dev/null || true
}
trap 'explain_exit; stop_orca; stop_all' EXIT

log=$shots/orca-debug.log
rm -f "$log" "$shots/orca-speech.txt"
# SPEECHD_CMD: no speech server is spawned, none is left behind; Orca logs what it would say.
SPEECHD_CMD=/bin/false /usr/bin/python3 "$here/orca_player.py" orca "$log" \
    >"$shots/orca-stderr.log" 2>&1 &
ORCA_PID=$!
/usr/bin/python3 "$here/orca_player.py" wait "$log" "Screen reader on." 30 ||
    fail "Orca did not start; see $shots/orca-stderr.log"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$game" >"$shots/orca-game.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
xdotool windowactivate --sync "$title" 2>/dev/null || true
/usr/bin/python3 "$here/orca_player.py" play "$log" "$shots" ||
    fail "the game under Orca: see above, and what Orca said in $shots/orca-speech.txt"
