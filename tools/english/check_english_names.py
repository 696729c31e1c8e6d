#!/usr/bin/env python3
"""Check data/service/english_names.txt: every row parses into its eight fields, names are unique
and spelt in a-z, leanings are one of the three, ranks run 1..N in order of the totals, decades lie
in 1880-2020, every name has a reading made only of Chinese characters and a basis ("通行" or the
transliteration table of a language).  Also checks the reviewed forms (data/english/name_forms.txt):
no name twice, no Latin letter in a form, every one of the 1,000 most given names reviewed, each
form the one the table shows, and a name of another language than English never left to the
English table.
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
REVIEWED_TOP = 1000
BASES = {"通行"} | {language + "译音表" for language in transliterate.LANGUAGES}


def main():
    errors, seen, leanings = [], set(), collections.Counter()
    last_total, rows, with_origin = None, 0, 0
    bases = collections.Counter()
    try:
        forms = transliterate.load_forms()
    except ValueError as e:
        errors.append(str(e))
        forms = {}
    for number, line in enumerate(DATA.read_text(encoding="utf-8").split("\n"), 1):
        if not line or line.startswith("#"):
            continue
        rows += 1
        where = f"line {number}"
        f = line.split("|")
        if len(f) != 8:
            errors.append(f"{where}: {len(f)} fields, not 8")
            continue
        name, lean, total, rank, decade, reading, origin, basis = f
        bases[basis] += 1
        if basis not in BASES:
            errors.append(f"{where}: {name} has the basis {basis!r}")
        if rank.isdigit() and int(rank) <= REVIEWED_TOP and name not in forms:
            errors.append(f"{where}: {name} ranks {rank} and has no reviewed form")
        if name in forms:
            f_ = forms[name]
            want = f_["female"] if lean == "女性化" else f_["male"]
            want_basis = "通行" if f_["kind"] == "通行" else f_["language"] + "译音表"
            if (reading, basis) != (want, want_basis):
                errors.append(f"{where}: {name} reads {reading} ({basis}), the reviewed form is "
                              f"{want} ({want_basis})")
        elif basis != "英语译音表":
            errors.append(f"{where}: {name} is not reviewed but has the basis {basis}")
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
    for name, f_ in forms.items():
        if not (HAN.match(f_["male"]) and HAN.match(f_["female"])):
            errors.append(f"name_forms.txt: {name} has a form that is not all Chinese")
        if name not in seen:
            errors.append(f"name_forms.txt: {name} is not in the name table")
    grid, female = transliterate.load_table()
    for row, cells in grid.items():
        for col, cell in cells.items():
            if cell != "-" and not HAN.match(cell):
                errors.append(f"table: row {row or '0'}, column {col}: {cell!r}")
    print(f"english names: {rows} rows ({', '.join(f'{k} {v}' for k, v in sorted(leanings.items()))}), "
          f"{len(forms)} reviewed forms ({sum(f['kind'] == '通行' for f in forms.values())} customary), "
          f"bases {', '.join(f'{k} {v}' for k, v in bases.most_common())}, {with_origin} with an origin, "
          f"table {len(grid)} rows, {len(female)} feminine characters")
    for e in errors[:50]:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
