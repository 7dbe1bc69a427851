#!/usr/bin/python3
"""Plays the real game by ear, under the Orca screen reader: every decision is taken from Orca's
debug log (what Orca says, its lines "SPEECH OUTPUT: '...'"; in a round, also each gangster's
coming as Orca hears of it, in place of his place's sound), every move is a key (xdotool), as a
player who does not see the screen plays it. Then checks what Orca said, and when.

Usage:
  orca_player.py orca LOG            runs Orca, writing its debug log to LOG line by line
  orca_player.py wait LOG TEXT SECS  waits until Orca has said something that contains TEXT
  orca_player.py play LOG OUT        plays: the title, its menus, the places' sounds previewed by
                                     their keys, a whole round from the number keys only, its end
                                     box, history pages 1 and 2; writes what Orca said to
                                     OUT/orca-speech.txt and the round's speech, with the lag of
                                     each report, to OUT/orca-round.txt; checks it
"""
import collections
import datetime
import re
import subprocess
import sys
import time

# Orca's debug log: one entry a line, a timestamp first; an entry of several lines goes on in
# lines indented by 18 spaces. An utterance ends with the voice it was said in ("{...}").
STAMPED = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - (.*)$")
SPEECH = "SPEECH OUTPUT: '"
END = re.compile(r"^(.*)' ?(?:voice=\w+ ?)?\{.*\}$")
INDENT = " " * 18
# A key as Orca takes it from the accessibility registry (the entry has no timestamp; the entries
# that follow it do). A busy Orca can take it after the game has.
KEY_PRESSED = re.compile(r"^vvvvv PROCESS (?:ATSPI_)?KEY_PRESSED_EVENT: '(.*)' \(\d+\)")
# Orca logs this right before it echoes a key the player pressed ("3 ", "tab ").
KEY_ECHO = "DEFAULT: Presenting keyboard event"
# The street's accessible objects as Orca hears of them: a gangster showing, a picture or a
# caption renamed (a gangster firing, the clock, the health meter, the score).
SHOWN = re.compile(r"^EVENT MANAGER: object:children-changed:add for .*\[image \| ([^\]]*)\]\)$")
RENAMED = re.compile(
    r"^EVENT MANAGER: object:property-change:accessible-name for \[(?:image|label) \| ([^\]]*)\]")

# The keys 1 to 5 from left to right, as the title's preview names the places, and each place's
# gangster as the street's accessible objects name him.
PLACES = ("Billiard hall doorway", "Billiard hall window", "Alley", "Window above the café",
          "Hotel doorway")
PLACE_KEYS = ("1", "2", "3", "4", "5")
GANGSTER_KEYS = {"Gangster in the billiard hall doorway": "1",
                 "Gangster at the billiard hall window": "2", "Gangster in the alley": "3",
                 "Gangster at a window above the café": "4", "Gangster in the hotel doorway": "5"}
STREET_BY_EAR = "The street. Keys 1 to 5 shoot, left to right."
# The long descriptions belong to the title, where the player has time for them.
TITLE_BY_EAR = "Press 1 to 5 here to hear each place's sound and name."
STREET_LONG = "A city street at dusk"

# In a round, what the game says of its clock, and when it falls due (seconds into the round).
MILESTONES = {"60 seconds left.": 30, "30 seconds left.": 60, "10 seconds left.": 80,
              "5.": 85, "4.": 86, "3.": 87, "2.": 88, "1.": 89}
LAST_FIVE = ("5.", "4.", "3.", "2.", "1.")
# A report is news for a second after it falls due; the way to Orca may add a little.
LAG_LIMIT = 1.2
# How far apart two events the game sends together may reach two listeners of the bus.
BUS_SKEW = 0.15
# How many gangsters the player lets fire once before shooting them: hits taken, and told.
SPARED = 2
SCORE = re.compile(r"^Score (\d+)\.$")
HEALTH = re.compile(r"^Health (\d+)\.$")
BOX_END = re.compile(r"You (Win|Lost)!")


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)


def between(earlier, later):
    """Seconds from one log time to another (across midnight too)."""
    d = (seconds(later) - seconds(earlier)) % 86400
    return d - 86400 if d > 43200 else d


def stamp_now():
    """The wall clock as Orca's log writes it, for the player's own moments."""
    return datetime.datetime.now().strftime("%H:%M:%S.%f")


def parts_of(text):
    """An utterance's sentences: the game joins what waited into one utterance."""
    return [p for p in re.split(r"(?<=[.!?])\s+", text.strip()) if p]


class Speech:
    """What Orca has said so far, read from its log as it grows.

    `said` holds (time, text, echo) triples, echo telling Orca's echo of a key from everything
    else it says; `told` maps the index of an utterance that answers one of the game's notices
    (its status line's text) to when that notice reached Orca, before Orca's own handling, which
    a loaded machine and its full debug log slow down; `keys` holds (time, key) pairs, each key
    as Orca took it; `street` holds (time, what, name) triples, what being "shows" (a gangster
    came) or "named" (a gangster firing; the clock, health or score caption changing)."""

    def __init__(self, log):
        self.log = log
        self.said = []
        self.told = {}
        self.keys = []
        self.street = []
        self._offset = 0
        self._partial = ""
        self._open = None  # an utterance whose end has not been read yet: [time, lines, echo]
        self._key = None  # a key press whose time comes with the next timestamped entry
        self._echo_next = False
        # Orca's event queue, first in first out: when each event waiting in it arrived, and the
        # event Orca is handling: (when it arrived, whether it is a notice).
        self._queued = collections.deque()
        self._handling = None
        self._queue_known = True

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
            self._line(line)
        return self.said

    def _line(self, line):
        if self._open is not None:
            if line.startswith(INDENT) and not STAMPED.match(line):
                self._add(line[len(INDENT):])
                return
            self._open = None  # an entry that never ended the way utterances do
        m = STAMPED.match(line)
        if m is None:
            k = KEY_PRESSED.match(line)
            if k:
                self._key = k.group(1)
            return
        stamp, entry = m.groups()
        if self._key is not None:
            self.keys.append((stamp, self._key))
            self._key = None
        if entry == KEY_ECHO:
            self._echo_next = True
        elif entry.startswith("EVENT MANAGER: Queueing "):
            self._queued.append(stamp)
        elif entry.startswith("EVENT MANAGER: Dequeued "):
            arrived = self._queued.popleft() if self._queued and self._queue_known else None
            self._handling = (arrived, "[notification | " in entry)
        elif entry.startswith("EVENT MANAGER: Pruning"):
            self._queue_known = False  # events left the queue unlogged: no more matching
        elif SHOWN.match(entry):
            self.street.append((stamp, "shows", SHOWN.match(entry).group(1)))
        elif RENAMED.match(entry):
            self.street.append((stamp, "named", RENAMED.match(entry).group(1)))
        elif entry.startswith(SPEECH):
            self._open = [stamp, [], self._echo_next]
            self._echo_next = False
            if not self._open[2] and self._handling and self._handling[1] and self._handling[0]:
                self.told[len(self.said)] = self._handling[0]
            self._add(entry[len(SPEECH):])

    def _add(self, line):
        self._open[1].append(line)
        end = END.match(line)
        if end:
            self._open[1][-1] = end.group(1)
            self.said.append((self._open[0], "\n".join(self._open[1]), self._open[2]))
            self._open = None

    def wait(self, what, seconds_, found, since=0):
        """Waits until `found(text)` holds for something Orca said (not an echo of a key) at or
        after index `since`; returns its index."""
        deadline = time.monotonic() + seconds_
        while True:
            for i, (_, text, echo) in enumerate(self.read()[since:], since):
                if not echo and found(text):
                    return i
            if time.monotonic() > deadline:
                tail = "\n  ".join(t for _, t, _ in self.said[-12:])
                fail(f"Orca did not say {what} (waited {seconds_} s); it said last:\n  {tail}")
            time.sleep(0.05)

    def wait_text(self, text, seconds_, since=0):
        return self.wait(repr(text), seconds_, lambda t: text in t, since)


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


def speaking_time(text):
    """How long a reader takes to say `text` at its default pace, as the game guesses it."""
    return len(text.split()) * 0.34 + 0.15


def next_spoken(said, index):
    """The index of the first utterance after `index` that is not a key echo."""
    for i in range(index + 1, len(said)):
        if not said[i][2]:
            return i
    return None


def play(log, out):
    speech = Speech(log)
    try:
        play_by_ear(speech, out)
    finally:
        # What Orca said, for the reader of a failure as much as of a success; Orca's echo of
        # the keys pressed marked as such.
        with open(f"{out}/orca-speech.txt", "w", encoding="utf-8") as f:
            for stamp, text, echo in speech.read():
                f.write(f"{stamp}  " + ("(key echo) " if echo else "") +
                        text.replace("\n", "\n" + " " * 17) + "\n")


def play_by_ear(speech, out):
    checks = []

    def said_after_key(words, since, check):
        """Waits up to 3 s for Orca to say `words` after utterance `since` (a key just pressed
        silences it, so the game must say them anew) and records `check` on it."""
        deadline = time.monotonic() + 3
        heard = []
        while time.monotonic() < deadline and not any(words in t for t in heard):
            time.sleep(0.05)
            heard = [t for _, t, echo in speech.read()[since + 1:] if not echo]
        checks.append((check, any(words in t for t in heard), heard))

    # The title, as it comes on view: what the screen is, then the focus on "Play the Game". In
    # keyboard play its description tells the places, their keys and their sounds.
    at = speech.wait_text("Play the Game push button.", 20)
    before = [t for _, t, echo in speech.said[:at] if not echo]
    checks.append(("the title, on arrival, tells the places' keys and sounds and the street",
                   any(TITLE_BY_EAR in t and STREET_LONG in t and "3, Alley" in t
                       for t in before), before))

    # The Help menu from its access key: Orca says the menu's title as a menu, then the item
    # that has the focus.
    chord("alt", "h")
    item = speech.wait_text("How to Play.", 10, at + 1)
    title = next((i for i in range(at + 1, item) if speech.said[i][1] == "Help menu."), None)
    checks.append(("the Help menu is spoken as a menu right before its first item",
                   title is not None and next_spoken(speech.said, title) == item,
                   [t for _, t, _ in speech.said[at + 1:item + 1]]))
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

    # The places' sounds, previewed on the title: each key says its place's name. First as a
    # player who hears each name to its end (as long as the game guesses a reader takes)...
    for k, place in enumerate(PLACES, 1):
        key(str(k))
        at = speech.wait_text(f"{place}, key {k}.", 10, at + 1)
        time.sleep(speaking_time(speech.said[at][1]))
    # ... then as one who knows them and presses on as soon as a name begins: the key silences
    # Orca, and the next name must be said all the same.
    key("2")
    at = speech.wait_text(f"{PLACES[1]}, key 2.", 10, at + 1)
    key("4")
    said_after_key(f"{PLACES[3]}, key 4.", at,
                   "key 4 pressed while the title still says key 2's name is named all the same")
    at = len(speech.said) - 1
    # The same key again: the same words are news again, and said again.
    time.sleep(speaking_time(f"{PLACES[3]}, key 4."))
    key("4")
    said_after_key(f"{PLACES[3]}, key 4.", at, "key 4 pressed again has its place named again")
    at = len(speech.said) - 1

    # Tab through the title's buttons and back to "Play the Game", and play.
    for name in ("Skip the Game", "Quit", "Play the Game"):
        key("Tab")
        at = speech.wait_text(f"{name} push button.", 10, at + 1)
    # The round's clock starts as the game takes this Enter, so the round's time counts from the
    # moment the player pressed it: the game cannot have taken it earlier. Orca's log of the key
    # is no bound (a busy Orca can log it after the game has it), and the street's window, and
    # what Orca says of it, come later: counting from them would excuse that much lag.
    enter = stamp_now()
    key("Return")
    street = speech.wait_text(STREET_BY_EAR, 10, at + 1)
    orca_enter = next((s for s, k in reversed(speech.keys)
                       if k == "Return" and 0 <= between(enter, s) and
                       between(s, speech.said[street][0]) >= 0), None)

    # The round, by ear. A gangster's coming is his place's sound, which this player cannot
    # hear (the game's sound goes to no device here): Orca's log of the gangster's picture
    # joining the street stands in for it, as the game plays the sound at that moment. The
    # player shoots at once with the place's key (and at any gangster who fires), but lets the
    # first gangsters fire before, so that hits are taken and told too.
    presses = []  # (moment, key) of each press of the player's
    looked, heard = street + 1, 0
    last_second = False
    over = None
    to_press, spare = [], SPARED
    while over is None and not last_second:
        for i, (_, text, echo) in enumerate(speech.read()[looked:], looked):
            if echo:
                continue
            if BOX_END.search(text):
                over = i
            last_second = last_second or "1." in parts_of(text)
        looked = len(speech.said)
        for _, what, name in speech.street[heard:]:
            place = GANGSTER_KEYS.get(name.removesuffix(", firing"))
            if place is None:
                continue
            if what == "shows" and spare > 0:
                spare -= 1
            elif what == "shows" or name.endswith(", firing"):
                to_press.append(place)
        heard = len(speech.street)
        if between(enter, stamp_now()) > 100:
            fail("the round did not end within 100 s")
        if over is None and not last_second and to_press:
            presses.append((stamp_now(), to_press[0]))
            key(to_press.pop(0))
        else:
            time.sleep(0.02)
    end = speech.wait("the end of the round", 15, BOX_END.search, street + 1)
    ok = speech.wait_text("OK push button.", 10, end + 1)
    round_end = between(enter, speech.said[end][0])

    rows, round_checks = round_report(speech, street, end, enter, presses, orca_enter)
    checks += round_checks
    with open(f"{out}/orca-round.txt", "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")
    print("\n".join(rows))
    won = "You Win!" in speech.said[end][1]
    if not won:
        fail(f"the player lost the round {round_end:.1f} s in, shooting each gangster as he "
             f"came; the round's speech is above")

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
    ends = [t for _, t, echo in speech.said[street:page1] if not echo and BOX_END.search(t)]
    checks.append(("the end of the round is said once, by its box, not also by the game",
                   len(ends) == 1 and not re.search(r"You (Win|Lost)! Score \d+\.", ends[0]),
                   ends))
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
         [t for _, t, _ in speech.said[page2 + 1:after + 1]]),
    ]

    # Over the whole game: the health meter was never read as a percentage.
    time.sleep(0.5)
    percent = [t for _, t, _ in speech.read() if re.search(r"\d+ ?(percent|%)", t)]
    checks.append(("nothing was read as a percentage", not percent, percent))

    failed = [(what, seen) for what, good, seen in checks if not good]
    for what, seen in failed:
        if isinstance(seen, list) and len(seen) > 8:
            seen = seen[:8] + [f"... and {len(seen) - 8} more"]
        print(f"FAIL: {what}" + (f"; heard: {seen!r}" if seen is not None else ""),
              file=sys.stderr)
    if failed:
        sys.exit(1)
    print(f"orca: {len(checks)} checks held over {len(speech.said)} utterances; the round "
          f"lasted {round_end:.1f} s ({speech.said[end][1].splitlines()[0][:60]})")


def round_report(speech, street, end, enter, presses, orca_enter):
    """What Orca said from the street's arrival to the end box, each report with its lag, as a
    table; and the checks on it.

    A report's lag runs from when it fell due to when the game's notice of it reached Orca:
    Orca's own delay in saying it, which a loaded machine and Orca's full debug log stretch, is
    shown beside it, not counted. When a report falls due is read from the street as Orca heard
    of it, so that both ends cross the same bus: the clock's seconds from the moment the clock
    caption's own changes put the round's start; a score from its caption's change (and its
    first saying from the player's key that made it); a health from its meter's change."""
    said = speech.said
    checks = []

    def since_enter(stamp):
        return between(enter, stamp)

    in_round = range(street, end + 1)
    round_end = since_enter(said[end][0])
    pressed = [s for s, _ in presses]
    digits = [s for s, k in speech.keys if k in PLACE_KEYS and 0 < since_enter(s) <= round_end]
    captions = [(since_enter(s), n) for s, what, n in speech.street
                if what == "named" and 0 < since_enter(s) <= round_end]
    ticks = [t - (90 - int(m.group(1))) for t, n in captions
             if (m := re.fullmatch(r"Time: (\d+)", n)) and int(m.group(1)) < 90]
    # The round's clock started at most this long after the player pressed Enter: each second's
    # caption reached Orca no sooner than the second fell due.
    start = min(ticks, default=None)
    if start is None or not 0 <= start <= 1:
        fail(f"the round's clock caption did not start within a second of Enter ({start})")
    meter = [(t, int(m.group(1))) for t, n in captions
             if (m := re.fullmatch(r"Health: (\d+) of 10", n))]
    score_shown = {int(m.group(1)): t for t, n in reversed(captions)
                   if (m := re.fullmatch(r"Score: (\d+)", n))}

    # Orca's echo of the digits the player pressed: told apart by Orca's own log, not by its
    # words, and held to being nothing but a key's name; nothing else may look like one.
    echoes = [said[i][1] for i in in_round if said[i][2]]
    lookalikes = [said[i][1] for i in in_round
                  if not said[i][2] and re.fullmatch(r"\w+ ", said[i][1])]
    checks.append(("Orca's echo of the keys pressed in the round is only the digits' names, and "
                   "nothing else Orca said there looks like an echo",
                   all(re.fullmatch(r"[1-5] ", t) for t in echoes) and not lookalikes,
                   sorted(set(echoes)) + lookalikes))

    def last_press_before(t):
        return next((p for p in reversed(pressed) if since_enter(p) <= t), None)

    notes = {}  # utterance index -> [(why, lag, good)]
    gangsters, others, scores, healths, untold_by_game = [], [], set(), [], []
    first = {}  # milestone -> index of its first utterance
    for i in range(street + 1, end):
        stamp, text, echo = said[i]
        if echo:
            continue
        if i not in speech.told:
            untold_by_game.append(text)
        at = since_enter(speech.told.get(i, stamp))
        for part in parts_of(text):
            note = None
            if "Gangster" in part:
                gangsters.append(part)
            elif part in MILESTONES:
                due = start + MILESTONES[part]
                note = (f"due at {due:.2f}", at - due, -0.05 <= at - due <= LAG_LIMIT)
                first.setdefault(part, i)
            elif SCORE.match(part):
                n = int(SCORE.match(part).group(1))
                shown = score_shown.get(n, at)
                if n not in scores:
                    # News of a hit, from the key that made it: the last the player pressed
                    # before the caption showed it.
                    scores.add(n)
                    k = last_press_before(shown)
                    note = (("no key before it", 99.0, False) if k is None else
                            (f"key at {since_enter(k):.2f}", at - since_enter(k),
                             at - since_enter(k) <= LAG_LIMIT))
                else:
                    # Said again (Orca stops at every key, and the game says again what a key
                    # cut off while it is news): still news.
                    note = (f"shown at {shown:.2f}", at - shown, at - shown <= LAG_LIMIT)
            elif HEALTH.match(part):
                # From the meter's last change, which it must tell.
                n = int(HEALTH.match(part).group(1))
                healths.append((at, n))
                # The meter's change and the notice leave the game together, in one update of
                # its windows; which of the two the bus brings its listener first is the bus's
                # to decide, a few tens of milliseconds either way on a busy machine.
                # Two hits a few milliseconds apart change the meter twice: the notice of the
                # first may reach Orca after the second change. It tells the meter's change to
                # its own value, and the meter must not have moved on from it well before.
                now = next(((t, v) for t, v in reversed(meter)
                            if t <= at + BUS_SKEW and v == n), None)
                moved = now is not None and any(now[0] < t <= at - BUS_SKEW and v != n
                                                for t, v in meter)
                note = (("the meter never showed it", 99.0, False) if now is None else
                        (f"meter {now[1]} at {now[0]:.2f}", at - now[0],
                         not moved and at - now[0] <= LAG_LIMIT))
            else:
                others.append(part)
            if note:
                notes.setdefault(i, []).append(note)

    late = [(said[i][1], round(lag, 2), why) for i, ns in notes.items()
            for why, lag, good in ns if not good]
    # Every hit taken is told in time: after each change of the meter, the health it then
    # showed (or a lower one, two hits told as one) is told within the limit, unless the round
    # ended first.
    untold = [(round(t, 2), v) for t, v in meter if round_end - t > LAG_LIMIT and not any(
        0 <= at - t <= LAG_LIMIT and n <= v for at, n in healths)]
    checks += [
        ("no gangster's coming is spoken in keyboard play (his place's sound tells it)",
         not gangsters, gangsters),
        ("all Orca said in the round (but its key echo) answers the game's notices",
         not untold_by_game, untold_by_game),
        (f"each clock report, score and health is told within {LAG_LIMIT} s of falling due, of "
         "the key that scored, of the meter's change; a health only as the meter shows it",
         not late, late),
        ("every hit taken is told as 'Health N.'", bool(meter) and not untold,
         untold or "no hit was taken"),
        ("the clock's milestones are all said, '60 seconds left.' to '1.'",
         all(m in first for m in MILESTONES), sorted(first, key=MILESTONES.get)),
        ("a score was said in the round", bool(scores), None),
    ]
    # The countdown: each number within its own second (held above), so about a second apart,
    # and first said in order.
    five = [first.get(m) for m in LAST_FIVE]
    checks.append(("the last five seconds are counted '5.' to '1.', in order",
                   None not in five and five == sorted(five),
                   [(m, round(since_enter(said[i][0]), 2) if i is not None else None)
                    for m, i in zip(LAST_FIVE, five)]))
    # The box's score is the last one said: no hit went unsaid at the end.
    box = re.search(r"You (?:won|lost) with a score of (\d+)\.", "\n".join(
        said[i][1] for i in range(end, min(end + 3, len(said)))))
    said_last = max(scores, default=None)
    checks.append(("the end box's score is the last score said in the round",
                   box is not None and int(box.group(1)) == said_last,
                   (box.group(0) if box else None, said_last)))
    checks.append(("the long descriptions (the title's, the street's) are not read once the "
                   "round has begun",
                   not any(STREET_LONG in said[i][1] or TITLE_BY_EAR in said[i][1]
                           for i in in_round), None))

    # The table.
    echoed = sorted(between(p, s) for p, s in zip(pressed, digits))
    slow = sorted(between(speech.told[i], said[i][0]) for i in in_round if i in speech.told)
    worst = {}
    for ns in notes.values():
        for why, lag, _ in ns:
            kind = why.split()[0]
            worst[kind] = max(worst.get(kind, lag), lag)
    rows = [f"The round as Orca said it. t: seconds from the player's Enter on 'Play the Game' "
            f"({enter}) to Orca saying it; the round's clock started at {start:.2f} (its caption's "
            f"seconds as Orca heard them). lag: from when a report fell due (its second; the key "
            f"that scored; the score or health caption's change) to when the game's notice "
            f"reached Orca; orca: Orca's own delay in saying it, not counted.",
            f"Left out: Orca's echo of {len(echoes)} of the {len(presses)} digits pressed"
            + (f" (Orca logged the keys {echoed[len(echoed) // 2] * 1000:.0f} ms after the "
               f"press at the median, {echoed[-1] * 1000:.0f} ms at most)"
               if echoed and len(presses) == len(digits) else "")
            + (f"; the Enter {between(enter, orca_enter) * 1000:.0f} ms after" if orca_enter
               else "")
            + (f". Orca's own delay: {slow[len(slow) // 2]:.2f} s at the median, {slow[-1]:.2f} "
               f"s at most." if slow else "."),
            "Worst lags: " + ", ".join(f"from {k} {v:+.2f} s" for k, v in sorted(worst.items()))
            + f" (limit {LAG_LIMIT} s).",
            f"{'t':>6}  {'lag':>11}  {'orca':>5}  said"]
    for i in in_round:
        stamp, text, echo = said[i]
        if echo:
            continue
        ns = notes.get(i, [])
        lag = " ".join(f"{n[1]:+.2f}" + ("" if n[2] else "!") for n in ns) or "-"
        orca = f"{between(speech.told[i], stamp):.2f}" if i in speech.told else "-"
        why = "; ".join(n[0] for n in ns)
        line = " ".join(text.split())
        if len(line) > 60:
            line = line[:57] + "..."
        rows.append(f"{since_enter(stamp):6.2f}  {lag:>11}  {orca:>5}  {line}" +
                    (f"  ({why})" if why else ""))
    if others:
        rows.append("Also said in the round: " + "; ".join(sorted(set(others))))
    return rows, checks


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
