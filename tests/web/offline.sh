#!/usr/bin/env bash
# The finished site as ./play --web serves it: the server's answers, and in Debian's headless
# Chromium the game played again with the server stopped, and a newer site taken (offline.mjs).
# Usage: offline.sh SITE_DIR WORK_DIR
set -euo pipefail
site=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

"$here/install-driver.sh" "$work"

# Run from the work folder, where Node finds the driver.
cp "$here/offline.mjs" "$here/site.mjs" "$here/steps.mjs" "$here/../../scripts/serve-site.mjs" "$work/"
exec node "$work/offline.mjs" --site "$site" --work "$work"
