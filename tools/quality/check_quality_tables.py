#!/usr/bin/env python3
"""Checks the tables of the name checks (data/names/).

The generated ones must be what make_quality_tables.py makes now; confusables.txt, written by
hand, puts no character in two groups and no group of fewer than two characters. The homophone
lexicon has its own check, check_homophones.py.
"""

import os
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
    print("易混字组: %d" % len(lines("confusables.txt")))
    for e in errors:
        print("ERROR", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
