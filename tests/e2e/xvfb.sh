# Helpers for end-to-end tests of the real program: a private X server and ways to look at
# its windows. Source this file; it cleans up after itself on exit.

# A decimal point in the clock readings below, whatever the caller's locale.
export LC_ALL=C.UTF-8

start_xvfb() {
    local size=${1:-1280x1024}
    local display
    for display in $(seq 90 140); do
        if [ ! -e "/tmp/.X${display}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display}" ]; then
            break
        fi
    done
    # -noreset: without it the server resets whenever its last client leaves, and a program
    # connecting at that moment fails.
    Xvfb ":${display}" -screen 0 "${size}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":${display}"
    wait_for 10 "Xvfb did not start on ${DISPLAY}" xdpyinfo_quiet
}

xdpyinfo_quiet() {
    xdpyinfo >/dev/null 2>&1
}

# Folders a test made for itself, removed at its end.
CLEANUP_DIRS=()

# A real window manager (openbox) on the private display, once it manages windows; stop_all
# stops it.
start_openbox() {
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    wait_for 10 "openbox did not start" wm_running
}

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# A command that fails under `set -e` ends a test without a word: the first step of every exit
# trap says which one it was (fail() has said why already).
explain_exit() {
    local status=$? command=$BASH_COMMAND
    if [ "$status" != 0 ] && [[ "$command" != exit* ]]; then
        echo "FAIL: the test ended with status $status at: $command" >&2
    fi
}

stop_all() {
    [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null || true
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    wait 2>/dev/null || true
    local d
    for d in "${CLEANUP_DIRS[@]}"; do
        rm -rf "$d"
    done
}
trap 'explain_exit; stop_all' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The visible windows whose name is the game's caption, one id a line.
game_windows() {
    xdotool search --onlyvisible --name "^Vescarro's Quorvane\$" 2>/dev/null || true
}

# Sets WIDTH (and HEIGHT, X, Y) to a window's; fails, quietly, if the window is gone.
window_width() {
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
    case "$geometry" in *WIDTH=*) eval "$geometry" ;; *) return 1 ;; esac
}

# Waits until exactly one game window is visible and has the given width; prints its id.
wait_single_window() {
    local width=$1 ids deadline
    deadline=$(deadline_in 10)
    until past "$deadline"; do
        ids=$(game_windows)
        # A window found may be gone the moment after (a screen closing as the next opens):
        # then it is looked for again.
        if [ "$(printf '%s\n' "$ids" | grep -c .)" = 1 ] && window_width "$ids"; then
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

# The menu bar's height: a window's height less its client area's.
menu_bar_of() {
    local id=$1 client_height=$2
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo $((HEIGHT - client_height))
}

# Prints the colours ("r,g,b") of the given pixels of an image, one line each. Points are
# "x,y" arguments.
pixels_of() {
    local image=$1
    shift
    local format="" p
    for p in "$@"; do
        format+="%[fx:int(255*p{${p}}.r)],%[fx:int(255*p{${p}}.g)],%[fx:int(255*p{${p}}.b)]\n"
    done
    convert "$image" -format "$format" info: 2>/dev/null
}

# Whether two "r,g,b" colours differ by more than a small tolerance.
colours_differ() {
    local IFS=,
    # shellcheck disable=SC2206
    local a=($1) b=($2)
    local d=$(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2))
    [ "$d" -gt 900 ]
}

# The round's street: where to look for each gangster (a point on his figure, in client
# pixels) and, for the places F, TL, TR, BL, BR, the key of each (they stand 1st, 3rd, 4th, 2nd
# and 5th from the left). Marks are points that no gangster ever covers (the two signs, the
# hotel's sign, the pavement): a screenshot shows the street only where all of them match it.
GANGSTER_PLACES=(F TL TR BL BR)
GANGSTER_POINTS=("204,380" "496,380" "599,150" "359,330" "764,380")
GANGSTER_KEYS=(1 3 4 2 5)
STREET_MARKS=("100,280" "640,238" "856,150" "300,490")

# Reads the street picture's colours at the gangsters' points and the marks.
read_street() {
    [ -f "$1" ] || fail "no street picture at $1"
    mapfile -t STREET_AT_GANGSTERS < <(pixels_of "$1" "${GANGSTER_POINTS[@]}")
    mapfile -t STREET_AT_MARKS < <(pixels_of "$1" "${STREET_MARKS[@]}")
}

# The places where a gangster shows in a screenshot of the round, whose menu bar is BAR pixels
# high: one index a line. Fails, printing nothing, when the screenshot does not show the street
# (a window not yet painted, or caught mid-repaint, is no street full of gangsters).
gangsters_in() {
    local shot=$1 bar=$2 points=() seen i n=${#GANGSTER_POINTS[@]}
    for p in "${GANGSTER_POINTS[@]}" "${STREET_MARKS[@]}"; do points+=("${p%,*},$((${p#*,} + bar))"); done
    mapfile -t seen < <(pixels_of "$shot" "${points[@]}")
    [ "${#seen[@]}" = "${#points[@]}" ] || return 1
    for i in "${!STREET_MARKS[@]}"; do
        colours_differ "${seen[$((n + i))]}" "${STREET_AT_MARKS[$i]}" && return 1
    done
    for i in "${!GANGSTER_PLACES[@]}"; do
        if colours_differ "${seen[$i]}" "${STREET_AT_GANGSTERS[$i]}"; then
            echo "$i"
        fi
    done
}

# Waits for a visible window of the given name; prints its id.
wait_named_window() {
    local name=$1 id deadline
    deadline=$(deadline_in 10)
    until past "$deadline"; do
        # No window yet is no failure: xdotool then exits 1, which ended the wait at once.
        id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.05
    done
    fail "no window named $name appeared"
}

# Opens the first menu of the focused screen with Alt+M and chooses its first enabled item.
choose_first_menu_item() {
    choose_first_item_of alt+m
}

# The moment `seconds` from now, as an EPOCHREALTIME value.
deadline_in() {
    awk -v t="$EPOCHREALTIME" -v s="$1" 'BEGIN {printf "%.6f", t + s}'
}

# Whether a deadline (from deadline_in) has passed.
past() {
    awk -v n="$EPOCHREALTIME" -v d="$1" 'BEGIN {exit !(n > d)}'
}

# Sleeps until a deadline, if it is still ahead.
sleep_until() {
    local left
    left=$(awk -v n="$EPOCHREALTIME" -v d="$1" 'BEGIN {if (d > n) printf "%.3f", d - n; else print 0}')
    sleep "$left"
}

# How many of the round's ten health pips show red in a screenshot of the game window, whose
# menu bar is BAR pixels high, at SCALE (1 unless given).
red_pips() {
    local shot=$1 bar=$2 scale=${3:-1} points=() i red=0 c
    for i in $(seq 0 9); do points+=("$(((360 + 24 * i) * scale)),$((24 * scale + bar))"); done
    while read -r c; do
        [ "$c" = "255,0,0" ] && red=$((red + 1))
    done < <(pixels_of "$shot" "${points[@]}")
    echo "$red"
}

# Runs a command again and again until it succeeds; fails the test with the message once
# `seconds` have passed. A command may leave its last reading in LAST_SEEN for that message.
wait_for() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$(deadline_in "$seconds")
    LAST_SEEN=
    until "$@"; do
        past "$deadline" && fail "$what (waited ${seconds} s)${LAST_SEEN:+; last seen: $LAST_SEEN}"
        sleep 0.05
    done
}

# A fingerprint of a rectangle ("WxH+X+Y", in window pixels) of a window as it shows now.
region_of() {
    local id=$1 geometry=$2
    import -window "$id" png:- 2>/dev/null | convert - -crop "$geometry" +repage -format '%#' info: 2>/dev/null
}

# Whether the rectangle of the window no longer shows what it showed (a fingerprint).
region_changed() {
    local now
    now=$(region_of "$1" "$2")
    [ -n "$now" ] && [ "$now" != "$3" ]
}

# Whether the X input focus is on the given window.
focus_on() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]
}

# Opens a menu of the focused screen with its access key (alt+m, alt+h) and waits until it is
# really open.
open_menu() {
    local before
    before=$(visible_windows_of_game)
    xdotool key --clearmodifiers "$1"
    wait_for 5 "the menu of $1 did not open" more_windows_than "$before"
}

visible_windows_of_game() {
    xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -c . || true
}

more_windows_than() {
    [ "$(visible_windows_of_game)" -gt "$1" ]
}

# Whether the game's process has ended.
game_ended() {
    ! kill -0 "$GAME_PID" 2>/dev/null
}

# Opens a menu with its access key and chooses its first enabled item with Return.
choose_first_item_of() {
    open_menu "$1"
    xdotool key --clearmodifiers Return
}

# Whether no visible window has the given name.
window_gone() {
    ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# Whether the centre of window a lies within a few pixels of the centre of window b.
centred_over() {
    local a=$1 b=$2 ax ay bx by
    eval "$(xdotool getwindowgeometry --shell "$a")"
    ax=$((X + WIDTH / 2)) ay=$((Y + HEIGHT / 2))
    eval "$(xdotool getwindowgeometry --shell "$b")"
    bx=$((X + WIDTH / 2)) by=$((Y + HEIGHT / 2))
    [ $(((ax - bx) ** 2 + (ay - by) ** 2)) -le 64 ]
}
