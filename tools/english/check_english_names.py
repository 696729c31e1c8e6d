#!/usr/bin/env python3
"""Check data/service/english_names.txt: every row parses into its seven fields, names are unique
and spelt in a-z, leanings are one of the three, ranks run 1..N in order of the totals, decades lie
in 1880-2020, and every name has a reading made only of Chinese characters.  Also checks that the
reviewed readings and origins name no name twice and hold no Latin letter in a reading.
Prints the counts; exits non-zero on any problem.
"""
import collections
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import transliterate  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "data/service/english_names.txt"
HAN = re.compile(r"^[\u4e00-\u9fff]+$")


def main():
    errors, seen, leanings = [], set(), collections.Counter()
    last_total, rows, with_origin = None, 0, 0
    for number, line in enumerate(DATA.read_text(encoding="utf-8").split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        rows += 1
        where = f"line {number}"
        f = line.split("|")
        if len(f) != 7:
            errors.append(f"{where}: {len(f)} fields, not 7")
            continue
        name, lean, total, rank, decade, reading, origin = f
        if not re.fullmatch(r"[A-Z][a-z]+", name):
            errors.append(f"{where}: name {name!r} is not a capitalised a-z word")
        if name in seen:
            errors.append(f"{where}: {name} listed twice")
        seen.add(name)
        if lean not in ("男性化", "女性化", "中性化"):
            errors.append(f"{where}: leaning {lean!r}")
        leanings[lean] += 1
        if not total.isdigit() or not rank.isdigit() or not decade.isdigit():
            errors.append(f"{where}: total, rank and decade must be numbers")
            continue
        if int(rank) != rows:
            errors.append(f"{where}: rank {rank}, expected {rows}")
        if last_total is not None and int(total) > last_total:
            errors.append(f"{where}: total {total} above the row before it")
        last_total = int(total)
        if int(decade) % 10 or not 1880 <= int(decade) <= 2020:
            errors.append(f"{where}: decade {decade}")
        if not HAN.match(reading):
            errors.append(f"{where}: {name} has reading {reading!r} (empty or not all Chinese)")
        if origin:
            with_origin += 1
            if "/" in origin or "|" in origin:
                errors.append(f"{where}: origin holds a field separator")
    try:
        readings = transliterate.load_readings()
        for name, pair in readings.items():
            if not all(HAN.match(r) for r in pair):
                errors.append(f"readings.txt: {name} has a reading that is not all Chinese")
    except ValueError as e:
        errors.append(str(e))
    grid, female = transliterate.load_table()
    for row, cells in grid.items():
        for col, cell in cells.items():
            if cell != "-" and not HAN.match(cell):
                errors.append(f"table: row {row or '0'}, column {col}: {cell!r}")
    print(f"english names: {rows} rows ({', '.join(f'{k} {v}' for k, v in sorted(leanings.items()))}), "
          f"{len(readings)} reviewed readings, {with_origin} with an origin, "
          f"table {len(grid)} rows, {len(female)} feminine characters")
    for e in errors[:50]:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
