#!/usr/bin/env bash
# The real program through the desktop's accessibility bus, as a screen reader meets it: a
# private D-Bus session with the AT-SPI bus, the game with Qt's accessibility on, and a reader
# (tests/e2e/screen_reader.py) that walks every screen. The accessible tree of every screen
# lands in the screenshots folder.
set -euo pipefail
if [ -z "${VQ_IN_DBUS_SESSION:-}" ]; then
    VQ_IN_DBUS_SESSION=1 exec dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon\|SpiRegistry' >&2)
fi
game=$1
dump=$2
shots=$3
mkdir -p "$shots"
here=$(cd "$(dirname "$0")" && pwd)
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "FAIL: python3-pyatspi is not installed" >&2; exit 1; }
"$dump" >"$shots/design.json"
# shellcheck source=xvfb.sh
source "$here/xvfb.sh"
start_xvfb 1280x1024
runtime=$(mktemp -d)
chmod 700 "$runtime"
CLEANUP_DIRS+=("$runtime")
export XDG_RUNTIME_DIR=$runtime
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
ready=$runtime/reader-listens
/usr/bin/python3 "$here/screen_reader.py" "$shots/design.json" "$shots" "$ready" &
reader=$!
trap 'explain_exit; kill "$reader" 2>/dev/null || true; stop_all' EXIT
wait_for 20 "the screen reader did not start listening" test -e "$ready"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$game" >"$shots/accessibility.log" 2>&1 &
GAME_PID=$!
title=$(wait_single_window 559)
xdotool windowfocus --sync "$title"
wait "$reader" || fail "the screen reader found the faults above"
xdotool key --clearmodifiers ctrl+x
wait_for 5 "the program is still running after Ctrl+X" game_ended
