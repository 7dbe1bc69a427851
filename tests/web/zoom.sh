#!/usr/bin/env bash
# The browser edition zoomed to 200 % in Debian's headless Chromium, and with text spaced wider
# by the player's own style (see zoom.mjs).
# Usage: zoom.sh SITE_DIR SCREENSHOT_DIR WORK_DIR
set -euo pipefail
site=$1
shots=$2
work=$3
mkdir -p "$shots"
exec "$(dirname "$0")/node-test.sh" "$work" zoom.mjs --site "$site" --shots "$shots" --work "$work"
