#!/usr/bin/python3
"""Plays the real game the way a screen reader user meets it, through the desktop's
accessibility bus (AT-SPI): on every screen it reads the tree and compares it with what the
screens' designs say a reader should meet (design_dump's JSON), checks where the focus is,
reads the credits line before and after a tick and the score before and after a hit on a
gangster found by its accessible place, and listens to what the round tells a reader.

Usage: screen_reader.py DESIGN_JSON OUT_FOLDER READY_FILE
(it makes READY_FILE once it listens; the game starts after; keys and clicks go through xdotool)
"""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# The health meter reads as text ("Health: 7 of 10"): readers say a progress bar in percent.
ROLE_OF = {"text": "label", "heading": "heading", "picture": "image", "meter": "label"}
EVENTS = []


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def pump(seconds=0.0):
    """Lets the bus deliver what it has, for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, seconds, check):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        try:
            value = check()
        except Exception:  # an object that went away while we looked
            value = None
        if value:
            return value
        time.sleep(0.05)
    fail(f"{what} (waited {seconds} s)")


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def chord(modifier, letter):
    """Types modifier+letter as a person does, holding the modifier a moment first. With a
    reader on the bus, Qt passes each key through the accessibility registry before the
    window sees it; a modifier pressed a few milliseconds before the letter (as xdotool's
    own chords are) can arrive after it, and the menu bar then takes the Alt release for a
    lone Alt tap and closes the menu it just opened."""
    subprocess.run(["xdotool", "keydown", modifier], check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "key", letter], check=True)
    time.sleep(0.1)
    subprocess.run(["xdotool", "keyup", modifier], check=True)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "Vescarro's Quorvane":
            return a
    return None


def active_frame(description):
    """The game's window that is active and says which screen it is (first: a window may say
    more, as how to play from the keyboard or the texts a page reads on arrival)."""
    a = app()
    if a is None:
        return None
    for i in range(a.childCount):
        w = a.getChildAtIndex(i)
        if w is not None and w.getRoleName() == "frame" and \
                w.description.startswith(description) and \
                w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def game_windows_shown():
    """How many windows of the game the X server shows (a menu that opens is one more)."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app().get_process_id())],
                         capture_output=True, text=True).stdout
    return len(out.split())


def app_windows():
    a = app()
    if a is None:
        return []
    windows = [a.getChildAtIndex(i) for i in range(a.childCount)]
    return [w for w in windows if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]


def walk(acc, depth=0):
    yield acc, depth
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def focused(frame):
    for acc, _ in walk(frame):
        if acc.getState().contains(pyatspi.STATE_FOCUSED):
            return acc
    return None


def norm(text):
    return text.replace("\r\n", "\n")


def tree_text(frame):
    lines = []
    for acc, depth in walk(frame):
        states = acc.getState()
        if not states.contains(pyatspi.STATE_SHOWING) and acc.getRoleName() != "frame":
            continue
        line = "  " * depth + f"{acc.getRoleName()}: {acc.name!r}"
        if acc.description:
            line += f" ({acc.description})"
        if states.contains(pyatspi.STATE_FOCUSED):
            line += " [focused]"
        lines.append(line)
    return "\n".join(lines)


def check_screen(design, name, out, focus, fresh=True):
    """Reads the screen that opened: every item of its design there, by role and whole name
    (when `fresh`, as it loads); its buttons and menu items named; the focus where a reader
    expects it."""
    screen = design[name]
    frame = wait_for(f"{name} did not become the active window", 10,
                     lambda: active_frame(screen["description"]))
    shown = {}
    for acc, _ in walk(frame):
        if acc.getState().contains(pyatspi.STATE_SHOWING):
            shown.setdefault((acc.getRoleName(), norm(acc.name)), acc)
    for item in screen["items"] if fresh else []:
        if (ROLE_OF[item["role"]], norm(item["name"])) not in shown:
            fail(f"{name}: no {ROLE_OF[item['role']]} reads {item['name'][:80]!r}")
    for button in screen["buttons"]:
        acc = shown.get(("push button", button["name"]))
        if acc is None:
            fail(f"{name}: no button {button['name']!r}")
        if acc.description != button["description"]:
            fail(f"{name}: button {button['name']!r} is described as {acc.description!r}")
    # Menu items count whether their menu is open or not.
    menu_items = {norm(acc.name) for acc, _ in walk(frame) if acc.getRoleName() == "menu item"}
    for caption in screen["menu_items"]:
        if caption not in menu_items:
            fail(f"{name}: no menu item {caption!r}")
    if focus is not None:
        wait_for(f"{name}: the focus is not on {focus!r}", 5,
                 lambda: (f := focused(frame)) is not None and f.name == focus)
    if fresh:
        with open(f"{out}/accessible-{name}.txt", "w") as f:
            f.write(tree_text(frame) + "\n")
    return frame


def child_named(frame, predicate):
    for acc, _ in walk(frame):
        if acc.getState().contains(pyatspi.STATE_SHOWING) and predicate(acc):
            return acc
    return None


def told(what, name):
    """Readers that keep what they have read (as Orca does) learn of a new caption only from
    the event that announces it."""
    wait_for(f"no reader was told that {what} now reads {name!r}", 2, lambda: any(
        e[1] == "object:property-change:accessible-name" and e[2] == name for e in EVENTS))


def listen(event):
    try:
        name = event.source.name if event.source else ""
    except Exception as e:
        name = f"<error {e}>"
    EVENTS.append((time.monotonic(), event.type, name))


def main():
    design = json.load(open(sys.argv[1]))
    out = sys.argv[2]
    ready = sys.argv[3]
    # A reader is on the bus before the game starts, as a screen reader is on a desktop: a
    # program learns who listens when it joins the bus, and a listener that registers while
    # it joins may go unheard.
    pyatspi.Registry.registerEventListener(
        listen, "object:property-change:accessible-name", "object:property-change:accessible-value",
        "object:children-changed", "object:state-changed:showing")
    pump(0.2)
    open(ready, "w").close()

    # The title screen, and its credits line before and after the ticker's first tick.
    title = check_screen(design, "frmTitle", out, "Play the Game")
    credits = child_named(title, lambda a: a.getRoleName() == "label" and a.name == "Vescarro's Quorvane")
    if credits is None:
        fail("the credits line does not read the title")
    wait_for("the credits line never read 'Pellworth - Programmer'", 10,
             lambda: credits.name == "Pellworth - Programmer")
    told("the credits line", "Pellworth - Programmer")

    # How To Play from the keyboard: a reader meets the box by its title and its text, and
    # when it closes, the title screen with the focus where it was.
    # The menu is a window of its own: it is open once the X server shows one more window.
    shown = game_windows_shown()
    chord("alt", "h")
    wait_for("Alt+H did not open the Help menu", 5, lambda: game_windows_shown() > shown)
    key("Return")
    box = wait_for("How To Play did not open as a window a reader meets", 5,
                   lambda: next((w for w in app_windows() if w.name == "How To Play"), None))
    said = " ".join(norm(a.name) + " " + norm(a.description) for a, _ in walk(box))
    if "You are an agent of the IRS." not in said:
        fail(f"How To Play does not read its text: {said[:200]!r}")
    with open(f"{out}/accessible-how-to-play.txt", "w") as f:
        f.write(tree_text(box) + "\n")
    key("Return")
    wait_for("How To Play did not close", 5,
             lambda: all(w.name != "How To Play" for w in app_windows()))
    check_screen(design, "frmTitle", out, "Play the Game", fresh=False)

    # The history pages, from the keyboard: Tab to "Skip the Game", then ">" each time.
    key("Tab", "Return")
    check_screen(design, "frmInfo", out, ">")
    key("Return")
    check_screen(design, "frmInfo2", out, ">")
    key("Return")
    check_screen(design, "frmInfo3", out, ">")
    key("Return")
    check_screen(design, "frmInfo4", out, "Title")
    key("Return")
    check_screen(design, "frmTitle", out, "Play the Game")

    # A round: the score before and after a hit on a gangster found by where the reader says
    # it is; the health meter falls when a gangster's shot lands.
    key("Return")
    game = check_screen(design, "frmGameMain", out, None)
    score = child_named(game, lambda a: a.getRoleName() == "label" and a.name == "Score: 0")
    clock = child_named(game, lambda a: a.getRoleName() == "label" and a.name.startswith("Time: "))
    meter = child_named(game, lambda a: a.getRoleName() == "label" and
                        a.name.startswith("Health: "))
    if score is None or clock is None or meter is None:
        fail("the round has no score, clock or health meter")
    if meter.name != "Health: 10 of 10":
        fail(f"a fresh round's health reads {meter.name!r}")
    gangster = wait_for("no gangster ever appeared", 15, lambda: child_named(
        game, lambda a: a.getRoleName() == "image" and a.name.startswith("Gangster")))
    x, y, w, h = gangster.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"],
                   check=True)
    wait_for("the score did not read 'Score: 1' after the hit", 5, lambda: score.name == "Score: 1")
    told("the score", "Score: 1")
    # A reader's own command shoots too: the next gangster's action "shoot".
    gangster = wait_for("no second gangster ever appeared", 15, lambda: child_named(
        game, lambda a: a.getRoleName() == "image" and a.name.startswith("Gangster")))
    action = gangster.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if names != ["shoot"]:
        fail(f"a gangster offers the actions {names}, not ['shoot']")
    action.doAction(0)
    wait_for("the score did not read 'Score: 2' after the shoot action", 5,
             lambda: score.name == "Score: 2")
    hit_at = wait_for("no gangster's shot ever landed", 20,
                      lambda: meter.name != "Health: 10 of 10" and time.monotonic())
    value = meter.queryValue().currentValue
    if meter.name != f"Health: {int(value)} of 10":
        fail(f"the health meter reads {meter.name!r} with the value {value}")
    pump(1.0)
    # What a reader heard: the hit on the player as a change of the meter; the clock only as
    # its own caption changing, once a second, nothing shown or added.
    meter_events = [e for e in EVENTS if e[2].startswith("Health: ") and e[0] <= hit_at + 0.5]
    if not meter_events:
        fail("a reader was not told of the shot that hit the player")
    clock_events = [e for e in EVENTS if e[2].startswith("Time: ")]
    if any(not e[1].startswith("object:property-change") for e in clock_events):
        fail(f"the clock tells readers more than its caption: {clock_events}")
    span = max(1.0, clock_events[-1][0] - clock_events[0][0]) if clock_events else 1.0
    if len(clock_events) > span + 2:
        fail(f"the clock floods readers: {len(clock_events)} events in {span:.1f} s")
    print(f"screen reader: every screen read whole; score and health followed; "
          f"{len(clock_events)} clock events in {span:.1f} s")


if __name__ == "__main__":
    main()
