#!/usr/bin/env bash
# The browser edition's rows of the bench table: builds the site (scripts/web.sh), then measures
# it in Debian's headless Chromium from a local server: start-up to the title drawn, the bytes
# before the title and with all four tracks, the title music after the first key, CPU of the
# browser's processes on the title screen and in a round, and for hits on gangsters the time to
# the gunshot's start (from a resting output and from a running one) and to the first frame
# without the gangster; rounds of keyboard play by ear (tests/web/ear.sh, EAR_ROUNDS of them, 5
# by default, some two minutes each) and, in them, each gangster's appearance to his place's
# sound at the output; then Lighthouse's mobile scores (web-lighthouse.mjs).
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
cp tools/bench/web-measure.mjs tests/web/site.mjs scripts/serve-site.mjs "$driver/"

# Rounds played by ear, each by the listening player through a private PulseAudio sink, as the
# test plays one: each round's verdict and the page's timings of the places' sounds, for the
# table. A round that fails is a round not won, and the bench goes on.
ear="$out/ear"
rm -rf "$ear"
mkdir -p "$ear"
for round in $(seq "${EAR_ROUNDS:-5}"); do
    echo "bench: a round by ear, $round of ${EAR_ROUNDS:-5}" >&2
    tests/web/ear.sh "$out/site" "$out/ear-work" --result "$ear/round-$round.json" \
        >"$ear/round-$round.log" 2>&1 || true
    cp "$out/ear-work/ear.log" "$ear/round-$round-ear.log" 2>/dev/null || true
done

node "$driver/web-measure.mjs" --site "$out/site" ${desktop:+--desktop "$desktop"} --ear "$ear"

# Lighthouse, pinned by its lockfile, installed once beside the site.
lighthouse="$out/lighthouse"
if ! cmp -s tools/bench/lighthouse/package-lock.json "$lighthouse/package-lock.json" ||
    [ ! -d "$lighthouse/node_modules/lighthouse" ]; then
    mkdir -p "$lighthouse"
    cp tools/bench/lighthouse/package.json tools/bench/lighthouse/package-lock.json "$lighthouse/"
    (cd "$lighthouse" && npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
fi
cp tools/bench/web-lighthouse.mjs scripts/serve-site.mjs "$lighthouse/"
node "$lighthouse/web-lighthouse.mjs" --site "$out/site"
