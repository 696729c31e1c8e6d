#!/usr/bin/env python3
"""Check the poem corpus data/poetry/poems.qz against Unihan and the reviewed tables.

- Every line parses: "id \\t poet \\t title \\t verses [\\t other reading ...]", verses split by "|";
  ids are unique; an other reading differs from the shown text in its characters.
- No variant character is left: a character outside 通用规范汉字表 (Unihan kTGH) that Unihan ties to
  a standard character the program can show (kZVariant, kSemanticVariant,
  kSpecializedSemanticVariant, or its kSimplifiedVariant), or that tools/poetry/variants.txt maps,
  may stand nowhere in the corpus unless variants.txt keeps it ("X =").
- tools/poetry/variants.txt maps only non-standard characters to standard ones in GBK.
- Every school text of tools/poetry/familiar_texts.txt is the shown text of a poem of its poet.

This reads Unihan on its own and does not share code with the build (tools/poetry/build_corpus.mjs),
so that a fault in one is caught by the other. Prints the counts; exits non-zero on any problem.
"""
import bz2
import collections
import os
import pathlib
import re
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "data/poetry/poems.qz"
REVIEWED = ROOT / "tools/poetry/variants.txt"
FAMILIAR = ROOT / "tools/poetry/familiar_texts.txt"
UNIHAN_DIR = pathlib.Path(os.environ.get("UNIHAN_DIR", "/usr/share/unicode"))
LEADS = ("kZVariant", "kSemanticVariant", "kSpecializedSemanticVariant", "kSimplifiedVariant")


def unihan(name, fields):
    out = collections.defaultdict(dict)
    with bz2.open(UNIHAN_DIR / f"Unihan_{name}.txt.bz2", "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] in fields:
                out[chr(int(parts[0][2:], 16))][parts[1]] = parts[2]
    return out


def code_points(value):
    return [chr(int(v.split("<")[0][2:], 16)) for v in value.split()]


def in_gbk(ch):
    try:
        return len(ch.encode("gbk")) == 2
    except UnicodeEncodeError:
        return False


def han(text):
    return re.sub(r"[^\u3400-\u9fff\U00020000-\U0003ffff]", "", text)


def main():
    errors = []
    standard = set(unihan("OtherMappings", {"kTGH"}))
    variants = unihan("Variants", set(LEADS))

    reviewed, keep = {}, set()
    for number, raw in enumerate(REVIEWED.read_text(encoding="utf-8").split("\n"), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if len(parts) != 2 or len(parts[0]) != 1:
            errors.append(f"variants.txt:{number}: {raw!r}")
            continue
        v, s = parts
        if v in reviewed or v in keep:
            errors.append(f"variants.txt:{number}: {v} listed twice")
        if v in standard:
            errors.append(f"variants.txt:{number}: {v} is a standard character")
        if s == "=":
            keep.add(v)
        elif len(s) != 1 or s not in standard or not in_gbk(s):
            errors.append(f"variants.txt:{number}: {v} → {s}: not a standard character in GBK")
        else:
            reviewed[v] = s

    def standard_of(ch):
        if ch in standard:
            return ch
        simple = [c for c in code_points(variants.get(ch, {}).get("kSimplifiedVariant", "")) if c in standard]
        return simple[0] if len(simple) == 1 else None

    def lead(ch):
        """The standard characters Unihan or the review gives for ch, the program can show."""
        if ch in reviewed:
            return {reviewed[ch]}
        found = set()
        for field in LEADS:
            for c in code_points(variants.get(ch, {}).get(field, "")):
                s = standard_of(c)
                if s and s != ch and in_gbk(s):
                    found.add(s)
        return found

    raw = CORPUS.read_bytes()
    text = zlib.decompress(raw[4:]).decode("utf-8")
    if int.from_bytes(raw[:4], "big") != len(text.encode("utf-8")):
        errors.append("poems.qz: the length in its header is not the length of its text")
    ids, shown = set(), collections.defaultdict(list)
    poems = with_others = 0
    outside = collections.Counter()
    left = collections.Counter()
    for number, line in enumerate(text.split("\n"), 1):
        if not line:
            continue
        f = line.split("\t")
        if len(f) < 4 or not f[0].isdigit() or not f[1] or not f[2] or not f[3]:
            errors.append(f"line {number}: does not parse: {line[:60]!r}")
            continue
        poems += 1
        if f[0] in ids:
            errors.append(f"line {number}: id {f[0]} twice")
        ids.add(f[0])
        verses = f[3].split("|")
        shown[f[1]].append(verses)
        if len(f) > 4:
            with_others += 1
        for other in f[4:]:
            if han(other) == han(f[3]):
                errors.append(f"line {number}: an other reading of {f[1]}《{f[2]}》 says the same")
        for ch in "".join(f[1:]):
            if ch < "\u3400" or ch in standard or not ch.isalpha():
                continue
            outside[ch] += 1
            if ch not in keep and lead(ch):
                left[ch] += 1
    for ch, n in left.most_common():
        errors.append(f"variant {ch} (U+{ord(ch):04X}) left {n} times; standard: {''.join(sorted(lead(ch)))}")

    familiar = 0
    for number, line in enumerate(FAMILIAR.read_text(encoding="utf-8").split("\n"), 1):
        if not line.strip() or line.startswith("#"):
            continue
        f = line.split("|")
        if len(f) != 4 or not all(f):
            errors.append(f"familiar_texts.txt:{number}: not poet|title|verses|source")
            continue
        familiar += 1
        if f[2].split("/") not in shown.get(f[0], []):
            errors.append(f"familiar_texts.txt:{number}: {f[0]}《{f[1]}》 is not shown in its school text")

    print(f"poems: {poems}, {with_others} with other readings; reviewed variants: {len(reviewed)} mapped, "
          f"{len(keep)} kept; characters outside the standard table: {len(outside)} kinds, "
          f"{sum(outside.values())} times, {len(left)} of them variants; school texts: {familiar}")
    for e in errors[:60]:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
