#!/usr/bin/env bash
# The real program started where there is no desktop at all: it says so in one plain sentence
# that names what to set, and ends with a non-zero status, instead of Qt's advice to reinstall.
# A platform the player chose (QT_QPA_PLATFORM, or Qt's -platform switch) is left to Qt.
set -euo pipefail
game=$1
export LC_ALL=C.UTF-8
out=$(mktemp)
trap 'rm -f "$out"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

sentence="Vescarro's Quorvane needs a graphical desktop: no display was found (set DISPLAY or WAYLAND_DISPLAY, or run it with QT_QPA_PLATFORM=offscreen)."

# Each case: what it is | the environment it adds | the arguments | the status expected ("fail"
# for any non-zero) | what the output must be ("sentence" for the sentence alone).
cases=(
    "nothing set||--version|fail|sentence"
    "empty DISPLAY and WAYLAND_DISPLAY|DISPLAY= WAYLAND_DISPLAY=||fail|sentence"
    "QT_QPA_PLATFORM chosen|QT_QPA_PLATFORM=offscreen|--version|0|Vescarro's Quorvane "
    "-platform chosen||-platform offscreen --version|0|Vescarro's Quorvane "
)
for c in "${cases[@]}"; do
    IFS='|' read -r what vars args expected output <<<"$c"
    status=0
    # shellcheck disable=SC2086  # the variables and arguments are words
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $vars "$game" $args \
        >"$out" 2>&1 </dev/null || status=$?
    [ "$status" != 124 ] || fail "$what: the program did not end within 20 s"
    if [ "$expected" = fail ]; then
        [ "$status" != 0 ] || fail "$what: the program ended with status 0"
    else
        [ "$status" = "$expected" ] || fail "$what: status $status, not $expected: $(cat "$out")"
    fi
    if [ "$output" = sentence ]; then
        [ "$(cat "$out")" = "$sentence" ] || fail "$what: said \"$(cat "$out")\""
    else
        grep -qF "$output" "$out" || fail "$what: Qt did not start on the chosen platform: $(cat "$out")"
    fi
done
echo "no display: one plain sentence and a non-zero status; a chosen platform is left to Qt"
