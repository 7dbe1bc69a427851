#!/usr/bin/python3
"""A player who has nothing but ears: plays a round of keyboard play from the sound alone.

It hears what a PulseAudio sink plays, read live from its monitor (raw s16le stereo, 44.1 kHz),
and nothing else of the game. On the title screen it presses 1 to 5, three times over at
uneven gaps (and a place it has not caught twice more), and learns each place's cue from the
sound that began after each press, over the title music. Then it presses Enter ("Play the
Game" has the focus) and, for the round's length and a margin, listens: whenever a cue begins
(a full one as a gangster appears, or a soft reminder while he stays), it presses that place's
key 0.5 s after the cue began in the stream, as a player reacting to it would, however late it
made out the cue. It never presses a key without a cue, and a place's cue heard again while its
key is still to come is the same gangster: one press.

How it hears: every 5.8 ms, the spectrum of the last 23 ms of each channel and of their
difference (the side); what rose above the loudest of the frames just before (a sound
beginning); of that, only what stands above its neighbourhood in frequency (tones, not the
broadband noise of a gunshot). A place's signature is that, taken at the cue's onset on the
title: a cue heard off the centre is learned from the side, which holds none of the title music
(heard alike in both channels), and one in the middle as the median of its hearings (the music
differs each time, the cue does not). In the round, each frame's rise is split among the five
signatures; a place's cue begins where its share is strong and, with the others' shares taken
away, what is left has its shape. When it began is read from the waveform at the cue's pitch.

The press goes to a callback: on the desktop a running `xdotool -`; with --press stdout each
press is a line "press KEY" (KEY is 1 to 5, or Return) for another driver, such as a browser
script, to perform at once.

Usage:
  ear.py play --monitor SOURCE --log FILE [--events FILE] [--press xdotool|stdout]
              [--seconds 96] [--mono] [--save-audio PREFIX]
  ear.py replay PREFIX --events FILE [--log FILE] [--mono]
  ear.py latency TRACE EVENTS
play: plays; the log says what it learned, each cue heard and each key pressed, the events file
the same as data ("key|press|cue|end <time.monotonic()> ..."); --mono hears both channels as
one (where the places are heard is then no help); --save-audio keeps what it heard
(PREFIX.raw, PREFIX.clock) for a replay.
replay: the same hearing over a saved stream and the events of its play, without pressing.
latency: from each "cue" mark of the game's trace (VQ_TRACE) in the round to the cue heard.
"""
import argparse
import collections
import heapq
import math
import multiprocessing
import os
import random
import subprocess
import sys
import threading
import time

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view

RATE = 44100
HOP = 256  # frames every 5.8 ms
WIN = 1024  # each over the last 23 ms
LOW_HZ, HIGH_HZ = 150, 6000
BIN_LO = LOW_HZ * WIN // RATE
BIN_HI = HIGH_HZ * WIN // RATE + 1
BINS = BIN_HI - BIN_LO
# A frame's background: the frames 4 to 7 hops back, which share no sample with it.
BACK_FIRST, BACK_LAST = 4, 7
WHITEN_BINS = 9  # the neighbourhood in frequency a tone must stand above (390 Hz)
RING = 16384  # frames kept (97 s)

REACTION = 0.5  # s from a cue's beginning in the stream to its key: the player's reaction
PLACES = 5
# Learning on the title.
LEARN_REPEATS = 3  # hearings of each place, and two more of a place not yet caught
# Seconds between presses: each cue (at most 250 ms) is over before the next, and the gaps vary,
# as a person's do, so that the music's beat falls differently after each press.
LEARN_GAPS = (0.9, 1.5)
LEARN_ALIKE = 0.6  # the share of a place's hearings (two at least) that must agree
LEARN_SPREAD = 0.018  # how far from its usual delay after a key a cue may begin
SIDE_LEAST = 0.1  # a cue whose side rises this much beside its channels is off the centre
LEARN_WITHIN = 0.45  # a cue begins within this long after its key
LEARN_AGREE = 0.75  # least likeness of a hearing to the median of its place's hearings
# Hearing in the round.
QUIET_MS, QUIET_LEVEL = 20, 0.003  # the title music is over
MIN_SHARE = 0.15  # a soft reminder is half a full cue (6 dB down)
MIN_MATCH = 0.7  # likeness of what is left to the place's signature
FULL_SHARE = 0.55  # above this, a full cue; below, a reminder
EVENT_HOPS = 4  # a cue's onset is judged over this many frames from its first...
EVENT_HEARD = 2  # ...of which it must fill this many: a tone, not a flicker of noise
# A gunshot: a median rise over all tones this great (a cue's knock reaches 2.3), which then
# rings for 300 ms; two begin at least 23 ms apart; one from a side is this much fainter on the
# far side.
GUNSHOT_SPREAD = 3.0
GUNSHOT_FRAMES = 52
GUNSHOT_APART = 4
GUNSHOT_SIDE = 0.25
LATENCY_MOST = 0.5  # s from the game starting a cue to the cue at the sink, at most


def log_line(out, text):
    out.write(text + "\n")
    out.flush()


# --- what the sink plays ---------------------------------------------------------------------

class Monitor:
    """The sink's monitor, read live with parec. Sample n was played at time_of(n): the clock
    of the stream is tied to time.monotonic() by the earliest arrival of its chunks (a chunk
    never arrives before it was played; one that waited on a busy machine says nothing)."""

    # The seconds of arrivals over which the earliest is taken: long enough to hold a prompt
    # one, short enough that the two clocks drift apart by less than a millisecond over it.
    OFFSET_WINDOW = 3.0

    def __init__(self, source):
        self.proc = subprocess.Popen(
            ["parec", f"--device={source}", "--format=s16le", "--channels=2", f"--rate={RATE}",
             "--latency-msec=5", "--raw"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.data = bytearray()
        self.cond = threading.Condition()
        self.arrivals = collections.deque()  # (arrival, offset)
        self.clock = []  # every (arrival, offset), for a replay
        self.started = time.monotonic()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        fd = self.proc.stdout
        while True:
            chunk = fd.read(8192)
            now = time.monotonic()
            if not chunk:
                break
            with self.cond:
                self.data += chunk
                frames = len(self.data) // 4
                self.arrivals.append((now, now - frames / RATE))
                self.clock.append(self.arrivals[-1])
                while self.arrivals and self.arrivals[0][0] < now - self.OFFSET_WINDOW:
                    self.arrivals.popleft()
                self.cond.notify_all()

    def frames(self):
        with self.cond:
            return len(self.data) // 4

    def wait(self, timeout):
        with self.cond:
            self.cond.wait(timeout)

    def samples(self, a, b):
        """Samples a to b (b excluded) as floats, shape (b - a, 2); zeros before the start."""
        pad = max(0, -a)
        with self.cond:
            raw = bytes(self.data[max(a, 0) * 4:b * 4])
        x = np.frombuffer(raw, dtype="<i2").astype(np.float32).reshape(-1, 2) / 32768.0
        if pad:
            x = np.vstack([np.zeros((pad, 2), np.float32), x])
        return x

    def time_of(self, n):
        with self.cond:
            offset = min(o for _, o in self.arrivals) if self.arrivals else self.started
        return offset + n / RATE

    def sample_at(self, t):
        return int(round((t - self.time_of(0)) * RATE))

    def close(self):
        self.proc.kill()
        self.proc.wait()


class Recording:
    """A monitor read back from --save-audio files, for replays: the same questions answered
    from the saved samples and the arrivals of their chunks."""

    def __init__(self, prefix):
        raw = np.fromfile(prefix + ".raw", dtype="<i2")
        self.x = raw[:len(raw) // 2 * 2].astype(np.float32).reshape(-1, 2) / 32768.0
        clock = np.loadtxt(prefix + ".clock", ndmin=2)
        self.arrivals, self.offsets = clock[:, 0], clock[:, 1]
        self.n = len(self.x)

    def frames(self):
        return self.n

    def samples(self, a, b):
        pad = max(0, -a)
        x = self.x[max(a, 0):b]
        if pad:
            x = np.vstack([np.zeros((pad, 2), np.float32), x])
        return x

    def offset_at(self, t):
        """The stream clock as the live monitor knew it at time t."""
        i = np.searchsorted(self.arrivals, t, side="right")
        j = np.searchsorted(self.arrivals, t - Monitor.OFFSET_WINDOW)
        return float(self.offsets[j:i].min()) if i > j else float(self.offsets[:max(i, 1)].min())

    def time_of(self, n):
        t = self.offsets.min() + n / RATE
        return self.offset_at(t) + n / RATE

    def sample_at(self, t):
        return int(round((t - self.offset_at(t)) * RATE))


# --- what rises ------------------------------------------------------------------------------

def whiten(d):
    """What stands above its neighbourhood in frequency: tones, not broadband noise."""
    half = WHITEN_BINS // 2
    padded = np.pad(d, [(0, 0)] * (d.ndim - 1) + [(half, half)], mode="edge")
    around = np.median(sliding_window_view(padded, WHITEN_BINS, axis=-1), axis=-1)
    return np.maximum(0.0, d - around)


class Hearing:
    """The spectra of the stream, frame by frame as it comes, and what rose in each."""

    def __init__(self, source, mono=False):
        self.source = source
        self.mono = mono
        self.window = np.hanning(WIN).astype(np.float32)
        # Left, right, and their difference: the side, where nothing heard alike in both
        # channels (the title music) is left.
        self.spectra = np.zeros((RING, 3, BINS), np.float32)
        self.next = 0  # the first frame not yet computed

    def end_of(self, h):
        """The sample just after frame h."""
        return (h + 1) * HOP

    def time_of_frame(self, h):
        return self.source.time_of(self.end_of(h))

    def advance(self, upto=None):
        """Computes every frame the stream now covers (or those before `upto`); returns their
        range."""
        last = self.source.frames() // HOP  # frames below this are complete
        if upto is not None:
            last = min(last, upto)
        first = self.next
        if last <= first:
            return range(first, first)
        first = max(first, last - RING // 2)  # far behind: skip what the ring cannot hold
        start = self.end_of(first) - WIN
        x = self.source.samples(start, self.end_of(last - 1))
        if self.mono:
            x = np.repeat(x.mean(axis=1, keepdims=True), 2, axis=1)
        x = np.column_stack([x, x[:, 0] - x[:, 1]])
        # Frame h covers x[(h - first) * HOP : (h - first) * HOP + WIN].
        segs = sliding_window_view(x, WIN, axis=0)[::HOP]  # (count, 3, WIN)
        segs = segs[:last - first]
        mags = np.abs(np.fft.rfft(segs * self.window, axis=-1))[:, :, BIN_LO:BIN_HI]
        idx = np.arange(first, last) % RING
        self.spectra[idx] = mags
        self.next = last
        return range(first, last)

    def rises(self, frames, side=False, spread=False):
        """For each frame, what rose above the loudest of its background frames, whitened;
        flattened to one vector a frame (left, then right, then with `side` the side). With
        `spread`, also how broadly it rose (the median rise over the tones, in the channel
        where it is greater: a gunshot rises everywhere, a cue at a few tones), and that median
        in each channel, left and right."""
        frames = np.asarray(list(frames))
        channels = 3 if side else 2
        now = self.spectra[frames % RING, :channels]
        back = np.stack([self.spectra[(frames - k) % RING, :channels]
                         for k in range(BACK_FIRST, BACK_LAST + 1)]).max(axis=0)
        back[frames < BACK_LAST] = np.inf
        rise = np.maximum(0.0, now - back)
        tonal = whiten(rise).reshape(len(frames), -1)
        if spread:
            broad = np.median(rise[:, :2], axis=2)
            return tonal, broad.max(axis=1), broad
        return tonal


def onset_sample(source, first_frame, hz):
    """When a tone at `hz` began, as a sample, near the frame that first heard it: where the
    waveform demodulated at that pitch and smoothed over 2 ms climbs fastest."""
    smooth = 88
    a = (first_frame + 1) * HOP - WIN - HOP
    b = (first_frame + 1) * HOP + 3 * HOP
    x = source.samples(a - smooth, b)
    n = np.arange(len(x))
    kernel = np.ones(smooth) / smooth

    def envelope(f):
        tone = np.exp(-2j * np.pi * f * n / RATE)
        return np.max([np.abs(np.convolve(x[:, c] * tone, kernel, mode="valid"))
                       for c in range(2)], axis=0)

    # env[i] averages samples a - smooth + i .. a + i - 1: a step at sample s rises in it from
    # i = s - a to i = s - a + smooth, where it climbs fastest.
    def climb(f):
        env = envelope(f)
        return env[smooth:] - env[:-smooth]

    tone = climb(hz)
    at = int(np.argmax(tone))
    # As steep a climb beside the pitch is a broadband sound starting (a gunshot): if the tone
    # climbs again soon after, on its own, that is where it began.
    beside = np.maximum(climb(hz * 0.8), climb(hz * 1.25))
    if beside[at] >= 0.5 * tone[at]:
        later = np.arange(len(tone))
        own = (later > at + smooth // 2) & (later <= at + 15 * RATE // 1000) & \
            (beside < 0.5 * tone) & (tone >= 0.3 * tone[at])
        if own.any():
            at = int(later[own][np.argmax(tone[own])])
    return min(max(a + at, a), (first_frame + 1) * HOP)


# --- the places' signatures ------------------------------------------------------------------

class Signatures:
    """The five places' cues as learned: each the rise of a full cue's onset (left, then right;
    none for a place not learned), its strongest tone and where it is heard."""

    def __init__(self, shapes, hz, balance):
        self.shapes = np.asarray(shapes, np.float32)  # (places, 2 * BINS), a full cue's rise
        self.hz = list(hz)
        self.balance = list(balance)
        self.known = [bool(s.any()) for s in self.shapes]
        rows = self.shapes[self.known]
        self.unmix = np.linalg.pinv(rows.T) if len(rows) else np.zeros((0, 2 * BINS))
        self.index = [i for i, k in enumerate(self.known) if k]

    def hear(self, rises):
        """For each frame's rise, each place's share (1 = a full cue) and how well what is left,
        the other places' shares taken away, matches its signature."""
        count = len(rises)
        shares = np.zeros((count, PLACES))
        matches = np.zeros((count, PLACES))
        if not self.index:
            return shares, matches
        rows = self.shapes[self.index]
        a = rises @ self.unmix.T  # least squares over the known places
        a = np.maximum(a, 0.0)
        whole = a @ rows
        for j, place in enumerate(self.index):
            rest = rises - whole + a[:, j:j + 1] * rows[j]
            norm = np.linalg.norm(rest, axis=1) * np.linalg.norm(rows[j])
            cos = np.where(norm > 0, rest @ rows[j] / np.where(norm > 0, norm, 1), 0.0)
            shares[:, place] = a[:, j]
            matches[:, place] = cos
        return shares, matches


def dominant(shape):
    """The strongest tone of a signature, in Hz (interpolated between bins), and where it is
    heard, -1 left to 1 right."""
    both = shape.reshape(2, BINS)
    total = both.sum(axis=0)
    k = int(np.argmax(total))
    if 0 < k < BINS - 1:
        y0, y1, y2 = total[k - 1], total[k], total[k + 1]
        den = y0 - 2 * y1 + y2
        frac = 0.5 * (y0 - y2) / den if den != 0 else 0.0
    else:
        frac = 0.0
    hz = (BIN_LO + k + frac) * RATE / WIN
    left, right = float(np.sum(both[0] ** 2)), float(np.sum(both[1] ** 2))
    left, right = np.sqrt(left), np.sqrt(right)
    # The desktop's pan law: the far side fades linearly, the near one stays whole.
    if right >= left:
        balance = 1.0 - left / right if right > 0 else 0.0
    else:
        balance = -(1.0 - right / left)
    return float(hz), float(balance)


def cosine(a, b):
    na, nb = np.linalg.norm(a), np.linalg.norm(b)
    return float(a @ b / (na * nb)) if na > 0 and nb > 0 else 0.0


def after_key(hearing, t_press):
    """What rose in each frame within LEARN_WITHIN after a key: (delays in s, rises)."""
    src = hearing.source
    first = max(BACK_LAST, src.sample_at(t_press) // HOP)
    last = src.sample_at(t_press + LEARN_WITHIN) // HOP + 1
    frames = np.arange(first, last)
    delays = np.array([hearing.time_of_frame(f) - t_press for f in frames])
    return frames, delays, hearing.rises(frames, side=True)


def alike(hearings, part):
    """What the hearings of one place have in common in `part` of their rises: a first sketch
    (for each tone, the most it rose about then after each key, and the median of that over
    the keys); after each key, the frame most like it; their median. A hearing where the music
    began a tone of its own just then is left out. Returns the median, the chosen frames
    (indices) and the hearings that agree; the median is None when too few do."""
    parts = [h[:, part] for h in hearings]
    sketch = np.median(np.stack([p.max(axis=0) for p in parts]), axis=0)
    picks = [int(np.argmax([cosine(r, sketch) for r in p])) for p in parts]
    shape = np.median(np.stack([p[i] for p, i in zip(parts, picks)]), axis=0)
    good = [j for j, (p, i) in enumerate(zip(parts, picks)) if cosine(p[i], shape) >= LEARN_AGREE]
    if len(good) < max(2, math.ceil(LEARN_ALIKE * len(parts))) or not shape.any():
        return None, picks, good
    chosen = np.stack([parts[j][picks[j]] for j in good])
    # Of two, what both heard; of more, the median.
    return (chosen.min(axis=0) if len(good) == 2 else np.median(chosen, axis=0)), picks, good


def learn_place(hearings):
    """One place's signature from its hearings (each the rises, left, right and side, of the
    frames about its usual delay after the key). Returns (signature, how) or (None, why)."""
    lr, side = slice(0, 2 * BINS), slice(2 * BINS, 3 * BINS)
    sketch = np.median(np.stack([h[:, side].max(axis=0) for h in hearings]), axis=0)
    whole = np.median([np.linalg.norm(h[:, lr].max(axis=0)) for h in hearings])
    if np.linalg.norm(sketch) >= SIDE_LEAST * whole:
        # Heard off the centre: its side is the cue alone, whatever the music does. One source
        # heard from a place is the same sound in both channels, each at a gain: the side gives
        # the sound, the channels' rises which side is nearer and by how much.
        shape, picks, good = alike(hearings, side)
        if shape is not None:
            top = shape >= 0.3 * shape.max()
            near_left, ratios = [], []
            for j in good:
                r = hearings[j][picks[j]]
                left = np.linalg.norm(r[:BINS][top])
                right = np.linalg.norm(r[BINS:2 * BINS][top])
                diff = np.linalg.norm(r[2 * BINS:][top])
                near_left.append(left - right)
                ratios.append((left + right) / diff if diff > 0 else np.inf)
            # (near + far) / (near - far), and so far / near.
            sum_over_diff = max(float(np.median(ratios)), 1.02)
            far = (sum_over_diff - 1) / (sum_over_diff + 1)
            near_part, far_part = shape / (1 - far), shape * far / (1 - far)
            how = f"{len(good)} of {len(hearings)} hearings alike, off the centre"
            if np.median(near_left) > 0:
                return np.concatenate([near_part, far_part]), how
            return np.concatenate([far_part, near_part]), how
    # In the middle, with the music.
    shape, _, good = alike(hearings, lr)
    if shape is None:
        return None, f"{len(good)} of its {len(hearings)} hearings alike"
    return shape, f"{len(good)} of {len(hearings)} hearings alike"


def learn(hearing, presses, log):
    """Each place's signature from what began after its keys on the title (`presses`: the
    places' keys and when each was pressed). The title music goes on underneath, with tones of
    its own beginning at any moment; a cue begins a fixed while after its key. So first that
    while: where, over all the keys, something most often began. Then, for each key, what
    began then, and for each place the median of its hearings: the music differs each time,
    the cue does not."""
    heard = [after_key(hearing, t) for _, t in presses]
    grid = np.arange(0.0, LEARN_WITHIN, 0.001)
    curves = []
    for _, delays, rises in heard:
        energy = np.linalg.norm(rises, axis=1)
        if len(energy) and energy.max() > 0:
            curves.append(np.interp(grid, delays, energy / energy.max()))
    shapes = np.zeros((PLACES, 2 * BINS), np.float32)
    hz, balance = [0.0] * PLACES, [0.0] * PLACES
    if not curves:
        log("learned nothing: the stream was silent after every key")
        return Signatures(shapes, hz, balance)
    mean = np.mean(curves, axis=0)
    delay = float(grid[int(np.argmax(mean))])
    clear = mean.max() / max(np.median(mean), 1e-9)
    log(f"after a key, a sound begins {1000 * delay:.0f} ms later "
        f"({clear:.1f} times as often as at other moments)")
    if clear < 1.9:
        log("learned nothing: no sound follows the keys")
        return Signatures(shapes, hz, balance)
    near = [(np.abs(delays - delay) <= LEARN_SPREAD) for _, delays, _ in heard]
    for place in range(PLACES):
        mine = [heard[i][2][near[i]] for i, (key, _) in enumerate(presses)
                if key == place + 1 and near[i].any()]
        if len(mine) < 2:
            log(f"learned {place + 1}: too few hearings")
            continue
        shape, how = learn_place(mine)
        if shape is None:
            log(f"learned {place + 1}: {how}")
            continue
        shapes[place] = shape
        hz[place], balance[place] = dominant(shape)
        log(f"learned {place + 1}: {hz[place]:.0f} Hz, heard at {balance[place]:+.2f}, {how}")
    sig = Signatures(shapes, hz, balance)
    for i in range(PLACES):
        for j in range(i + 1, PLACES):
            if sig.known[i] and sig.known[j]:
                c = cosine(shapes[i], shapes[j])
                if c > 0.5:
                    log(f"warning: the cues of {i + 1} and {j + 1} sound alike ({c:.2f})")
    return sig


# --- pressing --------------------------------------------------------------------------------

class XdotoolKeys:
    """Keys to the focused window through one running xdotool, so that a key goes out within a
    millisecond of its time, not after a process start."""

    def __init__(self):
        self.proc = subprocess.Popen(["xdotool", "-"], stdin=subprocess.PIPE, text=True,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def __call__(self, key):
        self.proc.stdin.write(f"key --clearmodifiers {key}\n")
        self.proc.stdin.flush()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=5)


def stdout_keys(key):
    print(f"press {key}", flush=True)


def press_keys(conn, how):
    """The presser, a process of its own so that nothing the listener computes can hold a key
    back: receives (due, number, key), presses each key at its time, and answers (number,
    when it was pressed). None ends it, once every key due is pressed."""
    try:
        os.nice(-5)  # on a busy machine, a key on time comes before everything else here
    except OSError:
        pass  # not allowed: the keys are then as timely as the machine lets them be
    press = stdout_keys if how == "stdout" else XdotoolKeys()
    queue = []
    done = False
    while queue or not done:
        wait = queue[0][0] - time.monotonic() - 0.002 if queue else None
        if not done:
            if conn.poll(None if wait is None else max(0.0, wait)):
                msg = conn.recv()
                if msg is None:
                    done = True
                else:
                    heapq.heappush(queue, msg)
                continue
        elif wait > 0:
            time.sleep(wait)
        due, number, key = heapq.heappop(queue)
        while time.monotonic() < due:
            pass  # the last two milliseconds, spinning
        t = time.monotonic()
        press(key)
        conn.send((number, t))
    if press is not stdout_keys:
        press.close()
    conn.send(None)


class Presser:
    """Presses keys at given moments of time.monotonic(), through the presser process; tells
    `record` (pressed at, key, due, note) of each key pressed."""

    def __init__(self, how, record):
        context = multiprocessing.get_context("spawn")
        self.conn, theirs = context.Pipe()
        self.proc = context.Process(target=press_keys, args=(theirs, how), daemon=True)
        self.proc.start()
        self.record = record
        self.notes = {}
        self.number = 0
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._answers, daemon=True)
        self.thread.start()

    def at(self, due, key, note):
        with self.lock:
            self.number += 1
            self.notes[self.number] = (key, due, note)
            self.conn.send((due, self.number, key))

    def _answers(self):
        while True:
            try:
                msg = self.conn.recv()
            except EOFError:
                return
            if msg is None:
                return
            number, t = msg
            with self.lock:
                key, due, note = self.notes.pop(number)
            self.record(t, key, due, note)

    def finish(self):
        self.conn.send(None)
        self.thread.join(timeout=10)
        self.proc.join(timeout=5)


# --- the player ------------------------------------------------------------------------------

class Ear:
    """The player: hears `source` (a Monitor, or a Recording for a replay), presses through a
    presser process ("xdotool" or "stdout"; None presses nothing), and writes what it did to
    `log` (a function taking a line) and `events` (a file, or None)."""

    def __init__(self, source, press, log, events, mono=False):
        self.source = source
        self.hearing = Hearing(source, mono)
        self.log = log
        self.events = events
        self.lock = threading.Lock()
        self.presses = 0
        self.late = 0
        self.cues = []  # (time, place, share)
        self.presser = Presser(press, self._pressed) if press else None
        self.t0 = time.monotonic()
        self.pending = [None] * PLACES  # the due time of each place's press still to come
        # The cue being heard at each place: [first frame, best share, its match, frames heard,
        # the least best share that makes it a cue].
        self.open = [None] * PLACES
        self.gunshot_until = -1  # the last frame in which a gunshot heard still rings
        self.gunshots = [0, 0]  # heard from the middle, from a side
        self.sig = None

    def rel(self, t):
        return t - self.t0

    def event(self, *fields):
        if self.events:
            with self.lock:
                self.events.write(" ".join(str(f) for f in fields) + "\n")
                self.events.flush()

    def _pressed(self, t, key, due, note):
        if note is None:
            self.event("key", f"{t:.6f}", key)
            return
        cue_at, decided = note
        self.presses += 1
        late = t - due
        if late > 0.005:
            self.late += 1
        self.event("press", f"{t:.6f}", key, f"{cue_at:.6f}")
        self.log(f"{self.rel(t):8.3f} press {key}  {t - cue_at:.3f} s after its cue"
                 + (f" (LATE: heard {1000 * (decided - cue_at):.0f} ms after it began)"
                    if late > 0.005 else ""))

    def key_now(self, key):
        """A key outside the round (the title's previews, Enter), pressed at once."""
        t = time.monotonic()
        self.presser.at(t, key, None)
        return t

    def keep_up(self, until):
        """Reads the stream until `until` (time.monotonic())."""
        while time.monotonic() < until:
            self.hearing.advance()
            self.source.wait(0.01)
        self.hearing.advance()

    def wait_heard(self, t, timeout=3.0):
        """Until the stream has reached the moment t, or timeout."""
        deadline = time.monotonic() + timeout
        while self.source.frames() < self.source.sample_at(t) and time.monotonic() < deadline:
            self.source.wait(0.01)
        self.hearing.advance()

    def wait_for_sound(self, seconds):
        """The title music tells that the game's sound is up; a player waits for it."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.keep_up(time.monotonic() + 0.2)
            n = self.source.frames()
            x = self.source.samples(n - RATE // 5, n)
            if len(x) and np.abs(x).max() > 0.02:
                return True
        return False

    def learn_on_title(self):
        if not self.wait_for_sound(15):
            self.log("the title is silent: nothing to learn from")
        self.keep_up(time.monotonic() + 0.5)
        pressed = []
        keys = list(range(1, PLACES + 1))
        gaps = random.Random(1926)
        for attempt in range(3):
            # A place not yet learned is heard again, as a player asks for a sound again.
            for _ in range(LEARN_REPEATS if attempt == 0 else 2):
                for key in keys:
                    t = self.key_now(key)
                    pressed.append((key, t))
                    self.keep_up(t + gaps.uniform(*LEARN_GAPS))
            self.wait_heard(pressed[-1][1] + LEARN_WITHIN + 0.1)
            self.sig = learn(self.hearing, pressed, self.log)
            keys = [k for k in range(1, PLACES + 1) if not self.sig.known[k - 1]]
            if not keys or not any(self.sig.known):
                break
            self.log(f"again: {' '.join(str(k) for k in keys)}")
        return self.sig

    def play(self, seconds):
        """The round: Enter, then listening and pressing until `seconds` have passed."""
        t_start = self.key_now("Return")
        self.t0 = t_start
        self.log(f"{0:8.3f} Enter: the round begins")
        end = t_start + seconds
        quiet = None
        while time.monotonic() < end:
            frames = self.hearing.advance()
            if quiet is None:
                quiet = self.music_stopped(t_start)
            if quiet is None or not len(frames):
                self.source.wait(0.01)
                continue
            frames = [h for h in frames if h >= quiet]
            if frames:
                self.listen(frames)
        self.presser.finish()
        self.event("end", f"{time.monotonic():.6f}")

    def music_stopped(self, t_start):
        """The title music goes on a moment after Enter: its last notes are no cue. The first
        frame to listen to, once 20 ms of quiet (or a second) have passed since Enter; None
        while neither has."""
        a = self.source.sample_at(t_start)
        b = min(self.source.frames(), a + RATE)
        quiet = QUIET_MS * RATE // 1000
        x = np.abs(self.source.samples(a, b)).max(axis=1)
        loud = np.convolve(x > QUIET_LEVEL, np.ones(quiet), mode="valid") if len(x) >= quiet \
            else np.ones(1)
        still = np.flatnonzero(loud == 0)
        if not len(still):
            if b - a < RATE:
                return None
            self.log(f"{self.rel(self.source.time_of(b)):8.3f} listening (never quiet)")
            return b // HOP
        at = a + int(still[0])
        self.log(f"{self.rel(self.source.time_of(at)):8.3f} the music has stopped: listening")
        return at // HOP + 1

    def listen(self, frames):
        rises, spread, sides = self.hearing.rises(frames, spread=True)
        shares, matches = self.sig.hear(rises)
        now = time.monotonic()
        for i, h in enumerate(frames):
            if spread[i] >= GUNSHOT_SPREAD:
                if h > self.gunshot_until - GUNSHOT_FRAMES + GUNSHOT_APART:
                    self.gunshot(h, *sides[i])
                self.gunshot_until = h + GUNSHOT_FRAMES
            # A cue that begins while a gunshot rings counts only if it stands out of it: the
            # gunshot's echoes and its room can sound, for a moment, like a soft reminder.
            least = FULL_SHARE if h <= self.gunshot_until else MIN_SHARE
            for place in range(PLACES):
                if not self.sig.known[place]:
                    continue
                ev = self.open[place]
                hit = shares[i, place] >= MIN_SHARE and matches[i, place] >= MIN_MATCH
                if ev is None:
                    if hit:
                        self.open[place] = [h, shares[i, place], matches[i, place], 1, least]
                    continue
                if hit:
                    ev[3] += 1
                    if shares[i, place] > ev[1]:
                        ev[1], ev[2] = shares[i, place], matches[i, place]
                if h - ev[0] >= EVENT_HOPS - 1:
                    self.open[place] = None
                    if ev[3] >= EVENT_HEARD and ev[1] >= ev[4]:
                        self.heard(place, ev, now)

    def gunshot(self, h, left, right):
        """A gunshot begins in frame h: from the middle, the player's own (or the alley's
        gangster's); from a side, a gangster firing at the player."""
        near = max(left, right)
        side = 1.0 - min(left, right) / near if near > 0 else 0.0
        at = self.source.time_of((h + 1) * HOP)
        if side < GUNSHOT_SIDE:
            self.gunshots[0] += 1
            return
        self.gunshots[1] += 1
        self.event("gunshot", f"{at:.6f}", "left" if left > right else "right")
        self.log(f"{self.rel(at):8.3f} gunshot from the {'left' if left > right else 'right'}: "
                 f"a gangster fired")

    def heard(self, place, ev, decided):
        first, share, match, _, _ = ev
        begin = self.source.time_of(onset_sample(self.source, first, self.sig.hz[place]))
        kind = "full" if share >= FULL_SHARE else "soft"
        due = self.pending[place]
        if due is not None and begin < due:
            self.log(f"{self.rel(begin):8.3f} cue {place + 1} {kind} again "
                     f"(share {share:.2f}, match {match:.2f}): its key is still to come")
            return
        self.cues.append((begin, place, share))
        self.event("cue", f"{begin:.6f}", place + 1, kind, f"{share:.3f}", f"{match:.3f}")
        self.log(f"{self.rel(begin):8.3f} cue {place + 1} {kind} "
                 f"(share {share:.2f}, match {match:.2f})")
        due = begin + REACTION
        self.pending[place] = due
        if self.presser:
            self.presser.at(due, place + 1, (begin, decided))


# --- commands --------------------------------------------------------------------------------

def cmd_play(args):
    logf = open(args.log, "w")
    events = open(args.events, "w") if args.events else None
    lock = threading.Lock()  # the listener and the presser's answers both write

    def log(text):
        with lock:
            log_line(logf, text)

    source = Monitor(args.monitor)
    ear = Ear(source, args.press, log, events, args.mono)
    try:
        ear.learn_on_title()
        learned = sum(ear.sig.known)
        ear.play(args.seconds)
    finally:
        if args.save_audio:
            with source.cond:
                data = bytes(source.data)
            with open(args.save_audio + ".raw", "wb") as f:
                f.write(data)
            with open(args.save_audio + ".clock", "w") as f:
                for arrival, offset in source.clock:
                    f.write(f"{arrival:.6f} {offset:.6f}\n")
        source.close()
    full = sum(1 for c in ear.cues if c[2] >= FULL_SHARE)
    summary = (f"ear: learned {learned} of {PLACES} places; heard {len(ear.cues)} cues "
               f"({full} full, {len(ear.cues) - full} soft) and {sum(ear.gunshots)} gunshots "
               f"({ear.gunshots[1]} from the sides); pressed {ear.presses} keys, "
               f"{ear.late} late")
    log(summary)
    print(summary, flush=True)
    print(f"presses {ear.presses}", flush=True)


def cmd_replay(args):
    """The same hearing over a saved stream: learns from the title keys of an events file and
    lists the cues it would have heard."""
    source = Recording(args.prefix)
    out = open(args.log, "w") if args.log else sys.stdout
    log = (lambda text: log_line(out, text))
    ear = Ear(source, None, log, None, args.mono)
    keys = []
    for line in open(args.events):
        f = line.split()
        if f[0] == "key":
            keys.append((f[2], float(f[1])))
    presses = [(int(k), t) for k, t in keys[:[k for k, _ in keys].index("Return")]]
    start = keys[len(presses)][1]
    ear.hearing.advance(source.sample_at(presses[-1][1] + LEARN_WITHIN + 0.1) // HOP)
    ear.sig = learn(ear.hearing, presses, log)
    ear.t0 = start
    quiet = ear.music_stopped(start)
    ear.hearing.advance(quiet)
    # As the stream would have come: a few frames at a time.
    while True:
        frames = ear.hearing.advance(ear.hearing.next + 4)
        if not len(frames):
            break
        ear.listen(frames)


def cmd_latency(args):
    """From each "cue" mark of the game's trace during the round (the game starting a full cue)
    to the cue heard at the sink: one "latency <ms>" line each; then how many marks there were,
    how many went unheard, and how many cues were heard that no mark explains (soft reminders
    have no mark)."""
    start = end = None
    heard = []
    for line in open(args.events):
        f = line.split()
        if f[0] == "key" and f[2] == "Return":
            start = float(f[1])
        elif f[0] == "end":
            end = float(f[1])
        elif f[0] == "cue":
            heard.append((float(f[1]), f[3]))
    marks = []
    for line in open(args.trace):
        f = line.split()
        if len(f) == 2 and f[0] == "cue":
            t = int(f[1]) / 1e9
            if start is not None and start < t and (end is None or t < end):
                marks.append(t)
    heard.sort()
    # A cue heard is the sound of the latest mark before it (a start read a little early
    # allowed for); a mark's first cue heard is its own, within LATENCY_MOST.
    first = {}
    for i, (h, _) in enumerate(heard):
        owners = [m for m in marks if m <= h + 0.02 and h - m <= LATENCY_MOST]
        if owners and owners[-1] not in first:
            first[owners[-1]] = i
    for m in marks:
        if m in first:
            print(f"latency {1000 * (heard[first[m]][0] - m):.2f}")
    used = set(first.values())
    print(f"marks {len(marks)}")
    print(f"unheard {len(marks) - len(first)}")
    print(f"unmarked {sum(1 for i, (_, kind) in enumerate(heard) if i not in used and kind == 'full')}")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = p.add_subparsers(dest="cmd", required=True)
    play = sub.add_parser("play")
    play.add_argument("--monitor", required=True)
    play.add_argument("--log", required=True)
    play.add_argument("--events")
    play.add_argument("--press", choices=["xdotool", "stdout"], default="xdotool")
    play.add_argument("--seconds", type=float, default=96.0)
    play.add_argument("--mono", action="store_true")
    play.add_argument("--save-audio")
    replay = sub.add_parser("replay")
    replay.add_argument("prefix")
    replay.add_argument("--events", required=True)
    replay.add_argument("--log")
    replay.add_argument("--mono", action="store_true")
    lat = sub.add_parser("latency")
    lat.add_argument("trace")
    lat.add_argument("events")
    args = p.parse_args()
    {"play": cmd_play, "replay": cmd_replay, "latency": cmd_latency}[args.cmd](args)


if __name__ == "__main__":
    main()
