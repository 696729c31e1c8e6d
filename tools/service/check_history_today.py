#!/usr/bin/env python3
"""Check (and with --sort, reorder) data/service/history_today.txt or the file given.

Each non-comment line is  MM-DD|YYYY|event  where the date is a real calendar
day (02-29 only if that year was a leap year), the event is one sentence of at
most 60 characters, and lines are ordered by MM-DD, then year, with no
duplicates. Prints a per-month count; exits non-zero on any problem.
"""
import calendar
import pathlib
import re
import sys

PATH = pathlib.Path(__file__).resolve().parents[2] / "data/service/history_today.txt"
LINE = re.compile(r"^(\d\d)-(\d\d)\|(\d{4})\|([^|]+)$")
MAX_CHARS = 60


def key(line):
    m = LINE.match(line)
    return (m.group(1), m.group(2), int(m.group(3))) if m else ("99", "99", 0)


def main():
    global PATH
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if args:
        PATH = pathlib.Path(args[0])
    raw = PATH.read_bytes()
    errors = []
    if b"\r" in raw:
        errors.append("CR characters found (LF line ends only)")
    text = raw.decode("utf-8")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    else:
        errors.append("file does not end with a newline")
    header = [l for l in lines if l.startswith("#")]
    body = [l for l in lines if not l.startswith("#")]
    if not lines or not lines[0].startswith("#"):
        errors.append("first line must be the '#' sources comment")

    if "--sort" in sys.argv:
        body = sorted(body, key=key)  # stable: same day and year keep their order
        PATH.write_text("\n".join(header + body) + "\n", encoding="utf-8")

    seen = set()
    per_month = [0] * 13
    days = set()
    for n, line in enumerate(body, start=len(header) + 1):
        m = LINE.match(line)
        if not m:
            errors.append(f"line {n}: bad format: {line!r}")
            continue
        mm, dd, yyyy, event = int(m.group(1)), int(m.group(2)), int(m.group(3)), m.group(4)
        if not 1 <= mm <= 12:
            errors.append(f"line {n}: bad month {mm}")
            continue
        limit = 29 if mm == 2 else calendar.monthrange(2001, mm)[1]
        if not 1 <= dd <= limit:
            errors.append(f"line {n}: no such day {mm:02}-{dd:02}")
        if mm == 2 and dd == 29 and not calendar.isleap(yyyy):
            errors.append(f"line {n}: {yyyy} was not a leap year")
        if len(event) > MAX_CHARS:
            errors.append(f"line {n}: event has {len(event)} characters (max {MAX_CHARS})")
        if event != event.strip() or not event.endswith("。"):
            errors.append(f"line {n}: event must be one trimmed sentence ending in '。'")
        if event.count("。") != 1:
            errors.append(f"line {n}: more than one sentence")
        if line in seen:
            errors.append(f"line {n}: duplicate")
        seen.add(line)
        per_month[mm] += 1
        days.add((mm, dd))
    if body != sorted(body, key=key):
        errors.append("lines are not ordered by MM-DD then year (run with --sort)")

    print(f"{len(body)} entries on {len(days)} distinct days")
    print("per month: " + " ".join(f"{m:02}:{per_month[m]}" for m in range(1, 13)))
    for e in errors:
        print("ERROR:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
