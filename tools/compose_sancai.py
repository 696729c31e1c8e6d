#!/usr/bin/env python3
"""Compose the three-talents (三才) tables in data/engine/.

Writes
  data/engine/sancai_luck.txt  125 lines  |triple|三才|基础运|成功运|
  data/engine/sancai_text.txt  125 blocks of five lines (see write_texts)

A triple is the elements of 天格, 人格 and 地格 in that order, e.g. 土木金
means 天格 土, 人格 木, 地格 金.  Rows follow the order in which the screening
database and the three-talents chooser list the triples (ORDER below).

Lucks
  三才   the traditional grade of the whole triple (GRADE_JI / GRADE_PING,
         every other triple 凶); it is data, not derived.
  基础运 人格 r with 地格 d: d generates r or same element -> 吉;
         r generates d or r overcomes d -> 平; d overcomes r -> 凶.
  成功运 天格 t with 人格 r: t generates r or r generates t -> 吉;
         same element -> 平, but 金金 and 火火 -> 凶; any overcoming -> 凶.
  Generating cycle 木→火→土→金→水→木; overcoming 木克土 土克水 水克火 火克金 金克木.

Texts
  Every block is written by hand in tools/sancai_texts.txt, one section per
  triple (see the head of that file).  This script only lays the written
  sections out in the table's line format and adds the lucks; it composes no
  sentence of its own.  A triple that has no section yet keeps the block it
  has in the current output file.

Usage: python3 tools/compose_sancai.py [--out DIR]   (default: data/engine)
Standard library only; output is UTF-8 with LF line ends.
"""

import argparse
import os
import sys

ELEMENTS = "木火土金水"

ORDER = (
    "金金火 火水木 火水火 火水土 火水金 火水水 土木木 土木火 土木土 土木金 "
    "土木水 土火木 土火火 土火土 土火金 土火水 土土木 土土火 土土土 土土金 "
    "土土水 土金木 土金火 土金土 土金金 土金水 土水木 土水火 土水土 土水金 "
    "土水水 金木木 金木火 金木土 金木金 金木水 金火木 金火火 金火土 金火金 "
    "金火水 金土木 金土火 金土土 金土金 金土水 金金木 金金土 金金金 金金水 "
    "金水木 金水火 金水土 金水金 金水水 水木木 水木火 水木土 水木金 水木水 "
    "水火木 水火火 水火土 水火金 木木木 木木火 木木土 木木金 木木水 木火木 "
    "木火火 木火土 木火金 木火水 木土木 木土火 木土土 木土金 木土水 木金木 "
    "木金火 木金土 木金金 木金水 木水木 木水火 木水土 木水金 木水水 火木木 "
    "火木火 火木土 火木金 火木水 火火木 火火火 火火土 火火金 火火水 火土木 "
    "火土火 火土土 火土金 火土水 火金木 火金火 火金土 火金金 火金水 水火水 "
    "水土木 水土火 水土土 水土金 水土水 水金木 水金火 水金土 水金金 水金水 "
    "水水木 水水火 水水土 水水金 水水水"
).split()

GRADE_JI = set(
    "土火木 土火土 土土火 土土土 土土金 土金土 土金金 金土土 金土金 金金土 "
    "金水金 水木木 水木土 木木木 木木火 木木土 木火木 木火土 木水木 火木木 "
    "火木火 火木土 火火木 火土火 火土土 水金土".split()
)
GRADE_PING = set(
    "土木木 土木火 土火火 土火金 金土木 金土火 水木火 木火火 木土火 木水水 "
    "火火火 火土木 水金金".split()
)


def generates(a, b):
    return (ELEMENTS.index(a) + 1) % 5 == ELEMENTS.index(b)


def overcomes(a, b):
    return (ELEMENTS.index(a) + 2) % 5 == ELEMENTS.index(b)


def sancai_grade(triple):
    if triple in GRADE_JI:
        return "吉"
    if triple in GRADE_PING:
        return "平"
    return "凶"


def base_luck(r, d):
    if generates(d, r) or d == r:
        return "吉"
    if generates(r, d) or overcomes(r, d):
        return "平"
    return "凶"


def success_luck(t, r):
    if generates(t, r) or generates(r, t):
        return "吉"
    if t == r:
        return "凶" if t in "金火" else "平"
    return "凶"


def luck_rows():
    rows = []
    for triple in ORDER:
        t, r, d = triple
        rows.append((triple, sancai_grade(triple), base_luck(r, d), success_luck(t, r)))
    return rows


TOPIC_SEPARATOR = "<br />    "
GAP = "\u3000\u3000"


def write_luck(path, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        for triple, a, b, c in rows:
            fh.write("|%s|%s|%s|%s|\n" % (triple, a, b, c))


TOPICS = ["总论", "性格", "意志", "事业", "家庭", "婚姻", "子女", "社交", "精神", "财运", "健康", "老运"]
FIELDS = ["三才", "基础运", "成功运"] + TOPICS


def read_written(path):
    """Sections of the source file: a line "=triple" and then one line
    "field:text" for each of the fifteen fields (any order)."""
    blocks = {}
    current = None
    with open(path, encoding="utf-8") as fh:
        for n, raw in enumerate(fh, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("="):
                current = line[1:].strip()
                if current not in ORDER or current in blocks:
                    sys.exit("%s:%d: unknown or repeated triple %r" % (path, n, current))
                blocks[current] = {}
                continue
            field, sep, text = line.partition(":")
            if current is None or not sep or field not in FIELDS or field in blocks[current]:
                sys.exit("%s:%d: expected one of the fields, got %r" % (path, n, line[:20]))
            if not text.strip() or "|" in text:
                sys.exit("%s:%d: empty text or a '|' in it" % (path, n))
            blocks[current][field] = text.strip()
    for triple, fields in blocks.items():
        missing = [f for f in FIELDS if f not in fields]
        if missing:
            sys.exit("%s: %s lacks %s" % (path, triple, ",".join(missing)))
    return blocks


def read_current(path):
    """The blocks of the existing output file, keyed by triple (five lines each)."""
    if not os.path.exists(path):
        return {}
    lines = open(path, encoding="utf-8").read().split("\n")
    return {lines[i][1:-1]: lines[i:i + 5] for i in range(0, len(lines) - 4, 5) if lines[i].startswith("|")}


def write_texts(path, rows, written):
    """Five lines per triple:
    |triple|
    verdict　　|三才 luck|
    1、总论:…<br />    2、性格:… 12、老运:…|
    基础运 text　　|基础运 luck|
    成功运 text　　|成功运 luck|
    """
    current = read_current(path)
    kept = []
    out = []
    for triple, a, b, c in rows:
        w = written.get(triple)
        if w is None:
            if triple not in current:
                sys.exit("no written block for %s" % triple)
            kept.append(triple)
            out.extend(current[triple])
            continue
        detail = TOPIC_SEPARATOR.join("%d、%s:%s" % (i + 1, name, w[name]) for i, name in enumerate(TOPICS))
        out.append("|%s|" % triple)
        out.append("%s%s|%s|" % (w["三才"], GAP, a))
        out.append("%s|" % detail)
        out.append("%s%s|%s|" % (w["基础运"], GAP, b))
        out.append("%s%s|%s|" % (w["成功运"], GAP, c))
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(out) + "\n")
    return kept


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "engine"))
    parser.add_argument("--source", default=os.path.join(here, "sancai_texts.txt"))
    args = parser.parse_args()

    if len(ORDER) != 125 or len(set(ORDER)) != 125:
        sys.exit("triple list is incomplete")
    written = read_written(args.source)
    os.makedirs(args.out, exist_ok=True)
    rows = luck_rows()
    write_luck(os.path.join(args.out, "sancai_luck.txt"), rows)
    kept = write_texts(os.path.join(args.out, "sancai_text.txt"), rows, written)
    print("%d blocks written from %s, %d kept from the previous file" % (125 - len(kept), args.source, len(kept)))


if __name__ == "__main__":
    main()
