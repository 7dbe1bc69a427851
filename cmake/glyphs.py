#!/usr/bin/env python3
"""Writes the characters the web faces must keep: printable ASCII (every number, every name a
player types back at a box) and every other character in the game's string literals.

Usage: glyphs.py OUTPUT.txt SOURCE...
"""
import re
import sys

# A C++ string literal, escapes and all; its non-ASCII characters are written as they are.
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def main(out, sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding='utf-8') as source:
            for literal in LITERAL.findall(source.read()):
                chars.update(c for c in literal if ord(c) > 0x7F)
    with open(out, 'w', encoding='utf-8') as text:
        text.write(''.join(sorted(chars)))


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
