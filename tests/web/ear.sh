#!/usr/bin/env bash
# A round of keyboard play won by ear in the browser (see ear.mjs): Debian's headless Chromium
# plays the page to a private PulseAudio server's null sink, and the listening player
# (tests/e2e/ear.py) hears its monitor and nothing else.
# Usage: ear.sh SITE_DIR WORK_DIR [--result FILE]
set -euo pipefail
site=$1
work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

/usr/bin/python3 -c 'import numpy' 2>/dev/null ||
    { echo "FAIL: the listening player needs Debian's python3-numpy" >&2; exit 1; }

# The player's sound output: a private PulseAudio server with a null sink, whose monitor is all
# the player hears.
# shellcheck source=../pulse.sh
source "$here/../pulse.sh"
trap stop_private_pulse EXIT
start_private_pulse ear_sink "$work/pulseaudio.log"

"$here/node-test.sh" "$work" ear.mjs --site "$site" --ear "$here/../e2e/ear.py" --monitor ear_sink.monitor --work "$work" "$@"
