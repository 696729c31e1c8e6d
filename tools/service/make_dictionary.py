#!/usr/bin/env python3
"""Makes the data behind the dictionary pages of the content service.

  data/service/dictionary.txt   one line per character that has a page (the characters of
                                data/engine/char_pages.txt, in that order):
      char|page|readings|radical|radical number|residual strokes|total strokes|level|traditional|simplified|definition
    readings      every Mandarin reading with tone marks, comma-separated: the common reading
                  first (the character's first reading in data/engine/char_readings.txt, made by
                  tools/chardata), then kTGHZ2013 (the 2013 standard dictionary), kXHC1983,
                  kHanyuPinyin, kMandarin, each reading once
    radical       the Kangxi radical as its unified ideograph (CJKRadicals.txt), from kRSKangXi
                  (kRSUnicode when the character has no Kangxi placement)
    total strokes kTotalStrokes (first value: the mainland count)
    level         1, 2 or 3 in the 2013 list of standard characters (kTGH serial: <= 3500 level 1,
                  <= 6500 level 2, else 3), 0 when not listed
    traditional / simplified   kTraditionalVariant / kSimplifiedVariant forms other than the character
                  itself, without separators
    definition    kDefinition (English), '|' replaced by '/'

Source: Unihan 15.0.0 (read through tools/chardata/unihan.py) in Debian's unicode-data (/usr/share/unicode). Run:
  python3 tools/service/make_dictionary.py
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "chardata"))
import unihan  # noqa: E402  (the shared, version-checked Unihan reader)

UNIHAN_DIR = unihan.UNIHAN_DIR


def load_radicals():
    radicals = {}
    with open(os.path.join(UNIHAN_DIR, "CJKRadicals.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            num, _radical, unified = [x.strip() for x in line.split(";")]
            if not num.endswith("'"):
                radicals[int(num)] = chr(int(unified, 16))
    return radicals


def first_readings():
    """{char: numbered first reading} from the engine's table of first readings."""
    out = {}
    with open(os.path.join(ROOT, "data", "engine", "char_readings.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                for c in parts[1]:
                    out.setdefault(c, parts[0])
    return out


def readings(fields, first=None):
    seen = []
    for key in ("kTGHZ2013", "kXHC1983", "kHanyuPinyin", "kMandarin"):
        value = fields.get(key, "")
        for token in value.split():
            for reading in token.split(":")[-1].split(","):
                if reading and reading not in seen:
                    seen.append(reading)
    if first:
        for i, reading in enumerate(seen):
            if unihan.numbered(reading) == first:
                seen.insert(0, seen.pop(i))
                break
    return ",".join(seen)


def variants(fields, key, ch):
    out = []
    for token in fields.get(key, "").split():
        v = chr(int(token.split("<")[0][2:], 16))
        if v != ch and v not in out:
            out.append(v)
    return "".join(out)


def main():
    unihan_data = unihan.load_unihan()
    radicals = load_radicals()
    firsts = first_readings()
    out = []
    with open(os.path.join(ROOT, "data", "engine", "char_pages.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            ch, page = line.split("|", 1)
            fields = unihan_data.get(ch, {})
            if ch == "〇":  # not a Unihan ideograph; the standard dictionaries list it under 乙
                fields = {"kMandarin": "líng", "kRSUnicode": "5.0", "kTotalStrokes": "1",
                          "kDefinition": "zero"}
            rs = (fields.get("kRSKangXi") or fields.get("kRSUnicode") or "").split()
            radical_no, residual = "", ""
            if rs:
                m = re.match(r"(\d+)'*\.(-?\d+)", rs[0])
                if m:
                    radical_no, residual = m.group(1), m.group(2)
            radical = radicals.get(int(radical_no), "") if radical_no else ""
            total = fields.get("kTotalStrokes", "").split()[0] if fields.get("kTotalStrokes") else ""
            level = 0
            if "kTGH" in fields:
                serial = int(fields["kTGH"].split()[0].split(":")[1])
                level = 1 if serial <= 3500 else 2 if serial <= 6500 else 3
            definition = fields.get("kDefinition", "").replace("|", "/")
            out.append("|".join([ch, page, readings(fields, firsts.get(ch)), radical, radical_no, residual, total,
                                 str(level), variants(fields, "kTraditionalVariant", ch),
                                 variants(fields, "kSimplifiedVariant", ch), definition]))
    path = os.path.join(ROOT, "data", "service", "dictionary.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")
    print(f"{len(out)} characters written to {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main()
