#!/usr/bin/env bash
# Plays the browser edition in Debian's headless Chromium by the keyboard alone, with what a
# screen reader is told, and holds every screen and box to axe-core (see keyboard.mjs).
# Usage: keyboard.sh SITE_DIR SCREENSHOT_DIR WORK_DIR
set -euo pipefail
site=$1
shots=$2
work=$3
mkdir -p "$shots"
exec "$(dirname "$0")/node-test.sh" "$work" keyboard.mjs --site "$site" --shots "$shots"
