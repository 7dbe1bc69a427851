#!/usr/bin/env python3
"""Click to gunshot heard, through a real PulseAudio server.

Plays rounds of the real game with its sound going to a PulseAudio null sink, records the
sink's monitor in small chunks, and for each missed shot fired in the first second of a round
(before any gangster can fire: the earliest shot of theirs comes 1016 ms in) measures from the
game's own trace of the click (CLOCK_MONOTONIC, like time.monotonic here) to the arrival of the
first chunk of the monitor that is not silence. The figure includes the server's mixing and
the monitor's capture latency: it is when the sound has left the game and the sink plays it.

Also reads, while a round runs, the stream's buffer and sink latency as the server reports them
(pactl list sink-inputs).

Prints one "heard <ms>" line per shot and one "latency <buffer_usec> <sink_usec>" line.
Usage: gunshot_at_sink.py GAME MONITOR_SOURCE SAMPLES TRACE_FILE
"""
import os
import re
import subprocess
import sys
import threading
import time

RATE = 44100
CHUNK_FRAMES = 64  # 1.5 ms of mono 16-bit samples
LOUD = 2000  # a gunshot peaks far above this; silence is 0


def main():
    game, monitor, samples, trace = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    chunks = []  # (arrival, peak)
    lock = threading.Lock()
    rec = subprocess.Popen(
        ["parec", f"--device={monitor}", "--format=s16le", "--channels=1", f"--rate={RATE}",
         "--latency-msec=2", "--raw"],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)

    def listen():
        while True:
            data = rec.stdout.read(CHUNK_FRAMES * 2)
            if not data:
                return
            now = time.monotonic()
            peak = max(abs(int.from_bytes(data[i:i + 2], "little", signed=True))
                       for i in range(0, len(data) - 1, 2))
            with lock:
                chunks.append((now, peak))

    threading.Thread(target=listen, daemon=True).start()
    env = dict(os.environ, SDL_AUDIODRIVER="pulseaudio", VQ_TRACE=trace)
    proc = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        latency = None
        for _ in range(samples):
            title = wait_window(559)
            xdo("windowfocus", "--sync", title)
            xdo("key", "--clearmodifiers", "Return")
            window = wait_window(892)
            geometry = xdo("getwindowgeometry", "--shell", window)
            height = int(re.search(r"HEIGHT=(\d+)", geometry).group(1))
            bar = height - 527
            # Quiet first: the title music has stopped.
            wait_quiet(chunks, lock, 0.15)
            clicks_before = count_clicks(trace)
            xdo("mousemove", "--window", window, "300", str(400 + bar), "click", "1")
            click = wait_click(trace, clicks_before)
            heard = wait_loud(chunks, lock, click)
            if click is not None and heard is not None:
                print(f"heard {1000 * (heard - click):.2f}", flush=True)
            if latency is None:
                latency = stream_latency()
            xdo("key", "--clearmodifiers", "alt+m")
            time.sleep(0.3)
            xdo("key", "--clearmodifiers", "Return")
        if latency:
            print(f"latency {latency[0]} {latency[1]}", flush=True)
    finally:
        proc.kill()
        rec.kill()


def xdo(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def wait_window(width, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ids = xdo("search", "--onlyvisible", "--name", "^Vescarro's Quorvane$").split()
        if len(ids) == 1:
            geometry = xdo("getwindowgeometry", "--shell", ids[0])
            if f"WIDTH={width}\n" in geometry + "\n":
                return ids[0]
        time.sleep(0.02)
    raise SystemExit(f"gunshot_at_sink: no window {width} pixels wide")


def wait_quiet(chunks, lock, seconds, limit=3.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        now = time.monotonic()
        with lock:
            recent = [p for t, p in chunks if t > now - seconds]
        if recent and max(recent) < LOUD:
            return
        time.sleep(0.01)


def count_clicks(trace):
    try:
        with open(trace) as f:
            return sum(1 for line in f if line.startswith("click "))
    except FileNotFoundError:
        return 0


def wait_click(trace, before, seconds=2.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with open(trace) as f:
            marks = [int(line.split()[1]) for line in f if line.startswith("click ")]
        if len(marks) > before:
            return marks[before] / 1e9
        time.sleep(0.005)
    return None


def wait_loud(chunks, lock, since, seconds=1.0):
    if since is None:
        return None
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with lock:
            loud = [t for t, p in chunks if t >= since and p >= LOUD]
        if loud:
            return loud[0]
        time.sleep(0.005)
    return None


def stream_latency():
    out = subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True).stdout
    buffer = re.search(r"Buffer Latency: (\d+) usec", out)
    sink = re.search(r"Sink Latency: (\d+) usec", out)
    if buffer and sink:
        return int(buffer.group(1)), int(sink.group(1))
    return None


if __name__ == "__main__":
    main()
