#!/usr/bin/env bash
# Measures the game built in a bench folder, each figure beside its reference from the same run,
# and prints one table. ./bench builds the folder and runs this; run it yourself as
#   tools/bench/measure.sh build/bench
# Everything runs on a private X server (Xvfb) with SDL's disk audio driver writing to
# /dev/null, so that the sound path runs as on a sound card, without one; the figures that must
# come from where the sound really goes (the gunshot at the sink, the rounds played by ear) use a
# private PulseAudio server's null sink. A private D-Bus session bus stands for the one every
# player's desktop has: without one, each Qt program's accessibility bridge would first try to
# launch a bus of its own, a cost no player pays.
set -euo pipefail
build=$(cd "${1:?usage: measure.sh BUILD_FOLDER}" && pwd)
game="$build/vescarros-quorvane"
naive="$build/vq_naive"
minimal="$build/vq_minimal_window"
roundbench="$build/vq_round_benchmark"
street="$build/builtin/street.bmp"
for f in "$game" "$naive" "$minimal" "$roundbench" "$street"; do
    [ -e "$f" ] || { echo "bench: missing $f (build the bench folder first)" >&2; exit 1; }
done

# How much to measure.
STARTUP_RUNS=${STARTUP_RUNS:-15}     # start-ups of each program, after one warm-up each
SCENE_SECONDS=${SCENE_SECONDS:-20}   # wall time of each CPU scene
HWM_AFTER=${HWM_AFTER:-10}           # seconds into a round at which peak memory is read
CLICK_SECONDS=${CLICK_SECONDS:-40}   # wall time spent shooting gangsters, over one or more rounds (0: none)
SINK_SHOTS=${SINK_SHOTS:-12}         # missed shots timed at the PulseAudio sink (0: none)
EAR_ROUNDS=${EAR_ROUNDS:-5}          # rounds played by ear, some two minutes each
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

readonly CAPTION="^Vescarro's Quorvane\$"
readonly MINIMAL_CAPTION="^Minimal Qt Window\$"
readonly END_CAPTION='^You (Win|Lost)!$'
readonly TITLE_WIDTH=559 ROUND_WIDTH=892 ROUND_CLIENT_HEIGHT=527

work=$(mktemp -d /tmp/vq-bench.XXXXXX)
STARTED=()  # the programs this script started and has not ended yet, ended at exit
XVFB_PID="" XEV_PID="" PULSE_STARTED="" BUS_PID=""

cleanup() {
    local status=$? p
    if [ "$status" -ne 0 ] && [ -s "$work/programs.log" ]; then
        echo "bench: failed; the last lines the programs wrote:" >&2
        tail -n 20 "$work/programs.log" >&2
    fi
    for p in "${STARTED[@]}" "$XEV_PID" "$XVFB_PID" "$BUS_PID"; do
        if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi
    done
    if [ -n "$PULSE_STARTED" ]; then pulseaudio --kill 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say() { echo "bench: $*" >&2; }

# --- the X server and the programs under test -------------------------------------------------

start_xvfb() {
    local display
    for display in $(seq 150 250); do
        if [ ! -e "/tmp/.X${display}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display}" ]; then
            break
        fi
    done
    # -noreset: the server must not reset (and refuse connections) whenever its last client goes.
    Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":${display}"
    for _ in $(seq 1 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    say "Xvfb did not start on ${DISPLAY}"
    exit 1
}

# A session bus of the bench's own, for the game and the minimal window alike, as on a desktop.
start_session_bus() {
    local started
    started=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) ||
        { say "the session bus did not start"; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$started")
    BUS_PID=$(sed -n 2p <<<"$started")
    export DBUS_SESSION_BUS_ADDRESS
}

# The same surroundings for every program: the X server, sound into /dev/null, a private
# runtime folder, and no stray Qt settings from the caller.
# C.UTF-8 also gives the script's clock and awk a decimal point, whatever the caller's locale.
export LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset VQ_TRACE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# Starts a program in the background; sets PID.
launch() {
    "$@" >>"$work/programs.log" 2>&1 &
    PID=$!
    STARTED+=("$PID")
}

# Ends a program started by launch, and forgets it.
finish() {
    local p still=()
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    for p in "${STARTED[@]}"; do
        [ "$p" = "$1" ] || still+=("$p")
    done
    STARTED=("${still[@]}")
}

# Waits for exactly one visible game window of the given width; prints its id.
wait_game_window() {
    local width=$1 ids WIDTH
    for _ in $(seq 1 400); do
        ids=$(xdotool search --onlyvisible --name "$CAPTION" 2>/dev/null || true)
        if [ -n "$ids" ] && [ "$(printf '%s\n' "$ids" | grep -c .)" = 1 ]; then
            eval "$(xdotool getwindowgeometry --shell "$ids")"
            if [ "$WIDTH" = "$width" ]; then
                echo "$ids"
                return 0
            fi
        fi
        sleep 0.05
    done
    say "no game window $width pixels wide appeared"
    return 1
}

# From the title screen into a round: Return presses "Play the Game", which has the focus.
# With a password, it is typed into the password box first (Alt+M opens "&Menu" on "Password").
# Prints the round window's id.
enter_round() {
    local password=${1:-} title box
    title=$(wait_game_window "$TITLE_WIDTH")
    xdotool windowfocus --sync "$title"
    if [ -n "$password" ]; then
        xdotool key --clearmodifiers alt+m
        sleep 0.3
        xdotool key --clearmodifiers Return
        for _ in $(seq 1 100); do
            box=$(xdotool search --onlyvisible --name '^Password$' 2>/dev/null | head -n 1 || true)
            [ -n "$box" ] && break
            sleep 0.05
        done
        [ -n "$box" ] || { say "the password box did not open"; return 1; }
        xdotool windowfocus --sync "$box"
        xdotool type --delay 20 "$password"
        xdotool key --clearmodifiers Return
        for _ in $(seq 1 100); do
            [ -z "$(xdotool search --onlyvisible --name '^Password$' 2>/dev/null || true)" ] && break
            sleep 0.05
        done
        xdotool windowfocus --sync "$title"
    fi
    xdotool key --clearmodifiers Return
    wait_game_window "$ROUND_WIDTH"
}

end_message_shown() {
    [ -n "$(xdotool search --onlyvisible --name "$END_CAPTION" 2>/dev/null || true)" ]
}

# user+system CPU of a process (all its threads), in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }  # the name may hold spaces; the fields after it do not
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}

vm_hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

elapsed() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.6f", b - a}'; }

# --- statistics -------------------------------------------------------------------------------

# Nearest-rank percentile of the numbers on stdin, one a line.
percentile() {
    sort -g | awk -v q="$1" '{v[NR] = $1}
        END {if (NR == 0) {print "n/a"; exit} i = int(q * NR + 0.999999); if (i < 1) i = 1;
             print v[i]}'
}
median() { percentile 0.5; }
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {if (a == a + 0 && b == b + 0 && b > 0) printf "%.2fx", a / b
        else print "n/a"}'
}
# Whether a <= b (numbers); "n/a" never passes.
at_most() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a == a + 0 && a <= b)}'; }

# --- 1. start-up ------------------------------------------------------------------------------

# One xev watches the root window for the whole start-up phase: a window is mapped when its
# MapNotify arrives, read at once, with no polling in between.
start_watch() {
    mkfifo "$work/xev"
    xev -root -event substructure >"$work/xev" 2>/dev/null &
    XEV_PID=$!
    exec {XEV_FD}<"$work/xev"
    sleep 0.5
}
stop_watch() {
    exec {XEV_FD}<&-
    kill "$XEV_PID" 2>/dev/null || true
    wait "$XEV_PID" 2>/dev/null || true
    XEV_PID=""
}
drain_watch() {
    while IFS= read -r -t 0.3 -u "$XEV_FD" _; do :; done
}

# Milliseconds from just before starting the program to its window of the given name being
# mapped.
startup_ms() {
    local name=$1 t0 t1 line detail win title
    shift
    drain_watch
    t0=$EPOCHREALTIME
    launch "$@"
    while IFS= read -r -t 20 -u "$XEV_FD" line; do
        [[ $line == MapNotify* ]] || continue
        t1=$EPOCHREALTIME
        IFS= read -r -t 5 -u "$XEV_FD" detail || break
        [[ $detail == *"override NO"* ]] || continue
        win=$(sed -n 's/.*window \(0x[0-9a-f]*\),.*/\1/p' <<<"$detail")
        title=$(xprop -id "$win" -notype WM_NAME 2>/dev/null | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p')
        if [[ $title =~ $name ]]; then
            finish "$PID"
            elapsed "$t0" "$t1" | awk '{printf "%.1f\n", $1 * 1000}'
            return 0
        fi
    done
    finish "$PID"
    say "no window named $name was mapped"
}

measure_startup() {
    say "start-up: $STARTUP_RUNS runs of the game and of a minimal Qt window, alternating"
    start_watch
    startup_ms "$CAPTION" "$game" >/dev/null  # warm-up: libraries and fonts into the cache
    startup_ms "$MINIMAL_CAPTION" "$minimal" >/dev/null
    : >"$work/startup-game" && : >"$work/startup-minimal"
    for _ in $(seq 1 "$STARTUP_RUNS"); do
        startup_ms "$CAPTION" "$game" >>"$work/startup-game"
        startup_ms "$MINIMAL_CAPTION" "$minimal" >>"$work/startup-minimal"
    done
    stop_watch
    STARTUP_GAME=$(median <"$work/startup-game")
    STARTUP_MINIMAL=$(median <"$work/startup-minimal")
}

# --- 2. and 3. CPU and memory -----------------------------------------------------------------

# The share of one core, in per cent, that CPU ticks make over seconds of wall time.
CLOCK_TICKS=$(getconf CLK_TCK)
readonly CLOCK_TICKS
share() { awk -v c="$1" -v hz="$CLOCK_TICKS" -v t="$2" 'BEGIN {printf "%.2f", 100 * c / hz / t}'; }

# Runs a program on the title screen or in a round for SCENE_SECONDS of wall time. Sets
# SCENE_CPU (per cent of one core), SCENE_HWM (kB, read HWM_AFTER seconds in) and SCENE_END
# (seconds into the scene at which an end message showed, or empty) with SCENE_LIVE_CPU, the
# share of a core until then.
cpu_scene() {
    local exe=$1 scene=$2 t0 c0 t1 c1 t
    launch "$exe"
    if [ "$scene" = round ]; then
        # Invincible, so that the round is still on when the scene ends: nobody shoots back.
        enter_round SteelSkinOn >/dev/null
    else
        wait_game_window "$TITLE_WIDTH" >/dev/null
        sleep 1  # the start-up's own work is over
    fi
    SCENE_HWM="" SCENE_END="" SCENE_LIVE_CPU=""
    t0=$EPOCHREALTIME
    c0=$(cpu_ticks "$PID")
    while :; do
        sleep 0.5
        t=$(elapsed "$t0" "$EPOCHREALTIME")
        if [ -z "$SCENE_HWM" ] && at_most "$HWM_AFTER" "$t"; then
            SCENE_HWM=$(vm_hwm_kb "$PID")
        fi
        if [ "$scene" = round ] && [ -z "$SCENE_END" ] && end_message_shown; then
            SCENE_END=$t
            SCENE_LIVE_CPU=$(share $(($(cpu_ticks "$PID") - c0)) "$t")
        fi
        at_most "$SCENE_SECONDS" "$t" && break
    done
    c1=$(cpu_ticks "$PID")
    t1=$EPOCHREALTIME
    finish "$PID"
    SCENE_CPU=$(share $((c1 - c0)) "$(elapsed "$t0" "$t1")")
}

measure_cpu() {
    say "CPU: ${SCENE_SECONDS} s on the title screen and in a round, the game and the naive build"
    cpu_scene "$game" title
    CPU_TITLE_GAME=$SCENE_CPU
    cpu_scene "$naive" title
    CPU_TITLE_NAIVE=$SCENE_CPU
    cpu_scene "$game" round
    CPU_ROUND_GAME=$SCENE_CPU HWM_GAME=$SCENE_HWM END_GAME=$SCENE_END LIVE_GAME=$SCENE_LIVE_CPU
    cpu_scene "$naive" round
    CPU_ROUND_NAIVE=$SCENE_CPU END_NAIVE=$SCENE_END LIVE_NAIVE=$SCENE_LIVE_CPU
}

measure_minimal_memory() {
    say "memory: the minimal Qt window's peak"
    launch "$minimal"
    for _ in $(seq 1 200); do
        [ -n "$(xdotool search --onlyvisible --name "$MINIMAL_CAPTION" 2>/dev/null || true)" ] &&
            break
        sleep 0.05
    done
    sleep 2
    HWM_MINIMAL=$(vm_hwm_kb "$PID")
    finish "$PID"
}

# --- 4. the gunshot through a real PulseAudio server ------------------------------------------

# A private PulseAudio server with a null sink, for the figures that must come from where sound
# really goes. Its monitor source carries what the sink plays.
start_pulseaudio() {
    unset PULSE_SERVER
    pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
        -L "module-null-sink sink_name=bench_sink" -L "module-native-protocol-unix" \
        >>"$work/programs.log" 2>&1 || { say "PulseAudio did not start"; return 1; }
    PULSE_STARTED=1
    for _ in $(seq 1 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    say "PulseAudio does not answer"
    return 1
}

# Missed shots fired in the first second of fresh rounds, each timed from the game's trace of
# the click to the first sound of the gunshot at the sink's monitor; and the stream's latency as
# the server reports it.
measure_gunshot_at_sink() {
    say "gunshot: ${SINK_SHOTS} shots heard at a PulseAudio null sink's monitor"
    SINK_P50=n/a SINK_P90=n/a SINK_SHOTS_HEARD=0 STREAM_BUFFER_US=n/a STREAM_SINK_US=n/a
    [ "$SINK_SHOTS" -gt 0 ] || return 0
    start_pulseaudio || return 0
    SDL_AUDIODRIVER=pulseaudio timeout 120 "$here/gunshot_at_sink.py" "$game" bench_sink.monitor \
        "$SINK_SHOTS" "$work/sink-trace" >"$work/sink.txt" 2>>"$work/programs.log" || true
    pulseaudio --kill 2>/dev/null || true
    PULSE_STARTED=""
    SINK_SHOTS_HEARD=$(grep -c '^heard' "$work/sink.txt" || true)
    SINK_P50=$(awk '$1 == "heard" {print $2}' "$work/sink.txt" | percentile 0.5)
    SINK_P90=$(awk '$1 == "heard" {print $2}' "$work/sink.txt" | percentile 0.9)
    read -r STREAM_BUFFER_US STREAM_SINK_US < <(awk '$1 == "latency" {print $2, $3}' \
        "$work/sink.txt") || true
    STREAM_BUFFER_US=${STREAM_BUFFER_US:-n/a} STREAM_SINK_US=${STREAM_SINK_US:-n/a}
}

# --- 4. and 5. a round shot by pixels, traced -------------------------------------------------

# Where to look for each gangster (front, top left, top right, bottom left, bottom right):
# points on the figure, in client pixels.
readonly POINTS=("204,380" "496,380" "599,150" "359,330" "764,380")

pixels_format() {
    local format="" p
    for p in "$@"; do
        format+="%[fx:int(255*p{${p}}.r)],%[fx:int(255*p{${p}}.g)],%[fx:int(255*p{${p}}.b)]\n"
    done
    echo "$format"
}

colours_differ() {
    local IFS=,
    # shellcheck disable=SC2206
    local a=($1) b=($2)
    [ $(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2)) -gt 900 ]
}

# Plays one traced round until it ends or the deadline (an EPOCHREALTIME) passes, shooting
# every gangster in sight. Appends the click count to $work/clicks.
shoot_round() {
    local trace=$1 deadline=$2 window bar shifted=() seen street_colours clicks=0 i p
    VQ_TRACE=$trace launch "$game"
    window=$(enter_round)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    bar=$((HEIGHT - ROUND_CLIENT_HEIGHT))
    for p in "${POINTS[@]}"; do shifted+=("${p%,*},$((${p#*,} + bar))"); done
    mapfile -t street_colours < <(convert "$street" -format "$(pixels_format "${POINTS[@]}")" \
        info: 2>/dev/null)
    local format
    format=$(pixels_format "${shifted[@]}")
    while at_most "$EPOCHREALTIME" "$deadline"; do
        end_message_shown && break
        mapfile -t seen < <(import -window "$window" -format "$format" info: 2>/dev/null) || true
        [ "${#seen[@]}" = "${#POINTS[@]}" ] || continue
        for i in "${!POINTS[@]}"; do
            if colours_differ "${seen[$i]}" "${street_colours[$i]}"; then
                xdotool mousemove --window "$window" "${shifted[$i]%,*}" "${shifted[$i]#*,}" \
                    click 1
                clicks=$((clicks + 1))
            fi
        done
    done
    finish "$PID"
    echo "$clicks" >>"$work/clicks"
}

# From one trace: "gunshot <ms>" for each click paired with the first gunshot after it, and
# "paint <ms>" for each click paired with the first paint after it.
pair_trace() {
    awk '$1 == "click" {at = $2; wantShot = 1; wantPaint = 1; next}
         $1 == "gunshot" && wantShot {printf "gunshot %.4f\n", ($2 - at) / 1e6; wantShot = 0}
         $1 == "paint" && wantPaint {printf "paint %.4f\n", ($2 - at) / 1e6; wantPaint = 0}' "$1"
}

measure_clicks() {
    say "latency: shooting gangsters for ${CLICK_SECONDS} s with the game's trace on"
    local deadline n=0
    deadline=$(awk -v t="$EPOCHREALTIME" -v s="$CLICK_SECONDS" 'BEGIN {printf "%.6f", t + s}')
    : >"$work/clicks" && : >"$work/pairs"
    while at_most "$EPOCHREALTIME" "$deadline"; do
        n=$((n + 1))
        shoot_round "$work/trace-$n" "$deadline"
        pair_trace "$work/trace-$n" >>"$work/pairs"
    done
    ROUNDS_SHOT=$n
    CLICKS=$(awk '{s += $1} END {print s + 0}' "$work/clicks")
    GUNSHOTS=$(grep -c '^gunshot' "$work/pairs" || true)
    PAINTS=$(grep -c '^paint' "$work/pairs" || true)
    SHOT_P50=$(awk '$1 == "gunshot" {print $2}' "$work/pairs" | percentile 0.5)
    SHOT_P90=$(awk '$1 == "gunshot" {print $2}' "$work/pairs" | percentile 0.9)
    PAINT_P50=$(awk '$1 == "paint" {print $2}' "$work/pairs" | percentile 0.5)
    PAINT_P90=$(awk '$1 == "paint" {print $2}' "$work/pairs" | percentile 0.9)
}

# --- 6. a round in virtual time ---------------------------------------------------------------

measure_round_benchmark() {
    say "a full round in virtual time (Google Benchmark, median of 5)"
    "$roundbench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv >"$work/roundbench.csv" 2>"$work/roundbench.err" || true
    ROUND_MS=$(bench_ms BM_FullRound)
    ROUND_CACHED_MS=$(bench_ms BM_FullRoundCachedLookup)
    ROUND_HITS=$(awk -F, '$1 == "\"BM_FullRound_median\"" {printf "%d", $NF}' \
        "$work/roundbench.csv")
}

# The median time of one benchmark, in milliseconds. The CSV's columns:
# name,iterations,real_time,cpu_time,time_unit,...,hits
bench_ms() {
    local t
    t=$(awk -F, -v name="\"$1_median\"" '$1 == name {
            t = $3; u = $5; gsub(/"/, "", u);
            if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
            printf "%.3f", t}' "$work/roundbench.csv")
    echo "${t:-n/a}"
}

# --- 7. rounds played by ear -----------------------------------------------------------------

# Rounds of keyboard play by the listening player of the e2e test (tests/e2e/ear.sh): it hears
# only a private PulseAudio sink's monitor, each round in a fresh game on its own X server, as the
# test plays one. A round counts as won by ear when it is won with no more missed shots than hits.
# From the game's trace, each appearance's cue (the "cue" mark, as the game starts it) to the
# cue's first sound at the sink, as the player read its onset from the waveform.
measure_ear() {
    say "by ear: $EAR_ROUNDS rounds of keyboard play by the listening player, some two minutes each"
    local round dir line
    EAR_WON=0 EAR_PRESSES=0 EAR_MISSED=0
    : >"$work/cue-delays"
    for round in $(seq 1 "$EAR_ROUNDS"); do
        dir="$work/ear-$round"
        "$root/tests/e2e/ear.sh" "$game" "$dir" >"$dir.log" 2>&1 || true
        line=$(grep '^ear round:' "$dir.log" || true)
        if [ -n "$line" ]; then
            say "  round $round: ${line#ear round: }"
        else
            say "  round $round: no verdict; the last lines of $dir.log:"
            tail -n 5 "$dir.log" >&2
        fi
        if [[ $line =~ ^ear\ round:\ (won|lost),\ score\ ([0-9]+),\ ([0-9]+)\ keys\ pressed,\ (-?[0-9]+)\ missed ]]; then
            EAR_PRESSES=$((EAR_PRESSES + BASH_REMATCH[3]))
            EAR_MISSED=$((EAR_MISSED + BASH_REMATCH[4]))
            if [ "${BASH_REMATCH[1]}" = won ] && [ "${BASH_REMATCH[4]}" -le "${BASH_REMATCH[2]}" ]; then
                EAR_WON=$((EAR_WON + 1))
            fi
        fi
        if [ -s "$dir/ear-trace.txt" ] && [ -s "$dir/ear-events.txt" ]; then
            /usr/bin/python3 "$root/tests/e2e/ear.py" latency "$dir/ear-trace.txt" \
                "$dir/ear-events.txt" | awk '$1 == "latency" {print $2}' >>"$work/cue-delays" || true
        fi
    done
    CUES_TIMED=$(grep -c . "$work/cue-delays" || true)
    CUE_P50=$(percentile 0.5 <"$work/cue-delays")
    CUE_P90=$(percentile 0.9 <"$work/cue-delays")
}

# --- the table --------------------------------------------------------------------------------

row() { printf '%-44s %-18s %-28s %-7s %-9s %s\n' "$@"; }
verdict() { if "$@"; then echo ok; else echo MISSED; fi; }
# A number in a printf format, or "n/a".
num() { awk -v v="$1" -v f="$2" 'BEGIN {if (v == v + 0) printf f, v; else print "n/a"}'; }
ms() { num "$1" "%.1f ms"; }
ms2() { num "$1" "%.2f ms"; }
mb() { awk -v v="$1" 'BEGIN {if (v == v + 0) printf "%.1f MiB", v / 1024; else print "n/a"}'; }
less_than() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a == a + 0 && a < b)}'; }
usec_ms() { awk -v v="$1" 'BEGIN {if (v == v + 0) printf "%.1f ms", v / 1000; else print "n/a"}'; }

# Says when a round scene met its end message, which it should not: the round is played with
# the invincibility password so that the figure is of a live round.
end_note() {
    local who=$1 at=$2 live=$3
    [ -n "$at" ] || return 0
    printf '  WARNING: the %s round ended after %.0f s (%s %% of a core until then): the figure\n' \
        "$who" "$at" "$live"
    printf '  above is not of a live round.\n'
}

# The verdict on the round's CPU: only a round that was live all along counts.
round_verdict() {
    if [ -n "${END_GAME:-}" ]; then echo "NOT LIVE"; else verdict less_than "$CPU_ROUND_GAME" 3; fi
}

print_table() {
    local r_start r_title r_round r_mem
    r_start=$(ratio "$STARTUP_GAME" "$STARTUP_MINIMAL")
    r_title=$(ratio "$CPU_TITLE_GAME" "$CPU_TITLE_NAIVE")
    r_round=$(ratio "$CPU_ROUND_GAME" "$CPU_ROUND_NAIVE")
    r_mem=$(ratio "$HWM_GAME" "$HWM_MINIMAL")

    echo
    row "measure" "game" "reference" "ratio" "target" "verdict"
    row "start-up to title window, median" "$(ms "$STARTUP_GAME")" \
        "$(ms "$STARTUP_MINIMAL") minimal Qt window" "$r_start" "<= 1.3x" \
        "$(verdict at_most "${r_start%x}" 1.3)"
    row "CPU on the title screen, ${SCENE_SECONDS} s" "$(num "$CPU_TITLE_GAME" "%.2f %% core")" \
        "$(num "$CPU_TITLE_NAIVE" "%.2f %% naive 1 ms timer")" "$r_title" "< 1 %" \
        "$(verdict less_than "$CPU_TITLE_GAME" 1)"
    row "CPU in a round, ${SCENE_SECONDS} s" "$(num "$CPU_ROUND_GAME" "%.2f %% core")" \
        "$(num "$CPU_ROUND_NAIVE" "%.2f %% naive 1 ms timer")" "$r_round" "< 3 %" \
        "$(round_verdict)"
    row "peak memory in a round (VmHWM)" "$(mb "$HWM_GAME")" \
        "$(mb "$HWM_MINIMAL") minimal Qt window" \
        "$r_mem" "<= 1.4x" "$(verdict at_most "${r_mem%x}" 1.4)"
    row "gunshot: heard at the sink p50" "$(ms2 "$SINK_P50")" "${SINK_SHOTS_HEARD} shots" "" "" ""
    row "gunshot: heard at the sink p90" "$(ms2 "$SINK_P90")" \
        "stream $(usec_ms "$STREAM_BUFFER_US") buffer + $(usec_ms "$STREAM_SINK_US") sink" "" \
        "< 40 ms" "$(verdict less_than "$SINK_P90" 40)"
    row "gunshot: click handler to play call p50" "$(ms2 "$SHOT_P50")" "${GUNSHOTS} clicks paired" \
        "" "" ""
    row "gunshot: click handler to play call p90" "$(ms2 "$SHOT_P90")" "" "" "" ""
    row "input: click at a gangster to paint done p50" "$(ms2 "$PAINT_P50")" "${PAINTS} clicks paired" "" "" ""
    row "input: click at a gangster to paint done p90" "$(ms2 "$PAINT_P90")" "" "" "< 4 ms" \
        "$(verdict less_than "$PAINT_P90" 4)"
    row "rounds won by ear" "$EAR_WON of $EAR_ROUNDS" \
        "$EAR_MISSED of $EAR_PRESSES shots missed" "" "$EAR_ROUNDS of $EAR_ROUNDS" \
        "$(verdict test "$EAR_WON" -eq "$EAR_ROUNDS")"
    row "appearance to cue at the output p50" "$(ms2 "$CUE_P50")" "${CUES_TIMED} appearances" "" "" ""
    row "appearance to cue at the output p90" "$(ms2 "$CUE_P90")" "" "" "< 30 ms" \
        "$(verdict less_than "$CUE_P90" 30)"
    row "full round in virtual time" "$(ms2 "$ROUND_CACHED_MS")" \
        "$(ms2 "$ROUND_MS") boxes looked up by name" "" "< 2 ms" \
        "$(verdict less_than "$ROUND_CACHED_MS" 2)"
    echo
    echo "Start-up: median of $STARTUP_RUNS runs each, alternating, from just before the program"
    echo "  starts to the MapNotify of its window."
    echo "CPU: user+system of all threads (/proc/PID/stat) over ${SCENE_SECONDS} s of wall time;"
    echo "  the naive build repaints every visible screen every millisecond. Rounds are played"
    echo "  with the invincibility password, so the gangsters fire throughout and nobody ends it."
    end_note game "${END_GAME:-}" "${LIVE_GAME:-}"
    end_note "naive build" "${END_NAIVE:-}" "${LIVE_NAIVE:-}"
    echo "Memory: VmHWM of the game ${HWM_AFTER} s into a round; of the minimal window 2 s after it"
    echo "  showed."
    echo "Gunshot heard: missed shots in the first second of fresh rounds (no gangster fires before"
    echo "  1016 ms), from the game's trace of the click to the first non-silent chunk (1.5 ms) of a"
    echo "  private PulseAudio null sink's monitor; the stream's buffer and sink latency as pactl"
    echo "  reports them. Click handler to play call: from the game's mouse handler to the call that"
    echo "  starts the sound (VQ_TRACE) over ${CLICKS} clicks at gangsters in ${ROUNDS_SHOT} round(s);"
    echo "  click to paint done likewise, to the end of the first paint after the click (the window's"
    echo "  picture drawn, before the display server shows it)."
    echo "By ear: rounds of keyboard play (--keyboard), each in a fresh game, by the listening player of"
    echo "  tests/e2e/ear.sh, who hears only a private PulseAudio null sink's monitor, learns the places'"
    echo "  cues on the title and presses a place's key 0.5 s after its cue begins; won: \"You Win!\" with"
    echo "  no more shots missed (keys pressed less the score) than hit. Appearance to cue: from the"
    echo "  game's trace of starting a gangster's cue to the cue's onset in the sink's stream, read from"
    echo "  the waveform and timed by the earliest arrivals of the monitor's chunks."
    echo "Round: Google Benchmark, median of 5 repetitions of a seeded round with ${ROUND_HITS:-?}"
    echo "  hits, the player finding the boxes once per form; the reference looks every box up by"
    echo "  name every 5 ms, which costs the test harness, not the game."
    echo "Load average when the bench started: $LOAD_AT_START ($(nproc) cores)."
}

# The figures the browser edition's table sets beside its own, when asked for (FIGURES=file).
write_figures() {
    [ -n "${FIGURES:-}" ] || return 0
    {
        echo "startup_ms=$STARTUP_GAME"
        echo "cpu_title=$CPU_TITLE_GAME"
        echo "cpu_round=$CPU_ROUND_GAME"
        echo "shot_p50=$SHOT_P50"
        echo "shot_p90=$SHOT_P90"
        echo "sink_p90=$SINK_P90"
        echo "paint_p50=$PAINT_P50"
        echo "paint_p90=$PAINT_P90"
        echo "ear_rounds=$EAR_ROUNDS"
        echo "ear_won=$EAR_WON"
        echo "cue_p50=$CUE_P50"
        echo "cue_p90=$CUE_P90"
    } >"$FIGURES"
}

LOAD_AT_START=$(cut -d' ' -f1-3 /proc/loadavg)
measure_round_benchmark
start_xvfb
start_session_bus
measure_startup
measure_minimal_memory
measure_cpu
measure_gunshot_at_sink
measure_clicks
measure_ear
print_table
write_figures
