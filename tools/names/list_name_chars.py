#!/usr/bin/env python3
"""List every character the name generators can put into a given name, with where it comes from.

Sources (all in this repository):
  hs    the high-score pools of the built-in naming configuration (data/engine/naming_config.txt,
        field 4: the male pool, "{|}", the female pool, items separated by backslashes)
  name  the classic name pools (data/service/name_pools.txt, lines 男2{…} 女3_1{…} …)
  char  the classic character pools, which the screening generator uses too (data/service/char_pools.txt)
  poem  the poetry name-character list that picks characters out of the poem grid
        (data/poetry/name_chars.txt). The whole poem corpus can reach the grid, but only characters of
        this list are offered as name characters; it holds the corpus characters of 通用规范汉字表
        levels 1 and 2 that naming uses, so it is the set we cover for poetry.
  nick  the nicknames (data/generators/nicknames.txt)

Output: one line per character, "字<TAB>sources<TAB>male uses<TAB>female uses", in priority order
(high-score and classic pools first, then the character pools, the poetry list, the nicknames).
Used by tools/names/check_char_meanings.py; run it by hand to see the set.
"""
import argparse
import os
import re
import sys

ORDER = ["hs", "name", "char", "poem", "nick"]


def is_han(c):
    return "\u3400" <= c <= "\u9fff" or "\uf900" <= c <= "\ufaff"


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def collect(root):
    """Return {char: {"src": set, "m": int, "f": int}} and the order of first appearance."""
    chars = {}
    order = []

    def add(c, src, sex=None):
        if not is_han(c):
            return
        if c not in chars:
            chars[c] = {"src": set(), "m": 0, "f": 0}
            order.append(c)
        chars[c]["src"].add(src)
        if sex:
            chars[c][sex] += 1

    cfg = read(root, "data/engine/naming_config.txt").rstrip("\r\n").split("/")
    if len(cfg) != 5 or "{|}" not in cfg[3]:
        sys.exit("naming_config.txt: unexpected layout")
    male, female = cfg[3].split("{|}", 1)
    for sex, pool in (("m", male), ("f", female)):
        for item in pool.split("\\"):
            for c in item:
                add(c, "hs", sex)
    for rel, src in (("data/service/name_pools.txt", "name"), ("data/service/char_pools.txt", "char")):
        for line in read(root, rel).splitlines():
            m = re.match(r"^(男|女)", line)
            sex = {"男": "m", "女": "f"}.get(m.group(1)) if m else None
            body = line[line.find("{") + 1:] if "{" in line else line
            for c in body:
                add(c, src, sex)
    for c in read(root, "data/poetry/name_chars.txt"):
        add(c, "poem")
    for line in read(root, "data/generators/nicknames.txt").splitlines():
        if line.startswith("#"):
            continue
        for c in line:
            add(c, "nick")
    rank = {c: min(ORDER.index(s) for s in v["src"]) for c, v in chars.items()}
    order.sort(key=lambda c: rank[c])
    return chars, order


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("--summary", action="store_true", help="print counts by source only")
    args = ap.parse_args()
    chars, order = collect(args.root)
    if args.summary:
        for s in ORDER:
            print("%s\t%d" % (s, sum(1 for v in chars.values() if s in v["src"])))
        print("all\t%d" % len(chars))
        return
    for c in order:
        v = chars[c]
        print("%s\t%s\t%d\t%d" % (c, ",".join(s for s in ORDER if s in v["src"]), v["m"], v["f"]))


if __name__ == "__main__":
    main()
