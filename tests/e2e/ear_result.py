#!/usr/bin/python3
"""The end of a round played by ear, read once it is over: the end box's text, through the
desktop's accessibility bus (started only then, so that the round itself was played with no
assistive technology about). Prints "won SCORE" or "lost SCORE".

Usage: ear_result.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_reader import app, fail, wait_for, walk  # noqa: E402

END_BOXES = ("You Win!", "You Lost!")


def end_box():
    a = app()
    if a is None:
        return None
    for i in range(a.childCount):
        w = a.getChildAtIndex(i)
        if w is not None and w.name in END_BOXES:
            return w
    return None


def main():
    box = wait_for("no end box reached the accessibility bus", 20, end_box)
    said = " ".join(f"{acc.name} {acc.description}" for acc, _ in walk(box))
    found = re.search(r"You (won|lost) with a score of (\d+)\.", said)
    if found is None:
        fail(f"the end box does not tell the score: {said[:200]!r}")
    print(found.group(1), found.group(2))


if __name__ == "__main__":
    main()
