# Helpers for end-to-end tests of the real program: a private X server and ways to look at
# its windows. Source this file; it cleans up after itself on exit.

start_xvfb() {
    local size=${1:-1280x1024}
    local display
    for display in $(seq 90 140); do
        if [ ! -e "/tmp/.X${display}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display}" ]; then
            break
        fi
    done
    Xvfb ":${display}" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":${display}"
    for _ in $(seq 1 100); do
        if xdpyinfo >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.05
    done
    echo "FAIL: Xvfb did not start on ${DISPLAY}" >&2
    return 1
}

stop_all() {
    [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap stop_all EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The visible windows whose name is the game's caption, one id a line.
game_windows() {
    xdotool search --onlyvisible --name "^Vescarro's Quorvane\$" 2>/dev/null || true
}

# Waits until exactly one game window is visible and has the given width; prints its id.
wait_single_window() {
    local width=$1 ids w
    for _ in $(seq 1 200); do
        ids=$(game_windows)
        if [ "$(printf '%s\n' "$ids" | grep -c .)" = 1 ]; then
            eval "$(xdotool getwindowgeometry --shell "$ids")"
            if [ "$WIDTH" = "$width" ]; then
                echo "$ids"
                return 0
            fi
        fi
        sleep 0.05
    done
    fail "expected one visible game window $width pixels wide, found: $(game_windows | tr '\n' ' ')"
}

# Saves a picture of one window.
screenshot() {
    local id=$1 file=$2
    import -window "$id" "$file" 2>/dev/null || fail "could not take a screenshot of $id"
}
