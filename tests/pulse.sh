# Sourced by the tests that must hear sound: a private PulseAudio server with one null sink, as a
# player's desktop has a real output, in a runtime folder of its own (XDG_RUNTIME_DIR is set to
# it for what the test starts next). The caller stops it (stop_private_pulse) in its exit trap.

# start_private_pulse SINK LOG: the server up and answering, its one sink named SINK, its
# complaints in LOG; says why and returns non-zero where it does not start.
start_private_pulse() {
    local sink=$1 log=$2
    PULSE_RUNTIME=$(mktemp -d)
    chmod 700 "$PULSE_RUNTIME"
    export XDG_RUNTIME_DIR=$PULSE_RUNTIME
    unset PULSE_SERVER
    if ! pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
        -L "module-null-sink sink_name=$sink" -L "module-native-protocol-unix" 2>"$log"; then
        echo "PulseAudio did not start: $(cat "$log")" >&2
        return 1
    fi
    local _
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "PulseAudio does not answer" >&2
    return 1
}

stop_private_pulse() {
    pulseaudio --kill 2>/dev/null || true
    [ -z "${PULSE_RUNTIME:-}" ] || rm -rf "$PULSE_RUNTIME"
}
