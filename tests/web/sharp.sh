#!/usr/bin/env bash
# Every picture sharp in Debian's headless Chromium on a phone held across at 3x and a
# 2560 x 1440 monitor at 2x (see sharp.mjs).
# Usage: sharp.sh SITE_DIR SCREENSHOT_DIR WORK_DIR
set -euo pipefail
site=$1
shots=$2
work=$3
mkdir -p "$shots"
exec "$(dirname "$0")/node-test.sh" "$work" sharp.mjs --site "$site" --shots "$shots"
