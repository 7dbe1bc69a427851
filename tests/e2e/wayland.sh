#!/usr/bin/env bash
# The real program on a Wayland desktop (weston, headless, with XWayland) where Qt's Wayland
# plugin is installed. A program on Wayland cannot place its windows, and the game places its
# screens and boxes: where XWayland is there it runs on X11, unless the player chose Qt's
# platform (QT_QPA_PLATFORM or -platform). A Wayland desktop without XWayland is left to Qt.
#
# Weston's own shell places every X11 window where it likes, whatever the window asks: the
# screens' places are checked under a plain X server (window-manager.sh), here only the
# platform the game runs on.
set -euo pipefail
game=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
CLEANUP_DIRS+=("$runtime")
log="$shots/weston.log"
rm -f "$log"
# A session of its own, so that its shell helpers and XWayland end with it.
XDG_RUNTIME_DIR=$runtime setsid weston --backend=headless-backend.so --xwayland \
    --socket=wayland-vq --width=1280 --height=1024 --idle-time=0 --log="$log" \
    --logger-scopes=log,proto \
    >/dev/null 2>&1 &
WESTON_PID=$!
trap 'explain_exit; kill -- "-$WESTON_PID" 2>/dev/null || true; stop_all' EXIT
xwayland_display() {
    LAST_SEEN=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" 2>/dev/null)
    [ -n "$LAST_SEEN" ]
}
wait_for 10 "weston did not start XWayland (see $log)" xwayland_display
x_display=$LAST_SEEN

# The Wayland windows with the game's caption so far, from weston's log of every client's
# requests (the program's own stderr is no record: it is muted while the audio opens).
wayland_windows() {
    grep -cF "set_title(\"Vescarro's Quorvane\")" "$log" || true
}

wayland_window_shown() {
    [ "$(wayland_windows)" -gt "$before" ]
}

x11_window_shown() {
    [ -n "$(game_windows)" ]
}

# Each case: what it is | what the game finds set | its arguments | where its window must
# show ("x11": on the XWayland display; "wayland": as a Wayland window).
cases=(
    "a Wayland desktop with XWayland|DISPLAY=$x_display WAYLAND_DISPLAY=wayland-vq||x11"
    "QT_QPA_PLATFORM=wayland chosen|DISPLAY=$x_display WAYLAND_DISPLAY=wayland-vq QT_QPA_PLATFORM=wayland||wayland"
    "-platform wayland chosen|DISPLAY=$x_display WAYLAND_DISPLAY=wayland-vq|-platform wayland|wayland"
    "a Wayland desktop without XWayland|WAYLAND_DISPLAY=wayland-vq||wayland"
)
n=0
for c in "${cases[@]}"; do
    IFS='|' read -r what vars args expected <<<"$c"
    n=$((n + 1))
    before=$(wayland_windows)
    # The session type a Wayland desktop sets, which by itself makes Qt pick Wayland.
    # shellcheck disable=SC2086  # the variables and arguments are words
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
        XDG_SESSION_TYPE=wayland $vars "$game" $args >"$shots/wayland-$n.log" 2>&1 &
    GAME_PID=$!
    export DISPLAY=$x_display
    if [ "$expected" = x11 ]; then
        wait_for 10 "$what: the title did not show on X11 through XWayland" x11_window_shown
        ! wayland_window_shown || fail "$what: the title showed as a Wayland window"
    else
        wait_for 10 "$what: no Wayland window showed" wayland_window_shown
        [ -z "$(game_windows)" ] || fail "$what: a window showed on X11 against the choice"
    fi
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
    echo "$what: $expected"
done
echo "wayland: X11 through XWayland unless the player chose the platform"
