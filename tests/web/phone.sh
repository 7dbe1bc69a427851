#!/usr/bin/env bash
# Plays the browser edition in Debian's headless Chromium on an emulated phone (by taps), a
# tablet, a small laptop and a large monitor, and on a phone held upright (see phone.mjs).
# Usage: phone.sh SITE_DIR SCREENSHOT_DIR WORK_DIR
set -euo pipefail
site=$1
shots=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work" "$shots"

"$here/install-driver.sh" "$work"

# Run from the work folder, where Node finds the driver.
cp "$here"/*.mjs "$here/../../scripts/serve-site.mjs" "$work/"
exec node "$work/phone.mjs" --site "$site" --shots "$shots"
