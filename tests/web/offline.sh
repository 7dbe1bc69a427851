#!/usr/bin/env bash
# The finished site as ./play --web serves it: the server's answers, and in Debian's headless
# Chromium the game played again with the server stopped, and a newer site taken (offline.mjs).
# Usage: offline.sh SITE_DIR WORK_DIR
set -euo pipefail
site=$1
work=$2
exec "$(dirname "$0")/node-test.sh" "$work" offline.mjs --site "$site" --work "$work"
