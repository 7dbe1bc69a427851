#!/usr/bin/env python3
"""Encodes the site's WebP renditions side by side, one picture per core.

Configuring the site encodes every picture it serves as WebP, and whether each WebP is kept
depends on its size, so the encoding cannot wait for the build: done one after another it was
most of the site's build time. This runs the ones still to do at once, before the configure
step walks the pictures; that walk then finds each done (its ".how" beside it) and only reads
its size.

Usage: encode-webp.py CONVERT CWEBP JOBS_FILE
Each line of JOBS_FILE is one picture, its fields separated by tabs:
    bitmap  trial_png  webp  how...
`bitmap`, if not empty, is first converted to `trial_png` (the PNG the site serves, made the
same way); `trial_png` is then encoded to `webp` with cwebp's options `how` (one a field), and
`webp.how` records the options. Exits non-zero, naming the picture, if any step fails.
"""
import concurrent.futures
import os
import subprocess
import sys


def encode(convert, cwebp, fields):
    bitmap, picture, webp, *how = fields
    if bitmap:
        subprocess.run([convert, bitmap, "-strip", "PNG24:" + picture], check=True)
    try:
        os.remove(webp + ".how")
    except FileNotFoundError:
        pass
    subprocess.run([cwebp, "-quiet", *how, "-metadata", "none", picture, "-o", webp], check=True)
    with open(webp + ".how", "w", encoding="utf-8") as done:
        done.write(";".join(how))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    convert, cwebp, jobs_file = sys.argv[1:]
    with open(jobs_file, encoding="utf-8") as jobs:
        work = [line.rstrip("\n").split("\t") for line in jobs if line.strip()]
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        running = {pool.submit(encode, convert, cwebp, fields): fields for fields in work}
        for job in concurrent.futures.as_completed(running):
            if job.exception() is not None:
                failed.append(f"{running[job][2]}: {job.exception()}")
    for line in failed:
        print(f"encode-webp.py: could not encode {line}", file=sys.stderr)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
