#!/usr/bin/env python3
"""Checks the tables of the name checks (data/names/).

The generated ones must be what make_quality_tables.py makes now. The hand-written ones:
  * confusables.txt puts no character in two groups and no group of fewer than two characters;
  * name_readings.txt gives every character of the pools that the pinyin table reads more than one
    way (neutral readings aside) its name reading, once; a reading is one of the character's own,
    the flag is 疑 or 定, the reason is not empty; a two-character entry has a reading each;
  * popular_names.txt has three fields a line, a known kind, Chinese items, full names of two or
    three characters.
The homophone lexicon has its own check, check_homophones.py.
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


def pinyin_table():
    readings = {}
    for name in ("pinyin_table.txt", "pinyin_table_gbk.txt"):
        with open(os.path.join(ROOT, "data", "engine", name), encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    for c in parts[1]:
                        readings.setdefault(c, set()).add(parts[0])
    return readings


def pool_chars():
    chars = set()
    for name in ("name_pools.txt", "char_pools.txt"):
        with open(os.path.join(ROOT, "data", "service", name), encoding="utf-8") as f:
            for line in f:
                m = re.match(r"\S+?\{(.*)\}", line.strip())
                if m:
                    chars.update(m.group(1).replace("/", ""))
    return chars


# Readings that names take from the classics and that the program's pinyin table does not list.
CLASSICAL = {"乐": {"yao4"}}  # 知者乐水，仁者乐山


def check_name_readings(errors):
    readings = pinyin_table()
    for c, extra in CLASSICAL.items():
        readings.setdefault(c, set()).update(extra)
    seen, doubtful = set(), 0
    for l in lines("name_readings.txt"):
        parts = l.split()
        word = parts[0]
        n = len(word)
        if n not in (1, 2) or len(parts) < n + 3:
            errors.append("name_readings: malformed line %s" % l)
            continue
        if word in seen:
            errors.append("name_readings: %s twice" % word)
        seen.add(word)
        for c, r in zip(word, parts[1:n + 1]):
            if r not in readings.get(c, ()):
                errors.append("name_readings: %s is not a reading of %s" % (r, c))
        if parts[n + 1] not in ("疑", "定"):
            errors.append("name_readings: %s has flag %s" % (word, parts[n + 1]))
        doubtful += parts[n + 1] == "疑"
    missing = [c for c in sorted(pool_chars())
               if len({r for r in readings.get(c, ()) if not r.endswith("5")}) > 1 and c not in seen]
    if missing:
        errors.append("name_readings: no name reading for %s" % "".join(missing))
    print("名字读音: %d 条，其中要提醒的 %d" % (len(seen), doubtful))


def check_popular_names(errors):
    kinds = {"新生儿名": 0, "全国名": 0, "全名": 0, "用字": 0}
    for l in lines("popular_names.txt"):
        parts = l.split("|")
        if len(parts) != 3 or parts[0] not in kinds or not parts[1]:
            errors.append("popular_names: malformed line %s" % l)
            continue
        for item in parts[2].split():
            if not re.fullmatch(r"[\u4e00-\u9fff]+", item) or \
                    (parts[0] == "全名" and len(item) not in (2, 3)) or \
                    (parts[0] == "用字" and len(item) != 1):
                errors.append("popular_names: bad item %s" % item)
            kinds[parts[0]] += 1
    print("公布的名单: " + "，".join("%s %d" % kv for kv in kinds.items()))


def main():
    errors = []
    check_name_readings(errors)
    check_popular_names(errors)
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
