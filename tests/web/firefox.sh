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


# Where the desktop puts every control, read from its real windows.
QT_QPA_PLATFORM=offscreen "$layout_program" "$work/desktop-layout.json"

# A sound output for Firefox, which fails a track it has no device to play on: a private
# PulseAudio server with a null sink, as a player's desktop has a real one.
# shellcheck source=../pulse.sh
source "$here/../pulse.sh"
trap stop_private_pulse EXIT
start_private_pulse browser_sink "$work/pulseaudio.log"

# Firefox keeps its profile under HOME.
"$here/node-test.sh" "$work" firefox.mjs --site "$site" --layout "$work/desktop-layout.json" --shots "$shots"
