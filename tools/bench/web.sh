#!/usr/bin/env bash
# The browser edition's rows of the bench table: builds the site (scripts/web.sh), then measures
# it in Debian's headless Chromium from a local server: start-up to the title drawn, the bytes
# before the title and with all four tracks, the title music after the first key, CPU of the
# browser's processes on the title screen and in a round, and from the page's own trace the
# time from a click to the gunshot's start and to the next frame.
#
# Usage: tools/bench/web.sh [--native DIR] [--out DIR] [--desktop FIGURES]
#   (defaults: build/bench, build/bench-web; FIGURES from tools/bench/measure.sh, for a desktop
#   column beside the browser's)
set -euo pipefail
cd "$(dirname "$0")/../.."
native=build/bench
out=build/bench-web
desktop=""
while [ $# -gt 0 ]; do
    case "$1" in
        --native) native=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --desktop) desktop=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
        *) echo "usage: $0 [--native DIR] [--out DIR] [--desktop FIGURES]" >&2; exit 2 ;;
    esac
done

scripts/web.sh --native "$native" --out "$out" >"$out.log" 2>&1 || { cat "$out.log" >&2; exit 1; }

# The pinned browser driver of the tests, installed beside the site.
driver="$out/bench-driver"
tests/web/install-driver.sh "$driver"
cp tools/bench/web-measure.mjs tests/web/site.mjs "$driver/"
exec node "$driver/web-measure.mjs" --site "$out/site" ${desktop:+--desktop "$desktop"}
