#!/usr/bin/env python3
"""Checks the homophone lexicon (data/names/homophones.txt) and prints its size by category.

Fails when:
  * the header does not name the source and the licence;
  * an entry stands outside the eight categories, or a category is unknown;
  * a word is not two to four Chinese characters, or stands twice (in any category);
  * a written reading has not one syllable a character, uses a syllable that is not a reading of
    its character in the pinyin tables (data/engine/pinyin_table*.txt; the neutral tone 5 is
    allowed on any syllable of the character), or repeats the characters' first readings (then it
    says nothing and should go);
  * a line carries anything but the word, "=" with the reading, and a final " *";
  * the lexicon holds fewer than 1,000 words.
Also prints how many words the segmenter's dictionary knows (information only; the dictionary is
read when tools/quality/node_modules exists).

Usage: python3 tools/quality/check_homophones.py
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEXICON = os.path.join(ROOT, "data", "names", "homophones.txt")
CATEGORIES = ["身体与排泄", "疾病与残障", "死亡与丧葬", "色情与粗俗", "辱骂与嘲笑", "骂人的动物",
              "不吉与倒霉", "恶名昭彰的人"]
MIN_WORDS = 1000
JIEBA = os.path.join(HERE, "node_modules", "nodejieba", "submodules", "cppjieba", "dict",
                     "jieba.dict.utf8")


def pinyin_tables():
    """{character: set of numbered readings} and {character: first reading}."""
    readings, first = {}, {}
    for name in ("pinyin_table.txt", "pinyin_table_gbk.txt"):
        with open(os.path.join(ROOT, "data", "engine", name), encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    for c in parts[1]:
                        readings.setdefault(c, set()).add(parts[0])
    with open(os.path.join(ROOT, "data", "engine", "char_readings.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                for c in parts[1]:
                    first.setdefault(c, parts[0])
    return readings, first


def parse(lines):
    """Yields (line number, category, word, reading list or None, strong, error or None)."""
    category = None
    for n, raw in enumerate(lines, 1):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        m = re.fullmatch(r"【(.+)】", line.strip())
        if m:
            category = m.group(1)
            yield n, category, None, None, False, (
                None if category in CATEGORIES else "unknown category %s" % category)
            continue
        m = re.fullmatch(r"([^\s=*]+)(?:=([a-z0-9 ]+?))?( \*)?", line)
        if not m:
            yield n, category, line, None, False, "malformed line"
            continue
        reading = m.group(2).split() if m.group(2) else None
        yield n, category, m.group(1), reading, bool(m.group(3)), None


def check(lines, readings, first):
    errors, seen, counts, strong = [], {}, {c: 0 for c in CATEGORIES}, 0
    words = []
    for n, category, word, reading, is_strong, error in parse(lines):
        where = "line %d" % n
        if error:
            errors.append("%s: %s" % (where, error))
            continue
        if word is None:
            continue
        if category is None:
            errors.append("%s: %s stands before any category" % (where, word))
            continue
        if not re.fullmatch(r"[\u4e00-\u9fff]{2,4}", word):
            errors.append("%s: %s is not two to four Chinese characters" % (where, word))
            continue
        if word in seen:
            errors.append("%s: %s already stands at line %d" % (where, word, seen[word]))
        seen[word] = n
        if reading is not None:
            if len(reading) != len(word):
                errors.append("%s: %s has %d syllables for %d characters"
                              % (where, word, len(reading), len(word)))
            else:
                for c, r in zip(word, reading):
                    ok = re.fullmatch(r"[a-z]+[1-5]", r) and (
                        r in readings.get(c, ()) or
                        (r.endswith("5") and any(x[:-1] == r[:-1] for x in readings.get(c, ()))))
                    if not ok:
                        errors.append("%s: %s is not a reading of %s (in %s)" % (where, r, c, word))
                if reading == [first.get(c) for c in word]:
                    errors.append("%s: the reading of %s repeats the first readings" % (where, word))
        counts[category] += 1
        strong += is_strong
        words.append(word)
    total = sum(counts.values())
    if total < MIN_WORDS:
        errors.append("only %d words (at least %d)" % (total, MIN_WORDS))
    return errors, counts, strong, words


def header_errors(lines):
    head = "".join(l for l in lines[:20] if l.startswith("#"))
    return [] if "出处" in head and "许可" in head else ["the header names no source or no licence"]


def main():
    with open(LEXICON, encoding="utf-8") as f:
        lines = f.readlines()
    readings, first = pinyin_tables()
    errors, counts, strong, words = check(lines, readings, first)
    errors += header_errors(lines)
    for c in CATEGORIES:
        print("谐音词 %s: %d" % (c, counts[c]))
    print("谐音词共 %d，其中声调不同也算的 %d" % (sum(counts.values()), strong))
    if os.path.exists(JIEBA):
        known = set()
        with open(JIEBA, encoding="utf-8") as f:
            for line in f:
                known.add(line.split(" ", 1)[0])
        print("分词词典收了其中 %d 个" % sum(1 for w in words if w in known))
    for e in errors:
        print("ERROR", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
