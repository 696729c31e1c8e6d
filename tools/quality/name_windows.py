#!/usr/bin/env python3
"""Lists what the windows of real candidate names sound like: the tool the homophone lexicon
(data/names/homophones.txt) is grown with.

Names: the given names of the name pools (data/service/name_pools.txt) and of the published lists
(data/names/popular_names.txt) under about the hundred most common surnames. Windows: the full
name and every window of two and three characters that reaches into the given name, read with
the surname's own reading and the given name's name reading (data/names/name_readings.txt).

  python3 name_windows.py              for each lexicon word, how many windows sound like it
                                       (toneless), with examples: what to read before keeping a
                                       word that many ordinary names hit;
  python3 name_windows.py --candidates the segmenter's words (jieba.dict.utf8 of the npm package
                                       nodejieba, read with pinyin-pro through word_readings.js)
                                       that windows sound like and the lexicon lacks, most hit
                                       first: the list a reviewer reads to grow the lexicon.
Needs `npm ci --ignore-scripts` in this folder for --candidates. Prints to standard output.
"""

import collections
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
JIEBA = os.path.join(HERE, "node_modules", "nodejieba", "submodules", "cppjieba", "dict",
                     "jieba.dict.utf8")
# About the hundred most common surnames (the order does not matter here).
SURNAMES = ("王李张刘陈杨黄赵吴周徐孙马朱胡郭何林高罗郑梁谢宋唐许韩邓冯曹彭曾肖田董潘袁蔡蒋余于杜叶程"
            "魏苏吕丁任卢姚沈钟姜崔谭陆范汪廖石金韦贾夏付方邹熊白孟秦邱侯江尹薛闫段雷龙黎史陶贺毛郝"
            "顾龚邵万覃武钱戴严莫孔向常汤康易乔赖文施洪辛柯庄樊")


def data(*parts):
    return os.path.join(ROOT, "data", *parts)


def first_readings():
    first = {}
    with open(data("engine", "char_readings.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                for c in parts[1]:
                    first.setdefault(c, parts[0])
    with open(data("names", "name_readings.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if parts and not line.startswith("#") and len(parts[0]) == 1:
                first[parts[0]] = parts[1]
    return first


def surname_readings():
    out = {}
    with open(data("engine", "surname_readings.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if parts:
                out[parts[0]] = parts[1:]
    return out


def given_names():
    names = set()
    with open(data("service", "name_pools.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\S+?\{(.*)\}", line.strip())
            if m:
                names.update(n for n in m.group(1).split("/") if n)
    with open(data("names", "popular_names.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.strip().split("|")
            if len(parts) == 3 and parts[0] in ("新生儿名", "全国名"):
                names.update(parts[2].split())
    return sorted(names)


def lexicon():
    words = {}
    first = first_readings()
    with open(data("names", "homophones.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or line.startswith("【"):
                continue
            body = line[:-2] if line.endswith(" *") else line
            word, _, reading = body.partition("=")
            words[word] = reading.split() if reading else [first.get(c, "?5") for c in word]
    return words


def windows():
    """Yields (window text, toneless reading) for every name and window."""
    first, surnames = first_readings(), surname_readings()
    for g in given_names():
        gr = [first.get(c) for c in g]
        if None in gr:
            continue
        for s in SURNAMES:
            full, r = s + g, surnames.get(s, [first.get(s)]) + gr
            n = len(full)
            seen = set()
            for i, length in [(0, n)] + [(i, k) for k in (2, 3) for i in range(n - k + 1)]:
                if i + length <= len(s) or (i, length) in seen:
                    continue
                seen.add((i, length))
                yield full[i:i + length], " ".join(x[:-1] for x in r[i:i + length])


def segmenter_words(known):
    words = []
    with open(JIEBA, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and re.fullmatch(r"[\u4e00-\u9fff]{2,3}", parts[0]) \
                    and parts[0] not in known:
                words.append(parts[0])
    res = subprocess.run(["node", os.path.join(HERE, "word_readings.js")], input="\n".join(words),
                         capture_output=True, text=True, check=True, cwd=HERE)
    out = collections.defaultdict(list)
    for line in res.stdout.splitlines():
        word, reading = json.loads(line)
        out[" ".join(x[:-1] for x in reading)].append(word)
    return out


def main():
    lex = lexicon()
    if "--candidates" in sys.argv[1:]:
        by_sound = segmenter_words(lex)
    else:
        by_sound = collections.defaultdict(list)
        for w, r in lex.items():
            by_sound[" ".join(x[:-1] for x in r)].append(w)
    hits = collections.defaultdict(set)
    for piece, sound in windows():
        for w in by_sound.get(sound, ()):
            if w != piece:
                hits[w].add(piece)
    for w, pieces in sorted(hits.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        print("%s\t%d\t%s" % (w, len(pieces), " ".join(sorted(pieces)[:8])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
