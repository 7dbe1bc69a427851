#!/usr/bin/python3
"""Holds the game's faces, which keep only the glyphs the game needs, to every text a label can
show (written by web_label_texts): each character must be in the face it is drawn in. The faces
are the site's (its fonts/fonts.css) or the desktop program's (the faces.json beside them).
Debian's Python, for Debian's fontTools.

Usage: glyphs.py SITE_DIR|FACES_JSON WEB_LABEL_TEXTS WORK_DIR
"""
import json
import os
import re
import subprocess
import sys

from fontTools.ttLib import TTFont


def faces(where):
    """(family, bold) -> the characters the face holds."""
    if where.endswith('.json'):
        with open(where, encoding='utf-8') as listed:
            entries = [(f['family'], f['weight'], os.path.join(os.path.dirname(where), f['file']))
                       for f in json.load(listed)]
    else:
        with open(os.path.join(where, 'fonts', 'fonts.css'), encoding='utf-8') as css:
            rules = re.findall(r'@font-face\s*{([^}]*)}', css.read())
        entries = [(re.search(r'font-family:\s*"([^"]+)"', rule).group(1),
                    int(re.search(r'font-weight:\s*(\d+)', rule).group(1)),
                    os.path.join(where, 'fonts', re.search(r'url\("([^"]+)"\)', rule).group(1)))
                   for rule in rules]
    return {(family, weight >= 700): set(map(chr, TTFont(path).getBestCmap()))
            for family, weight, path in entries}


def main(where, program, work):
    os.makedirs(work, exist_ok=True)
    dump = os.path.join(work, 'label-texts.json')
    subprocess.run([program, dump], check=True)
    with open(dump, encoding='utf-8') as texts:
        drawn = json.load(texts)
    held = faces(where)
    faults = []
    for face in drawn:
        key = (face['family'], face['bold'])
        if key not in held:
            faults.append(f'no face for {key}, which draws {face["texts"][0]!r}')
            continue
        for text in face['texts']:
            missing = sorted({c for c in text if c != '\n'} - held[key])
            if missing:
                faults.append(f'{key[0]}{" bold" if key[1] else ""} lacks {"".join(missing)!r} '
                              f'for {text[:60]!r}')
    count = sum(len(face['texts']) for face in drawn)
    if faults:
        print('\n'.join(faults))
        sys.exit(1)
    print(f'{count} label texts in {len(drawn)} faces: every glyph is in its face')


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
