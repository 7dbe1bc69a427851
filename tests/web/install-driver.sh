#!/usr/bin/env bash
# Installs the pinned browser drivers and checkers (playwright-core for Chromium, puppeteer-core
# for Firefox over WebDriver BiDi, axe-core, pixelmatch and pngjs, from their lockfile) into FOLDER: once, and again
# when the lockfile changes (npm's own cache serves a reinstall without the network).
# Usage: install-driver.sh FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
mkdir -p "$folder"
installed=true
for package in playwright-core puppeteer-core axe-core pixelmatch pngjs; do
    [ -d "$folder/node_modules/$package" ] || installed=false
done
if ! cmp -s "$here/package-lock.json" "$folder/package-lock.json" || [ "$installed" = false ]; then
    cp "$here/package.json" "$here/package-lock.json" "$folder/"
    (cd "$folder" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
fi
