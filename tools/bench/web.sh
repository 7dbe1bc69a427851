#!/usr/bin/env bash
# The browser edition's rows of the bench table: builds the site (scripts/web.sh), then measures
# it in Debian's headless Chromium from a local server: start-up to the title drawn, the bytes
# before the title and with all four tracks, the title music after the first key, CPU of the
# browser's processes on the title screen and in a round, and for hits on gangsters the time to
# the gunshot's start (from a resting output and from a running one) and to the first frame
# without the gangster; CPU beside the floors (the least a page can do for the same music, and
# for the same pictures and gunshots); hits heard at a PulseAudio sink; rounds of keyboard play by ear (tests/web/ear.sh, EAR_ROUNDS of them, 5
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

# The measures, with a private PulseAudio server and its null sink for the hits heard at a sink
# (web-measure.mjs's gunshotsHeard); without PulseAudio, the rest.
measure_with_sink() {
    local runtime status=0
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    if (export XDG_RUNTIME_DIR=$runtime; unset PULSE_SERVER
        pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
            -L "module-null-sink sink_name=bench_web_sink" -L "module-native-protocol-unix" \
            >"$out/pulseaudio.log" 2>&1); then
        (export XDG_RUNTIME_DIR=$runtime VQ_BENCH_SINK=bench_web_sink; unset PULSE_SERVER
         for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
         "$@") || status=$?
        (export XDG_RUNTIME_DIR=$runtime; pulseaudio --kill 2>/dev/null) || true
    else
        echo "bench: PulseAudio did not start ($out/pulseaudio.log): no hits heard at a sink" >&2
        "$@" || status=$?
    fi
    rm -rf "$runtime"
    return "$status"
}
measure_with_sink node "$driver/web-measure.mjs" --site "$out/site" ${desktop:+--desktop "$desktop"} --ear "$ear"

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
