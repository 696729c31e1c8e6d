#!/usr/bin/env python3
"""Check the three-talents tables data/engine/sancai_luck.txt and sancai_text.txt.

Independent of tools/compose_sancai.py: the row order and the 三才 grades are
restated here from the published table, the 基础运 and 成功运 lucks are
recomputed from the element cycles.  Checks:
  - 125 distinct triples, every triple of the five elements, in table order;
  - 三才 grades exactly as published (26 吉, 13 平, 86 凶);
  - 基础运 / 成功运 lucks follow the 人–地 / 天–人 rules;
  - the quoted rows |金金火|凶|凶|凶|, |土木木|平|吉|凶|, |土火木|吉|吉|吉|
    and 土木金 -> 凶,凶,凶;
  - sancai_text.txt: UTF-8, LF only, one five-line block per triple in the
    same order, lucks equal to the luck table, the twelve numbered topics in
    order joined by "<br />" and four spaces, no "|" inside any text, no empty
    text, no two blocks with the same detail text or the same verdict;
  - the prose of every block (verdict, twelve topics, 基础运 and 成功运 texts):
      * whole sentences: each ends in 。！ or ？, has at least six characters,
        no doubled or dangling punctuation, quotation marks balanced;
      * no sentence twice within a block and none in more than three blocks;
        no clause of eight or more characters in more than three blocks, none
        twice in one topic (four or more characters) or one block;
      * no text is a near copy of the same field in another block (a
        character-level similarity ratio above 0.7);
      * every "X生Y" / "X克Y" it states is true of the element cycles, the
        总论 states both the 天格–人格 and the 人格–地格 relation, the 基础运
        text the 人格–地格 one, the 成功运 text the 天格–人格 one, and the 总论
        names all three elements;
      * the verdict and the 总论 agree with the block's 三才 grade: a 吉 block
        says 吉 and never 凶, a 凶 block says 凶 and never praises itself as
        吉利, 吉祥, 上佳 or 大吉, a 平 block says 中平 or 吉凶参半;
    the counts (sentences, distinct sentences, the most repeated ones) are
    printed.

Usage: python3 tools/check_sancai.py [DIR]   (default: data/engine)
Exit status 0 when every check passes.
"""

import difflib
import os
import re
import sys
from collections import Counter

ELEMENTS = "木火土金水"
TABLE_ORDER = (
    "金金火,火水木,火水火,火水土,火水金,火水水,土木木,土木火,土木土,土木金,土木水,土火木,"
    "土火火,土火土,土火金,土火水,土土木,土土火,土土土,土土金,土土水,土金木,土金火,土金土,"
    "土金金,土金水,土水木,土水火,土水土,土水金,土水水,金木木,金木火,金木土,金木金,金木水,"
    "金火木,金火火,金火土,金火金,金火水,金土木,金土火,金土土,金土金,金土水,金金木,金金土,"
    "金金金,金金水,金水木,金水火,金水土,金水金,金水水,水木木,水木火,水木土,水木金,水木水,"
    "水火木,水火火,水火土,水火金,木木木,木木火,木木土,木木金,木木水,木火木,木火火,木火土,"
    "木火金,木火水,木土木,木土火,木土土,木土金,木土水,木金木,木金火,木金土,木金金,木金水,"
    "木水木,木水火,木水土,木水金,木水水,火木木,火木火,火木土,火木金,火木水,火火木,火火火,"
    "火火土,火火金,火火水,火土木,火土火,火土土,火土金,火土水,火金木,火金火,火金土,火金金,"
    "火金水,水火水,水土木,水土火,水土土,水土金,水土水,水金木,水金火,水金土,水金金,水金水,"
    "水水木,水水火,水水土,水水金,水水水"
).split(",")
JI = (
    "土火木,土火土,土土火,土土土,土土金,土金土,土金金,金土土,金土金,金金土,金水金,水木木,"
    "水木土,木木木,木木火,木木土,木火木,木火土,木水木,火木木,火木火,火木土,火火木,火土火,"
    "火土土,水金土"
).split(",")
PING = "土木木,土木火,土火火,土火金,金土木,金土火,水木火,木火火,木土火,木水水,火火火,火土木,水金金".split(",")
QUOTED = {"金金火": "凶凶凶", "土木木": "平吉凶", "土火木": "吉吉吉", "土木金": "凶凶凶"}
TOPICS = ["总论", "性格", "意志", "事业", "家庭", "婚姻", "子女", "社交", "精神", "财运", "健康", "老运"]
SEPARATOR = "<br />    "
GAP = "\u3000\u3000"

# generating: 木→火→土→金→水→木
GENERATES = {("木", "火"), ("火", "土"), ("土", "金"), ("金", "水"), ("水", "木")}
# overcoming: 木克土, 土克水, 水克火, 火克金, 金克木
OVERCOMES = {("木", "土"), ("土", "水"), ("水", "火"), ("火", "金"), ("金", "木")}


def expected_base(r, d):
    if (d, r) in GENERATES or d == r:
        return "吉"
    if (r, d) in GENERATES or (r, d) in OVERCOMES:
        return "平"
    assert (d, r) in OVERCOMES
    return "凶"


def expected_success(t, r):
    if (t, r) in GENERATES or (r, t) in GENERATES:
        return "吉"
    if t == r:
        return "凶" if t in ("金", "火") else "平"
    assert (t, r) in OVERCOMES or (r, t) in OVERCOMES
    return "凶"


class Checker:
    def __init__(self):
        self.errors = []

    def fail(self, message):
        self.errors.append(message)

    def expect(self, condition, message):
        if not condition:
            self.fail(message)
        return condition


def read_lines(ck, path):
    raw = open(path, "rb").read()
    ck.expect(b"\r" not in raw, "%s: contains CR characters" % path)
    ck.expect(not raw.startswith(b"\xef\xbb\xbf"), "%s: starts with a byte-order mark" % path)
    ck.expect(raw.endswith(b"\n"), "%s: does not end with a newline" % path)
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as exc:
        ck.fail("%s: not UTF-8 (%s)" % (path, exc))
        return [], 0
    return text.split("\n")[:-1] if text.endswith("\n") else text.split("\n"), len(raw)


def check_luck(ck, path):
    lines, size = read_lines(ck, path)
    row = re.compile(r"^\|([木火土金水]{3})\|(吉|平|凶)\|(吉|平|凶)\|(吉|平|凶)\|$")
    table = {}
    order = []
    for n, line in enumerate(lines, 1):
        m = row.match(line)
        if not ck.expect(m, "%s:%d: malformed row %r" % (path, n, line)):
            continue
        triple = m.group(1)
        ck.expect(triple not in table, "%s:%d: %s listed twice" % (path, n, triple))
        table[triple] = m.group(2, 3, 4)
        order.append(triple)

    everything = {a + b + c for a in ELEMENTS for b in ELEMENTS for c in ELEMENTS}
    ck.expect(len(TABLE_ORDER) == 125 and set(TABLE_ORDER) == everything, "reference order is not 125 triples")
    ck.expect(len(order) == 125, "%s: %d rows, expected 125" % (path, len(order)))
    ck.expect(set(order) == everything, "%s: triples missing: %s" % (path, sorted(everything - set(order))))
    ck.expect(order == TABLE_ORDER, "%s: rows are not in table order" % path)

    grades = Counter(v[0] for v in table.values())
    ck.expect(
        grades == Counter({"吉": 26, "平": 13, "凶": 86}),
        "%s: 三才 grade counts %s, expected 吉 26 平 13 凶 86" % (path, dict(grades)),
    )
    for triple, (sancai, base, success) in table.items():
        t, r, d = triple
        want = "吉" if triple in JI else "平" if triple in PING else "凶"
        ck.expect(sancai == want, "%s: 三才 of %s is %s, expected %s" % (path, triple, sancai, want))
        ck.expect(base == expected_base(r, d), "%s: 基础运 of %s is %s" % (path, triple, base))
        ck.expect(success == expected_success(t, r), "%s: 成功运 of %s is %s" % (path, triple, success))
    for triple, lucks in QUOTED.items():
        ck.expect("".join(table.get(triple, ())) == lucks, "%s: %s should read %s" % (path, triple, lucks))
    return table, order, size


def check_text(ck, path, luck, order):
    lines, size = read_lines(ck, path)
    head = re.compile(r"^\|([木火土金水]{3})\|$")
    lucky = re.compile(r"^(.+)" + GAP + r"\|(吉|平|凶)\|$")
    topic_re = re.compile(r"^(\d+)、(.+?):(.+)$")
    if not ck.expect(len(lines) == 5 * 125, "%s: %d lines, expected %d" % (path, len(lines), 5 * 125)):
        return size
    details = {}
    verdicts = {}
    per_topic = {name: Counter() for name in TOPICS}
    seen = []
    for b in range(0, len(lines), 5):
        block = lines[b:b + 5]
        where = "%s:%d" % (path, b + 1)
        m = head.match(block[0])
        if not ck.expect(m, "%s: block header %r" % (where, block[0])):
            continue
        triple = m.group(1)
        seen.append(triple)
        lucks = []
        texts = []
        for i in (1, 3, 4):
            lm = lucky.match(block[i])
            if ck.expect(lm, "%s: line %d lacks text + two full-width spaces + |luck|" % (where, i + 1)):
                texts.append(lm.group(1))
                lucks.append(lm.group(2))
        if len(lucks) == 3:
            ck.expect(tuple(lucks) == luck.get(triple), "%s: lucks %s differ from the luck table %s"
                      % (triple, lucks, luck.get(triple)))
        for text in texts:
            ck.expect("|" not in text and text.strip() == text and text,
                      "%s: bad text %r" % (triple, text))
        if texts:
            verdicts.setdefault(texts[0], []).append(triple)

        detail = block[2]
        if not ck.expect(detail.endswith("|") and detail.count("|") == 1,
                         "%s: detail line must end with its only '|'" % triple):
            continue
        parts = detail[:-1].split(SEPARATOR)
        ck.expect(len(parts) == 12, "%s: %d topics, expected 12" % (triple, len(parts)))
        for n, part in enumerate(parts, 1):
            tm = topic_re.match(part)
            if not ck.expect(tm, "%s: topic %d malformed: %r" % (triple, n, part[:30])):
                continue
            number, name, body = int(tm.group(1)), tm.group(2), tm.group(3)
            ck.expect(number == n and n <= 12 and name == TOPICS[n - 1],
                      "%s: topic %d is %d、%s" % (triple, n, number, name))
            ck.expect("<" not in body and ">" not in body and body.strip() == body,
                      "%s: topic %s has markup or stray spaces" % (triple, name))
            if name in per_topic:
                per_topic[name][body] += 1
        details.setdefault(detail, []).append(triple)

    ck.expect(seen == order, "%s: blocks are not in the order of the luck table" % path)
    for detail, triples in details.items():
        ck.expect(len(triples) == 1, "identical detail text in %s" % ",".join(triples))
    for verdict, triples in verdicts.items():
        ck.expect(len(triples) == 1, "identical verdict in %s" % ",".join(triples))
    for name, bodies in per_topic.items():
        for body, count in bodies.items():
            ck.expect(count == 1, "topic %s: the same text in %d blocks: %s" % (name, count, body[:40]))
    return size


SENTENCE_END = "。！？"
NEAR = 0.7
CLAUSE_SPLIT = re.compile(r"[，。；：！？、]")
GRID_WORDS = re.compile(r"(天格|人格|地格)之?|[天人地](?=[木火土金水])")
STATEMENT = re.compile(r"([木火土金水])[上下反回冲]?([生克])([木火土金水])")
GRADE_WORDS = {
    "吉": (("吉",), ("凶",)),
    "平": (("中平", "吉凶参半"), ("大吉", "大凶", "上佳", "极佳")),
    "凶": (("凶",), ("吉利", "吉祥", "上佳", "极佳", "大吉", "吉配")),
}


def relation_words(a, b):
    """What a text must say for the pair a (upper) and b (lower): one of the words."""
    if a == b:
        return ("比和", "两" + a, "三" + a, "同为" + a, "同属" + a)
    if (a, b) in GENERATES:
        return (a + "生" + b,)
    if (b, a) in GENERATES:
        return (b + "生" + a,)
    if (a, b) in OVERCOMES:
        return (a + "克" + b,)
    return (b + "克" + a,)


def plain(text):
    """Text with the grid names and the direction words taken out, so that
    人格之水上克天格之火 reads 水克火."""
    return re.sub(r"(?<=[木火土金水])[上下反回冲](?=[生克])", "", GRID_WORDS.sub("", text))


def sentences(text):
    return [s for s in re.split(r"(?<=[。！？])", text) if s]


def clauses(text):
    return [c for c in CLAUSE_SPLIT.split(text) if c]


def check_prose(ck, path):
    """The writing of each block; returns figures for the summary."""
    lines = open(path, encoding="utf-8").read().split("\n")
    grades = {}
    blocks = {}
    for b in range(0, len(lines) - 4, 5):
        m = re.match(r"^\|([木火土金水]{3})\|$", lines[b])
        if not m:
            continue
        triple = m.group(1)
        verdict, grade = lines[b + 1].rsplit(GAP + "|", 1)
        topics = dict(re.match(r"^\d+、(.+?):(.+)$", t).groups()
                      for t in lines[b + 2][:-1].split(SEPARATOR) if re.match(r"^\d+、(.+?):(.+)$", t))
        base = lines[b + 3].rsplit(GAP + "|", 1)[0]
        success = lines[b + 4].rsplit(GAP + "|", 1)[0]
        grades[triple] = grade.strip("|")
        blocks[triple] = dict(topics, 三才=verdict, 基础运=base, 成功运=success)

    sentence_blocks = {}
    clause_blocks = {}
    total = 0
    for triple, texts in blocks.items():
        t, r, d = triple
        seen_sentences = set()
        seen_clauses = set()
        for field, text in texts.items():
            where = "%s %s" % (triple, field)
            ck.expect(text[-1] in SENTENCE_END, "%s: does not end a sentence: …%s" % (where, text[-8:]))
            ck.expect(not re.search(r"[，。；：、！？]{2}|^[，。；：、]", text),
                      "%s: doubled or dangling punctuation" % where)
            ck.expect(text.count("“") == text.count("”") and text.count("（") == text.count("）"),
                      "%s: unbalanced quotation marks or brackets" % where)
            topic_clauses = Counter(c for c in clauses(text) if len(c) >= 4)
            for c, n in topic_clauses.items():
                ck.expect(n == 1, "%s: clause twice in one topic: %s" % (where, c))
            for s in sentences(text):
                total += 1
                ck.expect(len(s) >= 7, "%s: fragment %r" % (where, s))
                ck.expect(s not in seen_sentences, "%s: sentence twice in the block: %s" % (where, s))
                seen_sentences.add(s)
                sentence_blocks.setdefault(s, set()).add(triple)
            for c in clauses(text):
                if len(c) >= 8:
                    ck.expect(c not in seen_clauses or field == "三才",
                              "%s: clause repeated within the block: %s" % (where, c))
                    seen_clauses.add(c)
                    clause_blocks.setdefault(c, set()).add(triple)
            for a, verb, b2 in STATEMENT.findall(plain(text)):
                if a == b2:
                    continue
                true = (a, b2) in (GENERATES if verb == "生" else OVERCOMES)
                ck.expect(true, "%s: says %s%s%s, which the element cycles deny" % (where, a, verb, b2))

        general = plain(texts.get("总论", ""))
        for a, b2, field, name in ((t, r, "总论", "天格–人格"), (r, d, "总论", "人格–地格"),
                                   (r, d, "基础运", "人格–地格"), (t, r, "成功运", "天格–人格")):
            words = relation_words(a, b2)
            ck.expect(any(w in plain(texts.get(field, "")) for w in words),
                      "%s %s: does not state the %s relation (%s)" % (triple, field, name, "/".join(words)))
        ck.expect(all(e in general for e in set(triple)), "%s 总论: does not name all its elements" % triple)
        want, banned = GRADE_WORDS[grades[triple]]
        for field in ("三才", "总论"):
            text = texts.get(field, "")
            if field == "总论":
                ck.expect(any(w in text for w in want), "%s 总论: does not state its grade %s (%s)"
                          % (triple, grades[triple], "/".join(want)))
            for w in banned:
                ck.expect(w not in text, "%s %s: says %s in a %s block" % (triple, field, w, grades[triple]))

    for s, where in sentence_blocks.items():
        ck.expect(len(where) <= 3, "sentence in %d blocks (%s…): %s" % (len(where), ",".join(sorted(where)[:4]), s))
    for c, where in clause_blocks.items():
        ck.expect(len(where) <= 3, "clause in %d blocks (%s…): %s" % (len(where), ",".join(sorted(where)[:4]), c))
    near = 0
    for field in ["三才", "基础运", "成功运"] + TOPICS:
        items = [(t, texts[field]) for t, texts in blocks.items() if field in texts]
        for i, (a, x) in enumerate(items):
            for b2, y in items[i + 1:]:
                m = difflib.SequenceMatcher(None, x, y, autojunk=False)
                if m.real_quick_ratio() > NEAR and m.quick_ratio() > NEAR and m.ratio() > NEAR:
                    near += 1
                    ck.fail("%s and %s: %s nearly the same (%.2f): %s" % (a, b2, field, m.ratio(), x[:30]))
    return {
        "near": near,
        "blocks": len(blocks),
        "sentences": total,
        "distinct": len(sentence_blocks),
        "shared": sum(1 for w in sentence_blocks.values() if len(w) > 1),
        "most": max((len(w), s) for s, w in sentence_blocks.items()) if sentence_blocks else (0, ""),
        "chars": sum(len(x) for texts in blocks.values() for x in texts.values()),
    }


ONLY = [a[7:] for a in sys.argv[1:] if a.startswith("--only=")][0].split(",") if any(
    a.startswith("--only=") for a in sys.argv[1:]) else []
LIMIT = 400 if ONLY else 50


def main():
    sys.argv = [a for a in sys.argv if not a.startswith("--only=")]
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "engine")
    ck = Checker()
    luck_path = os.path.join(folder, "sancai_luck.txt")
    text_path = os.path.join(folder, "sancai_text.txt")
    luck, order, luck_size = check_luck(ck, luck_path)
    text_size = check_text(ck, text_path, luck, order)

    grades = Counter(v[0] for v in luck.values())
    print("sancai_luck.txt: %d rows, %d bytes; 三才 吉 %d 平 %d 凶 %d" % (
        len(order), luck_size, grades["吉"], grades["平"], grades["凶"]))
    for triple in QUOTED:
        print("  |%s|%s|" % (triple, "|".join(luck.get(triple, ("?", "?", "?")))))
    print("sancai_text.txt: %d bytes" % text_size)
    if os.path.exists(text_path):
        f = check_prose(ck, text_path)
        print("  prose: %d blocks, %d characters, %d sentences, %d distinct, %d of them in more than one block"
              % (f["blocks"], f["chars"], f["sentences"], f["distinct"], f["shared"]))
        print("  most repeated sentence: %d blocks: %s" % f["most"])
        print("  near copies of a field between blocks (similarity above %.1f): %d" % (NEAR, f["near"]))
    if ck.errors:
        shown = [e for e in ck.errors if not ONLY or any(t in e for t in ONLY)]
        for e in shown[:LIMIT]:
            print("FAIL:", e)
        print("%d problem(s)" % len(ck.errors))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
