#!/usr/bin/env bash
# The steps every browser test opens with: the pinned drivers installed in WORK (once), the
# tests' modules copied there beside the site's server (Node finds the drivers from where a
# module lies), then SCRIPT run there with the arguments that follow.
# Usage: node-test.sh WORK SCRIPT.mjs [ARG...]
set -euo pipefail
work=$1
script=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
"$here/install-driver.sh" "$work"
cp "$here"/*.mjs "$here/../../scripts/serve-site.mjs" "$work/"
exec node "$work/$script" "$@"
