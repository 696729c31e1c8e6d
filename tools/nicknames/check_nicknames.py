#!/usr/bin/env python3
"""Check the built-in nickname list data/generators/nicknames.txt.

Checks: UTF-8 with LF line ends; one nickname a line, then exactly two empty
lines; 1,306 lines of nicknames, 902 distinct; 376 distinct of two identical
characters, 379 beginning with 小, 127 ending with 儿 (three of them also
beginning with 小), the rest of no pattern; 1,129 lines of two characters, 175
of three, 2 of four; the list opens with the twelve nicknames the window's
documentation names; every character a two-byte GBK character known to the
program's dictionary (strokes, a pinyin and an element), looked up through
`jiaming-cli char … --json`.

Usage: check_nicknames.py [--root DIR] [--cli PATH]
Prints one line per problem and exits 1, or a one-line summary and exits 0.
"""

import argparse
import json
import os
import subprocess
import sys
from collections import Counter

LIST = "data/generators/nicknames.txt"
OPENING = "阿峰 阿慧 阿静 阿美 艾艾 爱爱 安安 安琪 昂昂 宝宝 贝贝 彬彬".split()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(here)))
    ap.add_argument("--cli")
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    cli = args.cli or os.path.join(root, "build/src/cli/jiaming-cli")
    problems = []

    raw = open(os.path.join(root, LIST), "rb").read()
    if b"\r" in raw:
        problems.append("CR in the file: lines end with LF")
    text = raw.decode("utf-8")
    if not text.endswith("\n\n\n") or text.endswith("\n\n\n\n"):
        problems.append("the list must end with one line end and two empty lines")
    lines = text.split("\n")[:-3]
    for i, line in enumerate(lines, 1):
        if not line or line != line.strip():
            problems.append(f"line {i}: empty or with spaces: {line!r}")
    distinct = set(lines)
    shape = {
        "lines": (len(lines), 1306),
        "distinct": (len(distinct), 902),
        "doubled": (sum(1 for n in distinct if len(n) == 2 and n[0] == n[1]), 376),
        "beginning with 小": (sum(1 for n in distinct if n[0] == "小"), 379),
        "ending with 儿": (sum(1 for n in distinct if n[-1] == "儿"), 127),
        "both 小 and 儿": (sum(1 for n in distinct if n[0] == "小" and n[-1] == "儿"), 3),
    }
    lengths = Counter(len(n) for n in lines)
    shape.update({f"lines of {k} characters": (lengths.get(k, 0), v) for k, v in {2: 1129, 3: 175, 4: 2}.items()})
    for what, (got, want) in shape.items():
        if got != want:
            problems.append(f"{what}: {got}, expected {want}")
    if lines[: len(OPENING)] != OPENING:
        problems.append(f"the list opens with {lines[:len(OPENING)]}, expected {OPENING}")

    # (The deny list of the name pools is not applied: 蛋蛋 or 小草 are fine as pet names.)
    chars = sorted({c for n in distinct for c in n})
    for c in chars:
        try:
            g = c.encode("gbk")
        except UnicodeEncodeError:
            g = b""
        if len(g) != 2 or g[0] < 0x81 or g[1] < 0x40:
            problems.append(f"{c}: not a two-byte GBK character")

    if os.path.isfile(cli) and os.access(cli, os.X_OK):
        run = subprocess.run([cli, "char", "".join(chars), "--json"], capture_output=True, timeout=300)
        if run.returncode != 0:
            problems.append(f"{cli}: exit status {run.returncode}")
        else:
            rows = json.loads(run.stdout.decode("utf-8"))
            for c, row in zip(chars, rows):
                if row.get("char") != c:
                    problems.append(f"{cli}: rows out of step at {c}")
                    break
                if not (row.get("kangxiStrokes", 0) > 0 and row.get("pinyin") and row.get("element") in set("金木水火土")):
                    problems.append(f"{c}: not fully known to the dictionary: {row}")
    else:
        problems.append(f"{cli}: command-line tool not found (see --cli)")

    for p in problems:
        print(f"{LIST}: {p}")
    if problems:
        return 1
    print(f"{LIST}: {len(lines)} lines, {len(distinct)} nicknames, {len(chars)} characters: fine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
