#!/usr/bin/env bash
# The page's sound outputs rest while they have nothing to play, in Debian's headless Chromium
# (see battery.mjs).
# Usage: battery.sh SITE_DIR WORK_DIR
set -euo pipefail
site=$1
work=$2
exec "$(dirname "$0")/node-test.sh" "$work" battery.mjs --site "$site"
