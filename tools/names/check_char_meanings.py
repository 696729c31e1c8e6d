#!/usr/bin/env python3
"""Check data/names/char_meanings.txt: the meaning and fit of every name character.

  * format: 字|名义|男/女/中|ok 或 忌：理由 或 慎：理由|空 或 尾弱：理由, one character per line,
    a name sense of at most 30 characters, no line twice, no character twice;
  * coverage: every character tools/names/list_name_chars.py lists (the high-score pools, the classic
    name and character pools, the poetry name-character list, the nicknames) has a line;
  * wording: no stock phrase in more than a handful of entries, no clause of four or more characters
    repeated in more than a handful, no sense that merely repeats its character;
  * marks: every 忌/慎/尾弱 carries its reason.
Exit 0 when all holds; otherwise print each fault (the uncovered characters as one list) and exit 1.
"""
import argparse
import collections
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import list_name_chars  # noqa: E402

STOCK = ["寓意美好", "寓意吉祥", "美好寓意", "吉祥如意", "前程似锦", "前途无量", "前途光明", "聪明伶俐",
         "美丽动人", "健康成长", "一生平安", "才华横溢", "品德高尚", "出类拔萃", "积极向上", "幸福美满",
         "大有作为", "蒸蒸日上", "万事如意", "光明前途"]
HANDFUL = 5
MAX_SENSE = 30


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.join(HERE, "..", ".."))
    args = ap.parse_args()
    path = os.path.join(args.root, "data", "names", "char_meanings.txt")
    faults = []
    entries = {}
    clause_uses = collections.defaultdict(list)
    stock_uses = collections.defaultdict(list)
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if not lines or not lines[0].startswith("#"):
        faults.append("the file must open with a header of its source and method")
    for no, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("|")
        where = "line %d (%s)" % (no, line[:12])
        if len(fields) != 5:
            faults.append("%s: 5 fields expected, %d found" % (where, len(fields)))
            continue
        ch, sense, lean, fit, ending = fields
        if len(ch) != 1 or not list_name_chars.is_han(ch):
            faults.append("%s: the first field must be one Chinese character" % where)
            continue
        if ch in entries:
            faults.append("%s: %s already has a line (%d)" % (where, ch, entries[ch]))
        entries[ch] = no
        if not sense or sense != sense.strip():
            faults.append("%s: empty or padded sense" % where)
        if len(sense) > MAX_SENSE:
            faults.append("%s: sense of %d characters (at most %d)" % (where, len(sense), MAX_SENSE))
        if sense.replace(ch, "").strip("，、；。 ") == "":
            faults.append("%s: the sense only repeats the character" % where)
        if lean not in ("男", "女", "中"):
            faults.append("%s: leaning must be 男, 女 or 中, not %r" % (where, lean))
        if fit != "ok" and not re.fullmatch(r"(忌|慎)：\S.{3,}", fit):
            faults.append("%s: suitability must be ok or 忌：/慎： with a reason, not %r" % (where, fit))
        if ending and not re.fullmatch(r"尾弱：\S.{3,}", ending):
            faults.append("%s: ending must be empty or 尾弱： with a reason, not %r" % (where, ending))
        for s in STOCK:
            if s in sense:
                stock_uses[s].append(ch)
        for clause in re.split(r"[，、；。（）]", sense):
            if len(clause) >= 4:
                clause_uses[clause].append(ch)
    for s, chars in sorted(stock_uses.items()):
        if len(chars) > HANDFUL:
            faults.append("stock phrase %s in %d entries: %s" % (s, len(chars), "".join(chars)))
    for c, chars in sorted(clause_uses.items()):
        if len(chars) > HANDFUL:
            faults.append("clause %s repeated in %d entries: %s" % (c, len(chars), "".join(chars)))
    wanted, order = list_name_chars.collect(args.root)
    missing = [c for c in order if c not in entries]
    if missing:
        by_src = collections.Counter(s for c in missing for s in wanted[c]["src"])
        faults.append("%d characters without a line (%s): %s" % (
            len(missing), ", ".join("%s %d" % kv for kv in sorted(by_src.items())), "".join(missing)))
    extra = [c for c in entries if c not in wanted]
    if extra:
        # Allowed: a line may stay for a character a pool has since dropped; say so.
        print("note: %d lines for characters no pool uses now: %s" % (len(extra), "".join(extra)))
    for fault in faults:
        print("char_meanings.txt: " + fault)
    print("char_meanings.txt: %d entries, %d of %d pool characters covered, %d faults" % (
        len(entries), len(order) - len(missing), len(order), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
