#!/usr/bin/env bash
# Plays the browser edition in Debian's headless Firefox ESR (see firefox.mjs), against the places
# the desktop's windows give every control.
# Usage: firefox.sh SITE_DIR WEB_DESKTOP_LAYOUT SCREENSHOT_DIR WORK_DIR
set -euo pipefail
site=$1
layout_program=$2
shots=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work" "$shots"

"$here/install-driver.sh" "$work"

# Where the desktop puts every control, read from its real windows.
QT_QPA_PLATFORM=offscreen "$layout_program" "$work/desktop-layout.json"

# A sound output for Firefox, which fails a track it has no device to play on: a private
# PulseAudio server with a null sink, as a player's desktop has a real one.
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset PULSE_SERVER
pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
    -L "module-null-sink sink_name=browser_sink" -L "module-native-protocol-unix" \
    2>"$work/pulseaudio.log" || { echo "PulseAudio did not start: $(cat "$work/pulseaudio.log")"; exit 1; }
trap 'pulseaudio --kill 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done

# Run from the work folder, where Node finds the drivers. Firefox keeps its profile under HOME.
cp "$here/firefox.mjs" "$here/layout.mjs" "$here/site.mjs" "$here/steps.mjs" "$here/../../scripts/serve-site.mjs" "$work/"
node "$work/firefox.mjs" --site "$site" --layout "$work/desktop-layout.json" --shots "$shots"
