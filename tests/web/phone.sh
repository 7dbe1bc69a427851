#!/usr/bin/env bash
# Plays the browser edition in Debian's headless Chromium on an emulated phone (by taps), a
# tablet, a small laptop and a large monitor, and on a phone held upright (see phone.mjs).
# Usage: phone.sh SITE_DIR SCREENSHOT_DIR WORK_DIR
set -euo pipefail
site=$1
shots=$2
work=$3
mkdir -p "$shots"
exec "$(dirname "$0")/node-test.sh" "$work" phone.mjs --site "$site" --shots "$shots"
