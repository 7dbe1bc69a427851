#!/usr/bin/env bash
# Plays the browser edition in Debian's headless Chromium (see play.mjs), against the places the
# desktop's windows give every control.
# Usage: browser.sh SITE_DIR WEB_DESKTOP_LAYOUT SCREENSHOT_DIR WORK_DIR
set -euo pipefail
site=$1
layout_program=$2
shots=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work" "$shots"

# Where the desktop puts every control, read from its real windows, and how they paint each
# screen (desktop-<screen>.png beside the screenshots, for the page's pixels to be held to).
QT_QPA_PLATFORM=offscreen "$layout_program" "$work/desktop-layout.json" "$shots"

exec "$here/node-test.sh" "$work" play.mjs --site "$site" --layout "$work/desktop-layout.json" --shots "$shots"
