#!/usr/bin/env bash
# The Debian package: built with CPack, checked by lintian and the desktop validators,
# unpacked into a scratch root, and the installed game started from there (and from a copy of
# its folder, and by its desktop entry's keyboard play action) to its title screen under a real
# X server.
set -euo pipefail
build=$1
shots=$2
mkdir -p "$shots"
# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"

cd "$build"
rm -f vescarros-quorvane_*.deb
cpack -G DEB >"$shots/cpack.log" 2>&1 || { cat "$shots/cpack.log"; fail "cpack failed"; }
deb=$(ls vescarros-quorvane_*.deb)

lintian --tag-display-limit 0 "$deb" >"$shots/lintian.log" 2>&1 || true
if grep -q '^E:' "$shots/lintian.log"; then
    cat "$shots/lintian.log"
    fail "lintian reports errors"
fi

root=$(mktemp -d)
CLEANUP_DIRS+=("$root")
dpkg -x "$deb" "$root"
entry="$root/usr/share/applications/io.quorvane.VescarrosQuorvane.desktop"
[ -f "$entry" ] || fail "no desktop entry at ${entry#"$root"}"
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entry invalid"
# The value of `key` in the group `group` of the desktop entry.
entry_value() {
    local group=$1 key=$2
    awk -v group="[$group]" -v key="$key" '
        /^\[/ { inside = ($0 == group) }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$entry"
}
# The launcher offers keyboard play: the entry's own command, told to play by the keyboard.
[[ ";$(entry_value "Desktop Entry" Actions)" == *";keyboard;"* ]] ||
    fail "the desktop entry offers no keyboard action: Actions=$(entry_value "Desktop Entry" Actions)"
[ "$(entry_value "Desktop Action keyboard" Name)" = "Play with the keyboard" ] ||
    fail "the keyboard action is named \"$(entry_value "Desktop Action keyboard" Name)\""
exec_line=$(entry_value "Desktop Entry" Exec)
keyboard_exec=$(entry_value "Desktop Action keyboard" Exec)
[ "$keyboard_exec" = "$exec_line --keyboard" ] ||
    fail "the keyboard action runs \"$keyboard_exec\", not \"$exec_line --keyboard\""
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$shots/appstream.log" ||
    { cat "$shots/appstream.log"; fail "metainfo invalid"; }
for size in 48x48 128x128 256x256; do
    [ -f "$root/usr/share/icons/hicolor/${size}/apps/io.quorvane.VescarrosQuorvane.png" ] ||
        fail "no ${size} icon"
done
grep -q "<svg" "$root/usr/share/icons/hicolor/scalable/apps/io.quorvane.VescarrosQuorvane.svg" ||
    fail "no scalable icon"

start_xvfb 1280x1024
# Starts the command given, waits for the title screen and leaves it by Ctrl+X.
starts_to_title() {
    local launcher=$*
    "$@" >"$shots/installed.log" 2>&1 &
    GAME_PID=$!
    local title
    title=$(wait_single_window 559)
    screenshot "$title" "$shots/installed-title.png"
    xdotool windowfocus --sync "$title"
    xdotool key --clearmodifiers ctrl+x
    wait "$GAME_PID" || fail "$launcher ended with status $?"
    GAME_PID=
    if grep -q "cannot" "$shots/installed.log"; then
        cat "$shots/installed.log"
        fail "$launcher could not find its media"
    fi
}
# Through the launcher in bin/, and from a copy of the game's folder elsewhere.
starts_to_title "$root/usr/bin/vescarros-quorvane"
copy=$(mktemp -d)
CLEANUP_DIRS+=("$copy")
cp -r "$root/usr/lib/vescarros-quorvane" "$copy/game"
starts_to_title "$copy/game/vescarros-quorvane"
# As the desktop runs the keyboard action: its command line, the program found on the PATH.
read -ra keyboard_command <<<"$keyboard_exec"
PATH="$root/usr/bin:$PATH" starts_to_title "${keyboard_command[@]}"
echo "package: $deb passes lintian ($(grep -c '^W:' "$shots/lintian.log" || true) warnings) and starts installed"
