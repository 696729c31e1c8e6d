#!/usr/bin/env python3
"""Generates the tables of the name checks (data/names/) from their sources.

Sources:
  * Unihan 15.0.0 (Debian unicode-data, read through tools/chardata/unihan.py):
      kTGH       serial in the 2013 list of standard characters (通用规范汉字表):
                 1-3500 level 1, 3501-6500 level 2, the rest level 3;
      kTGHZ2013  readings of the 2013 standard dictionary;
      kHanyuPinlu  how often each reading occurs in a modern text corpus;
      kFrequency   the frequency class (1 most frequent ... 5) of a character in a corpus of
                   Chinese Usenet postings; a character without it was seldom met there.
  * data/engine/char_readings.txt  the program's first (usual) reading of each character;
  * data/service/name_pools.txt    the name pools of the classic run;
  * data/service/char_words.txt    the common words of the dictionary pages.

Outputs (UTF-8, LF):
  char_levels.txt   "1 字字字…", "2 …", "3 …" (60 characters a line, in serial order);
  polyphones.txt    "字 usual other…": characters of levels 1-2 with more than one common
                    reading; neutral readings do not count, a reading counts as common when the
                    corpus counts it in at least 2 of 100 occurrences of the character (all the
                    dictionary's readings count when the corpus does not know the character);
                    the usual reading first; name_readings.txt adds the readings that names
                    use although the corpus seldom does (单 shàn, 曾 zēng);
  name_frequency.txt  "名 n" for every given name of the pools (n = pools listing it), then
                    "字 c n" for every character used in the pools' names (n = names using it).
  char_frequency.txt  "n 字字字…" for the frequency classes 1-5 of kFrequency (60 a line), the
                    frequency list that, with the name pools and the published name lists, tells
                    whether a level-2 character is rare in use;
  common_words.txt  the two- and three-character words of char_words.txt, 30 a line, so that a
                    full name that reads as a common word (高兴, 周到) is noticed.

Usage: python3 make_quality_tables.py [--check]
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "chardata"))
import unihan  # noqa: E402

OUT = os.path.join(ROOT, "data", "names")
COMMON_SHARE = 0.02


def first_readings():
    first = {}
    with open(os.path.join(ROOT, "data", "engine", "char_readings.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                for c in parts[1]:
                    first[c] = parts[0]
    return first


def levels(uh):
    by = {1: [], 2: [], 3: []}
    for c, info in uh.items():
        v = info.get("kTGH")
        if not v:
            continue
        serial = int(v.split()[0].split(":")[1])
        level = 1 if serial <= 3500 else 2 if serial <= 6500 else 3
        by[level].append((serial, c))
    lines = []
    for level in (1, 2, 3):
        chars = "".join(c for _, c in sorted(by[level]))
        for i in range(0, len(chars), 60):
            lines.append("%d %s" % (level, chars[i:i + 60]))
    return lines, {c: lv for lv in by for _, c in by[lv]}


def pinlu(info):
    out = {}
    for m in re.finditer(r"(\S+?)\((\d+)\)", info.get("kHanyuPinlu", "")):
        out[unihan.numbered(m.group(1))] = out.get(unihan.numbered(m.group(1)), 0) + int(m.group(2))
    return out


def name_readings():
    out = {}
    with open(os.path.join(HERE, "name_readings.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                c, r = line.split()
                out.setdefault(c, []).append(r)
    return out


def polyphones(uh, level_of, first):
    extra = name_readings()
    lines = []
    for c in sorted(level_of, key=lambda c: (level_of[c], c)):
        if level_of[c] > 2:
            continue
        info = uh[c]
        readings = [r for r in unihan.readings_of(info, "kTGHZ2013") if not r.endswith("5")]
        counts = pinlu(info)
        total = sum(counts.values())
        if total:
            readings = [r for r in readings if counts.get(r, 0) >= COMMON_SHARE * total]
        readings += [r for r in extra.get(c, []) if r not in readings]
        usual = first.get(c)
        if usual and not usual.endswith("5") and usual not in readings:
            readings.insert(0, usual)
        if len(readings) < 2:
            continue
        if usual in readings:
            readings.remove(usual)
            readings.insert(0, usual)
        lines.append("%s %s" % (c, " ".join(readings)))
    return lines


def char_frequency(uh):
    by = {}
    for c, info in uh.items():
        v = info.get("kFrequency")
        if v:
            by.setdefault(int(v), []).append(c)
    lines = []
    for cls in sorted(by):
        chars = "".join(sorted(by[cls]))
        for i in range(0, len(chars), 60):
            lines.append("%d %s" % (cls, chars[i:i + 60]))
    return lines


def name_frequency():
    names = {}
    with open(os.path.join(ROOT, "data", "service", "name_pools.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\S+?\{(.*)\}", line.strip())
            if not m:
                continue
            for name in m.group(1).split("/"):
                if name:
                    names[name] = names.get(name, 0) + 1
    chars = {}
    for name in names:
        for c in set(name):
            chars[c] = chars.get(c, 0) + 1
    lines = ["名 %s %d" % (n, k) for n, k in sorted(names.items())]
    lines += ["字 %s %d" % (c, k) for c, k in sorted(chars.items())]
    return lines


def common_words():
    words = set()
    with open(os.path.join(ROOT, "data", "service", "char_words.txt"), encoding="utf-8") as f:
        for line in f:
            for item in line.rstrip("\n").split("|")[1:]:
                w = item.split("：", 1)[0].strip()
                if 2 <= len(w) <= 3 and all("\u4e00" <= c <= "\u9fff" for c in w):
                    words.add(w)
    words = sorted(words)
    return [" ".join(words[i:i + 30]) for i in range(0, len(words), 30)]


def main():
    check = "--check" in sys.argv[1:]
    uh = unihan.load_unihan()
    level_lines, level_of = levels(uh)
    head = {
        "char_levels.txt": "# 通用规范汉字表的级别（由 tools/quality/make_quality_tables.py 从 Unihan kTGH 生成；Unicode 15.0，Unicode 许可）",
        "polyphones.txt": "# 常用多音字：字、常用读音（最常用者在前），由 tools/quality/make_quality_tables.py 从 Unihan kTGHZ2013、kHanyuPinlu 生成（Unicode 许可）",
        "common_words.txt": "# 常用词（两三个字），由 tools/quality/make_quality_tables.py 从 data/service/char_words.txt 摘出（许可与本程序相同）",
        "name_frequency.txt": "# 名字库里的名字与用字次数，由 tools/quality/make_quality_tables.py 从本程序的名字库生成（许可与本程序相同）",
        "char_frequency.txt": "# 字频级别（1 最常见 … 5），由 tools/quality/make_quality_tables.py 从 Unihan kFrequency"
                              "（Unicode 15.0，Unicode 许可）生成；不在表里的字在语料中少见",
    }
    outputs = {
        "char_levels.txt": level_lines,
        "polyphones.txt": polyphones(uh, level_of, first_readings()),
        "name_frequency.txt": name_frequency(),
        "common_words.txt": common_words(),
        "char_frequency.txt": char_frequency(uh),
    }
    differ = False
    for name, lines in outputs.items():
        text = head[name] + "\n" + "\n".join(lines) + "\n"
        path = os.path.join(OUT, name)
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    print("differs:", name)
                    differ = True
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        print(name, len(lines), "lines")
    print("levels:", {lv: sum(1 for v in level_of.values() if v == lv) for lv in (1, 2, 3)})
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
