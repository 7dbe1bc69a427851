#!/usr/bin/env bash
# Installs the pinned browser driver and checker (playwright-core, axe-core, from their lockfile)
# into FOLDER: once, and again when the lockfile changes (npm's own cache serves a reinstall
# without the network).
# Usage: install-driver.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
mkdir -p "$folder"
if ! cmp -s "$here/package-lock.json" "$folder/package-lock.json" ||
    [ ! -d "$folder/node_modules/playwright-core" ] || [ ! -d "$folder/node_modules/axe-core" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$folder/"
    (cd "$folder" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
fi
