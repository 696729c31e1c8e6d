#!/usr/bin/env python3
"""Check the classic run's name pools, character pools and the deny list.

Files (relative to the repository root):
  data/service/name_pools.txt   six lines 男2{…/…} 女2{…} 男3_1{…} 男3_2{…} 女3_1{…} 女3_2{…}
  data/service/char_pools.txt   two lines 男{…} 女{…}, each a run of characters
  data/names/deny_words.txt     one character or word a line, "#" comments

Checks: UTF-8 with LF line ends; exactly the sections above, in order, one line
each, nothing else in the file; no empty name; names of the right length (one
character in 男2/女2, two in the *3_* sections); pool sizes; every character a
GB2312 hanzi; no duplicate within a section, between 3_1 and 3_2 of one sex or
within a character pool; no deny-list character anywhere, no deny-list word
inside a name, and no deny-list word of up to three characters that a random
draw from a character pool could spell; every character known to the
program's dictionary (simplified and Kangxi strokes > 0, a pinyin, an element
other than 未), looked up through `jiaming-cli char … --json`.

Usage: check_pools.py [--root DIR] [--cli PATH]
Prints one line per problem and exits 1, or prints a one-line summary and
exits 0. Exits 2 when a file or the command-line tool cannot be used at all.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import unicodedata

NAME_POOLS = "data/service/name_pools.txt"
CHAR_POOLS = "data/service/char_pools.txt"
DENY_WORDS = "data/names/deny_words.txt"
DEFAULT_CLI = "build/src/cli/jiaming-cli"

# section -> (name length, smallest and largest number of names)
NAME_SECTIONS = {
    "男2": (1, 300, 600),
    "女2": (1, 300, 600),
    "男3_1": (2, 800, 2000),
    "男3_2": (2, 800, 2000),
    "女3_1": (2, 800, 2000),
    "女3_2": (2, 800, 2000),
}
CHAR_SECTIONS = {"男": (250, 500), "女": (250, 500)}
# the two halves of each sex's two-character pool must not share a name
PAIRED = [("男3_1", "男3_2"), ("女3_1", "女3_2")]
ELEMENTS = set("金木水火土")
# characters per argument when calling the command-line tool
BATCH = 400


class Report:
    def __init__(self):
        self.problems = []

    def add(self, where, section, entry, what):
        parts = [where]
        if section:
            parts.append(section)
        if entry:
            parts.append(entry)
        self.problems.append(": ".join(parts + [what]))


def is_gb2312_hanzi(ch):
    """True for one of the 6763 hanzi of GB2312 (rows 16-87)."""
    try:
        b = ch.encode("gb2312")
    except UnicodeEncodeError:
        return False
    return len(b) == 2 and 0xB0 <= b[0] <= 0xF7


def is_hanzi(ch):
    return unicodedata.name(ch, "").startswith("CJK UNIFIED IDEOGRAPH")


def read_text(root, rel, report):
    """The file's text, or None; reports encoding and line-end faults."""
    path = os.path.join(root, rel)
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError as e:
        print(f"{rel}: cannot read: {e.strerror}", file=sys.stderr)
        sys.exit(2)
    if raw.startswith(b"\xef\xbb\xbf"):
        report.add(rel, "", "", "starts with a byte-order mark")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        report.add(rel, "", "", f"not UTF-8 (byte {e.start})")
        return None
    if "\r" in text:
        report.add(rel, "", "", "has CR line ends; LF only")
        text = text.replace("\r\n", "\n").replace("\r", "\n")
    if text and not text.endswith("\n"):
        report.add(rel, "", "", "last line has no line end")
    return text


def parse_sections(rel, text, expected, report):
    """Split the file into {section: body}; reports layout faults."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    found = []
    bodies = {}
    for no, line in enumerate(lines, 1):
        m = re.fullmatch(r"([^{}]*)\{([^{}]*)\}", line)
        if not m:
            shown = line if len(line) <= 30 else line[:30] + "…"
            what = "blank line" if not line.strip() else f"not of the form name{{…}}: {shown!r}"
            report.add(rel, f"line {no}", "", what)
            continue
        name, body = m.group(1), m.group(2)
        if name not in expected:
            report.add(rel, f"line {no}", "", f"unknown section {name!r}")
            continue
        if name in bodies:
            report.add(rel, name, "", f"section written twice (line {no})")
            continue
        found.append(name)
        bodies[name] = body
    for name in expected:
        if name not in bodies:
            report.add(rel, name, "", "section missing")
    if found != [n for n in expected if n in bodies]:
        report.add(rel, "", "", f"sections out of order: {' '.join(found)}; expected {' '.join(expected)}")
    return bodies


def load_deny(root, report):
    text = read_text(root, DENY_WORDS, report)
    chars, words = set(), set()
    if text is None:
        return chars, words
    seen = set()
    for no, line in enumerate(text.split("\n"), 1):
        entry = line.strip()
        if not entry or entry.startswith("#"):
            continue
        where = f"line {no}"
        if entry != line:
            report.add(DENY_WORDS, where, entry, "spaces around the entry")
        # denied characters need not be GB2312: the list also keeps out rarer ones
        if any(not is_hanzi(c) for c in entry):
            report.add(DENY_WORDS, where, entry, "not a run of hanzi")
            continue
        if entry in seen:
            report.add(DENY_WORDS, where, entry, "listed twice")
            continue
        seen.add(entry)
        (chars if len(entry) == 1 else words).add(entry)
    return chars, words


def check_chars(rel, section, entry, report, deny_chars):
    for c in entry:
        if not is_gb2312_hanzi(c):
            report.add(rel, section, entry, f"{c!r} is not a GB2312 hanzi")
        elif c in deny_chars:
            report.add(rel, section, entry, f"{c} is on the deny list")


def check_name_pools(root, report, deny_chars, deny_words):
    pools = {}
    text = read_text(root, NAME_POOLS, report)
    if text is None:
        return pools
    bodies = parse_sections(NAME_POOLS, text, list(NAME_SECTIONS), report)
    for section, body in bodies.items():
        length, low, high = NAME_SECTIONS[section]
        names = body.split("/")
        seen = set()
        kept = []
        for i, name in enumerate(names, 1):
            if name == "":
                report.add(NAME_POOLS, section, f"entry {i}", "empty name")
                continue
            if name != name.strip() or any(c.isspace() for c in name):
                report.add(NAME_POOLS, section, repr(name), "white space in the name")
                continue
            if len(name) != length:
                report.add(NAME_POOLS, section, name, f"{len(name)} characters; this section takes {length}")
            check_chars(NAME_POOLS, section, name, report, deny_chars)
            for w in sorted(deny_words):
                if w in name:
                    report.add(NAME_POOLS, section, name, f"contains the denied word {w}")
            if name in seen:
                report.add(NAME_POOLS, section, name, "duplicate")
                continue
            seen.add(name)
            kept.append(name)
        if not low <= len(kept) <= high:
            report.add(NAME_POOLS, section, "", f"{len(kept)} names; {low}–{high} wanted")
        pools[section] = kept
    for a, b in PAIRED:
        if a in pools and b in pools:
            for name in sorted(set(pools[a]) & set(pools[b])):
                report.add(NAME_POOLS, f"{a}/{b}", name, "in both sections")
    return pools


def check_char_pools(root, report, deny_chars, deny_words):
    pools = {}
    text = read_text(root, CHAR_POOLS, report)
    if text is None:
        return pools
    bodies = parse_sections(CHAR_POOLS, text, list(CHAR_SECTIONS), report)
    for section, body in bodies.items():
        low, high = CHAR_SECTIONS[section]
        seen = set()
        for c in body:
            check_chars(CHAR_POOLS, section, c, report, deny_chars)
            if c in seen:
                report.add(CHAR_POOLS, section, c, "duplicate")
            seen.add(c)
        if not low <= len(seen) <= high:
            report.add(CHAR_POOLS, section, "", f"{len(seen)} characters; {low}–{high} wanted")
        # random names draw up to three characters from the pool, repeats allowed
        for w in sorted(deny_words):
            if len(w) <= 3 and all(c in seen for c in w):
                report.add(CHAR_POOLS, section, w, "denied word can be drawn from this pool")
        pools[section] = body
    return pools


def check_dictionary(cli, uses, report):
    """Looks every character up with the command-line tool, in one run.

    `uses` maps each character to its first place (file, section, entry)
    and its number of uses. Returns None, or why the tool could not be used."""
    chars = list(uses)
    if not chars:
        return None
    if not (os.path.isfile(cli) and os.access(cli, os.X_OK)):
        return f"{cli}: command-line tool not found or not executable (see --cli)"
    batches = ["".join(chars[i : i + BATCH]) for i in range(0, len(chars), BATCH)]
    try:
        run = subprocess.run([cli, "char", *batches, "--json"], capture_output=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as e:
        return f"{cli}: cannot run: {e}"
    if run.returncode != 0:
        err = run.stderr.decode("utf-8", "replace").strip().splitlines()
        return f"{cli}: exit status {run.returncode}: {err[-1] if err else ''}"
    try:
        rows = json.loads(run.stdout.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as e:
        return f"{cli}: output is not JSON: {e}"
    if not isinstance(rows, list) or len(rows) != len(chars):
        got = len(rows) if isinstance(rows, list) else "no list"
        return f"{cli}: asked about {len(chars)} characters, got {got} rows"
    for c, row in zip(chars, rows):
        if not isinstance(row, dict) or row.get("char") != c:
            return f"{cli}: rows out of step at {c}"
        faults = []
        if not isinstance(row.get("simplifiedStrokes"), int) or row["simplifiedStrokes"] <= 0:
            faults.append(f"simplified strokes {row.get('simplifiedStrokes')}")
        if not isinstance(row.get("kangxiStrokes"), int) or row["kangxiStrokes"] <= 0:
            faults.append(f"Kangxi strokes {row.get('kangxiStrokes')}")
        if not row.get("pinyin"):
            faults.append("no pinyin")
        if row.get("element") not in ELEMENTS:
            faults.append(f"element {row.get('element')!r}")
        if faults:
            (rel, section, entry), count = uses[c]
            more = f" (used {count} times)" if count > 1 else ""
            report.add(rel, section, entry, f"{c} not in the dictionary: {', '.join(faults)}{more}")
    return None


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    default_root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=default_root, help="repository root (default: this checkout)")
    ap.add_argument("--cli", help=f"path of jiaming-cli (default: ROOT/{DEFAULT_CLI})")
    args = ap.parse_args(argv)
    root = os.path.abspath(args.root)
    cli = args.cli or os.path.join(root, DEFAULT_CLI)

    report = Report()
    deny_chars, deny_words = load_deny(root, report)
    names = check_name_pools(root, report, deny_chars, deny_words)
    chars = check_char_pools(root, report, deny_chars, deny_words)

    # every character with the first place it is used and how often
    uses = {}
    places = [(NAME_POOLS, s, name) for s, v in names.items() for name in v]
    places += [(CHAR_POOLS, s, c) for s, body in chars.items() for c in body]
    for rel, section, entry in places:
        for c in entry:
            if is_gb2312_hanzi(c):
                first, count = uses.get(c, ((rel, section, entry), 0))
                uses[c] = (first, count + 1)
    distinct = list(uses)
    tool_error = check_dictionary(cli, uses, report)

    for p in report.problems:
        print(p)
    if tool_error:
        print(f"{tool_error}; dictionary not checked", file=sys.stderr)
        return 2
    if report.problems:
        print(f"{len(report.problems)} problem(s)", file=sys.stderr)
        return 1
    counts = ", ".join(f"{s} {len(v)}" for s, v in names.items())
    pools = ", ".join(f"{s} {len(v)}" for s, v in chars.items())
    print(
        f"pools ok: names {counts}; characters {pools}; "
        f"{len(deny_chars) + len(deny_words)} deny entries; {len(distinct)} characters in the dictionary"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
