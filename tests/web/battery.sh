#!/usr/bin/env bash
# The page's sound outputs rest while they have nothing to play, in Debian's headless Chromium
# (see battery.mjs).
# Usage: battery.sh SITE_DIR WORK_DIR
set -euo pipefail
site=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

"$here/install-driver.sh" "$work"

# Run from the work folder, where Node finds the driver.
cp "$here/battery.mjs" "$here/site.mjs" "$here/steps.mjs" "$here/../../scripts/serve-site.mjs" "$work/"
exec node "$work/battery.mjs" --site "$site"
