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
"$here/install-driver.sh" "$work"

# The player's sound output: a private PulseAudio server with a null sink, whose monitor is all
# the player hears.
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset PULSE_SERVER
pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
    -L "module-null-sink sink_name=ear_sink" -L "module-native-protocol-unix" \
    2>"$work/pulseaudio.log" || { echo "PulseAudio did not start: $(cat "$work/pulseaudio.log")"; exit 1; }
trap 'pulseaudio --kill 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
done

# Run from the work folder, where Node finds the driver.
cp "$here/ear.mjs" "$here/site.mjs" "$here/steps.mjs" "$here/../../scripts/serve-site.mjs" "$work/"
node "$work/ear.mjs" --site "$site" --ear "$here/../e2e/ear.py" --monitor ear_sink.monitor --work "$work" "$@"
