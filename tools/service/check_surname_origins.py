#!/usr/bin/env python3
"""Check data/service/surname_origins.txt and compound_surnames.txt.

Each origin is a section "## 姓" followed by its text.  Every section names a
surname of the page table (data/engine/surname_pages.txt), none twice; every
text is whole sentences (ending in 。), names its own surname, and no sentence
stands in more than three texts.  Surnames without a section show "来源待考" on their
page, so the check also prints how many of the page table's surnames, and of
the common surnames listed in tools/chardata/name_chars.txt, have an origin.
Exits non-zero on any problem.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FILES = [ROOT / "data/service/surname_origins.txt", ROOT / "data/service/compound_surnames.txt"]


def sections(path):
    name, lines, out = None, [], []
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line.startswith("## "):
            if name:
                out.append((name, "\n".join(lines).strip()))
            name, lines = line[3:].strip(), []
        elif name:
            lines.append(line)
    if name:
        out.append((name, "\n".join(lines).strip()))
    return out


def main():
    pages = [l.split("|")[1] for l in (ROOT / "data/engine/surname_pages.txt").read_text(encoding="utf-8").split("\n")
             if l.count("|") >= 2]
    common = re.search(r"^\[常见姓\]\n(.*?)(?:\n\[|\Z)",
                       (ROOT / "tools/chardata/name_chars.txt").read_text(encoding="utf-8"), re.S | re.M)
    common = [c for c in (common.group(1) if common else "") if "\u4e00" <= c <= "\u9fff"]
    errors, seen, sentences = [], set(), {}
    for path in FILES:
        for name, text in sections(path):
            where = f"{path.name}: {name}"
            if name not in pages:
                errors.append(f"{where}: not a surname of the page table")
            if name in seen:
                errors.append(f"{where}: listed twice")
            seen.add(name)
            if not text or not text.endswith("。"):
                errors.append(f"{where}: empty, or does not end a sentence")
            if name not in text:
                errors.append(f"{where}: the text does not name its surname")
            for s in re.findall(r"[^。]+。", text.replace("\n", "")):
                sentences.setdefault(s, []).append(name)
    for s, names in sentences.items():
        if len(names) > 3:
            errors.append(f"sentence in {len(names)} texts ({','.join(names)}): {s}")
    print(f"origins: {len(seen)} surnames; page table {len(set(pages))} surnames, {len(seen & set(pages))} with an origin, "
          f"the rest show 来源待考; common surnames {len(common)}, {len(seen & set(common))} with an origin")
    for e in errors:
        print("ERROR:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
