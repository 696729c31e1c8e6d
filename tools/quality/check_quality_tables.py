#!/usr/bin/env python3
"""Checks the tables of the name checks (data/names/).

The generated ones must be what make_quality_tables.py makes now; the hand-written ones must be
well formed: homophones.txt has every word once, under a category, two to four Chinese
characters (an explicit reading after "=" has one syllable a character); confusables.txt puts no
character in two groups and no group of fewer than two characters.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
NAMES = os.path.join(ROOT, "data", "names")


def lines(name):
    with open(os.path.join(NAMES, name), encoding="utf-8") as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#")]


def main():
    errors = []
    seen, category, counts = set(), None, {}
    for l in lines("homophones.txt"):
        if l.startswith("【") and l.endswith("】"):
            category = l[1:-1]
            continue
        word, _, reading = l.partition("=")
        word = word.strip()
        if category is None:
            errors.append("%s: no category" % word)
        if not re.fullmatch(r"[\u4e00-\u9fff]{2,4}", word):
            errors.append("%s: not two to four Chinese characters" % word)
        if reading and len(reading.split()) != len(word):
            errors.append("%s: reading %s does not match" % (word, reading))
        if word in seen:
            errors.append("%s: twice" % word)
        seen.add(word)
        counts[category] = counts.get(category, 0) + 1
    owner = {}
    for g in lines("confusables.txt"):
        if len(g) < 2:
            errors.append("confusable group %s too small" % g)
        for c in g:
            if c in owner:
                errors.append("%s in %s and %s" % (c, owner[c], g))
            owner[c] = g
    gen = subprocess.run([sys.executable, os.path.join(HERE, "make_quality_tables.py"), "--check"],
                         capture_output=True, text=True)
    if gen.returncode:
        errors.append("generated tables differ:\n" + gen.stdout + gen.stderr)
    for k, v in counts.items():
        print("谐音词 %s: %d" % (k, v))
    print("易混字组: %d" % len(lines("confusables.txt")))
    for e in errors:
        print("ERROR", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
