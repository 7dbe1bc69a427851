#!/usr/bin/python3
"""Plays the real game by ear, under the Orca screen reader: every decision is taken from what
Orca says (the lines "SPEECH OUTPUT: '...'" of its debug log), every move is a key (xdotool), as a
player who does not see the screen plays it. Then checks what Orca said.

Usage:
  orca_player.py orca LOG            runs Orca, writing its debug log to LOG line by line
  orca_player.py wait LOG TEXT SECS  waits until Orca has said something that contains TEXT
  orca_player.py play LOG OUT        plays: the title, its menus, a round from the keyboard
                                     only, its end box, history pages 1 and 2; writes what Orca
                                     said to OUT/orca-speech.txt and checks it
"""
import re
import subprocess
import sys
import time

# Orca's debug log: one entry a line, a timestamp first; an entry of several lines goes on in
# lines indented by 18 spaces. An utterance ends with the voice it was said in ("{...}").
ENTRY = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
END = re.compile(r"^(.*)' ?\{.*\}$")
INDENT = " " * 18


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


class Speech:
    """What Orca has said so far, read from its log as it grows: (time, text) pairs."""

    def __init__(self, log):
        self.log = log
        self.said = []
        self._offset = 0
        self._partial = ""
        self._open = None  # an utterance whose end has not been read yet: [time, lines]

    def read(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                f.seek(self._offset)
                data = f.read()
                self._offset = f.tell()
        except FileNotFoundError:  # Orca has not opened it yet
            return self.said
        lines = (self._partial + data).split("\n")
        self._partial = lines.pop()  # a line not finished yet
        for line in lines:
            if self._open is not None:
                if line.startswith(INDENT) and not ENTRY.match(line):
                    self._add(line[len(INDENT):])
                    continue
                self._open = None  # an entry that never ended the way utterances do
            m = ENTRY.match(line)
            if m:
                self._open = [m.group(1), []]
                self._add(m.group(2))
        return self.said

    def _add(self, line):
        self._open[1].append(line)
        end = END.match(line)
        if end:
            self._open[1][-1] = end.group(1)
            self.said.append((self._open[0], "\n".join(self._open[1])))
            self._open = None

    def wait(self, what, seconds, found, since=0):
        """Waits until `found(text)` holds for something said at or after index `since`;
        returns its index."""
        deadline = time.monotonic() + seconds
        while True:
            for i, (_, text) in enumerate(self.read()[since:], since):
                if found(text):
                    return i
            if time.monotonic() > deadline:
                tail = "\n  ".join(t for _, t in self.said[-12:])
                fail(f"Orca did not say {what} (waited {seconds} s); it said last:\n  {tail}")
            time.sleep(0.05)

    def wait_text(self, text, seconds, since=0):
        return self.wait(repr(text), seconds, lambda t: text in t, since)


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def chord(modifier, letter):
    """modifier+letter as a person types it, the modifier held a moment first: with a reader on
    the bus each key goes through the accessibility registry before the window sees it, and a
    modifier pressed a few milliseconds before the letter can arrive after it."""
    subprocess.run(["xdotool", "keydown", modifier], check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "key", letter], check=True)
    time.sleep(0.1)
    subprocess.run(["xdotool", "keyup", modifier], check=True)


def is_key_echo(text):
    """Orca's echo of a key the player pressed ("tab ", "3 ", "left alt ")."""
    return text.endswith(" ") and len(text) < 20


def next_spoken(said, index):
    """The index of the first utterance after `index` that is not a key echo."""
    for i in range(index + 1, len(said)):
        if not is_key_echo(said[i][1]):
            return i
    return None


def clock_seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


def play(log, out):
    speech = Speech(log)
    try:
        play_by_ear(speech)
    finally:
        # What Orca said, for the reader of a failure as much as of a success.
        with open(f"{out}/orca-speech.txt", "w", encoding="utf-8") as f:
            for stamp, text in speech.read():
                f.write(f"{stamp}  " + text.replace("\n", "\n" + " " * 17) + "\n")


def play_by_ear(speech):
    checks = []

    # The title, as it comes on view: the focus on "Play the Game".
    at = speech.wait_text("Play the Game push button.", 20)

    # The Help menu from its access key: Orca says the menu's title as a menu, then the item
    # that has the focus.
    chord("alt", "h")
    item = speech.wait_text("How to Play.", 10, at + 1)
    title = next((i for i in range(at + 1, item) if speech.said[i][1] == "Help menu."), None)
    checks.append(("the Help menu is spoken as a menu right before its first item",
                   title is not None and next_spoken(speech.said, title) == item,
                   [t for _, t in speech.said[at + 1:item + 1]]))
    key("Escape")
    time.sleep(0.3)
    key("Escape")
    at = speech.wait_text("Play the Game push button.", 10, item + 1)
    # F10 opens the first menu, spoken as a menu too.
    key("F10")
    at = speech.wait_text("Menu menu.", 10, at + 1)
    key("Escape")
    time.sleep(0.3)
    key("Escape")
    at = speech.wait_text("Play the Game push button.", 10, at + 1)

    # Tab through the title's buttons and back to "Play the Game", and play.
    for name in ("Skip the Game", "Quit", "Play the Game"):
        key("Tab")
        at = speech.wait_text(f"{name} push button.", 10, at + 1)
    key("Return")
    street = speech.wait_text("Keys 1 to 5 shoot at the five places", 10, at + 1)
    round_start = clock_seconds(speech.said[street][0])

    # On the street: each gangster is announced with its key; press it until a hit.
    gangster = re.compile(r"Gangster [^.]*, key ([1-5])\.")
    ended = re.compile(r"You (Win|Lost)! Score \d+\.")
    looked = street + 1
    hit = None
    while hit is None:
        i = speech.wait("a gangster with its key, a hit or the end of the round", 30,
                        lambda t: gangster.search(t) or "Gangster down" in t or ended.search(t),
                        looked)
        looked = i + 1
        text = speech.said[i][1]
        if "Gangster down" in text:
            hit = i
        elif ended.search(text):
            break
        else:
            key(gangster.findall(text)[-1])
    if hit is None:
        fail("the round ended before any shot at an announced gangster hit")

    # The round runs on to its end, and its box.
    end = speech.wait("the end of the round", 100, lambda t: ended.search(t) is not None, looked)
    round_lasted = clock_seconds(speech.said[end][0]) - round_start
    ok = speech.wait_text("OK push button.", 10, end + 1)
    in_round = [t for _, t in speech.said[street:end + 1]]
    checks += [
        ("a gangster was announced with its place's key",
         any(gangster.search(t) for t in in_round), None),
        ("a hit on the player was announced as 'Hit, N of 10.'",
         any(re.search(r"Hit, \d+ of 10\.", t) for t in in_round), None),
        ("a hit on a gangster was announced as 'Gangster down, score N.'",
         any(re.search(r"Gangster down, score \d+\.", t) for t in in_round), None),
        ("the end of the round was announced", True, speech.said[end]),
    ]
    if round_lasted > 31:
        checks.append((f"the round lasted {round_lasted:.0f} s: '60 seconds left.' was announced",
                       any("60 seconds left." in t for t in in_round), None))
    if "You Win!" in speech.said[end][1]:
        checks.append(("a won round counted its last seconds down",
                       any(re.search(r"(^|\. )5 seconds left\.", t) for t in in_round) and
                       any(re.search(r"(^|\. )1\.", t) for t in in_round), None))

    # The end box, then history page 1 (after a win, its boxes come first) and page 2.
    page1 = None
    at = ok
    for _ in range(4):
        key("Return")
        i = speech.wait("the next box or history page 1", 15,
                        lambda t: "OK push button." in t or "History, page 1 of 4" in t, at + 1)
        if "History, page 1 of 4" in speech.said[i][1]:
            page1 = i
            break
        at = i
    if page1 is None:
        fail("the end boxes never led to history page 1")
    at = speech.wait_text("> push button.", 10, page1 + 1)
    key("Return")
    page2 = speech.wait_text("History, page 2 of 4", 10, at + 1)
    after = speech.wait("the focused button after page 2's texts", 10,
                        lambda t: "push button." in t, page2 + 1)
    text = speech.said[page2][1]
    checks += [
        ("page 2's texts are read on arrival, after what the page is",
         text.startswith("History, page 2 of 4.\nVescarro's father, a harbor pilot"), text[:120]),
        ("page 2's texts come before the focused button, and that is '>'",
         next_spoken(speech.said, page2) == after and speech.said[after][1] == "> push button.",
         [t for _, t in speech.said[page2 + 1:after + 1]]),
    ]

    # Over the whole game: the health meter was never read as a percentage.
    time.sleep(0.5)
    percent = [t for _, t in speech.read() if re.search(r"\d+ ?(percent|%)", t)]
    checks.append(("nothing was read as a percentage", not percent, percent))

    failed = [(what, seen) for what, good, seen in checks if not good]
    for what, seen in failed:
        print(f"FAIL: {what}" + (f"; heard: {seen!r}" if seen is not None else ""),
              file=sys.stderr)
    if failed:
        sys.exit(1)
    print(f"orca: {len(checks)} checks held over {len(speech.said)} utterances; the round "
          f"lasted {round_lasted:.0f} s ({speech.said[end][1]})")


def run_orca(log):
    """Orca itself, with its debug log written line by line (its own --debug-file buffers the
    log until it ends), so that a player can follow what it says while it says it."""
    from orca import debug
    import runpy
    debug.debugLevel = debug.LEVEL_ALL
    debug.debugFile = open(log, "w", buffering=1, encoding="utf-8")
    sys.argv = ["orca"]
    runpy.run_path("/usr/bin/orca", run_name="__main__")


def main():
    command = sys.argv[1]
    if command == "orca":
        run_orca(sys.argv[2])
    elif command == "wait":
        Speech(sys.argv[2]).wait_text(sys.argv[3], float(sys.argv[4]))
    elif command == "play":
        play(sys.argv[2], sys.argv[3])
    else:
        fail(f"unknown command {command}")


if __name__ == "__main__":
    main()
