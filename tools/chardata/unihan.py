"""Reading the Unihan database and the GB2312 character set.

Source: the Unihan database of Unicode 15.0.0 as shipped by Debian's package
unicode-data 15.0.0-1 (/usr/share/unicode/Unihan_*.txt.bz2).  Version 15.0 is
the last one that still carries the field kRSKangXi; the loader refuses any
other version so that a silent upgrade cannot change the generated tables.
"""

import bz2
import os
import re

UNIHAN_DIR = os.environ.get("UNIHAN_DIR", "/usr/share/unicode")
UNIHAN_VERSION = "15.0.0"

FIELDS = {
    "kRSKangXi", "kRSUnicode", "kTotalStrokes", "kMandarin", "kHanyuPinyin",
    "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kTGH", "kFrequency",
    "kTraditionalVariant", "kSimplifiedVariant", "kDefinition", "kGB0",
}
FILES = ["RadicalStrokeCounts", "IRGSources", "Readings", "Variants",
         "DictionaryLikeData", "OtherMappings"]


def load_unihan():
    """Returns {character: {field: value}} for the fields listed above."""
    data = {}
    version_seen = None
    for name in FILES:
        path = os.path.join(UNIHAN_DIR, "Unihan_%s.txt.bz2" % name)
        with bz2.open(path, "rt", encoding="utf-8") as f:
            for line in f:
                if line.startswith("#"):
                    m = re.match(r"# Unicode version: (\S+)", line)
                    if m:
                        version_seen = m.group(1)
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) != 3 or parts[1] not in FIELDS:
                    continue
                ch = chr(int(parts[0][2:], 16))
                data.setdefault(ch, {})[parts[1]] = parts[2]
    if version_seen != UNIHAN_VERSION:
        raise SystemExit("Unihan %s found, these tables are made from %s"
                         % (version_seen, UNIHAN_VERSION))
    return data


def gb2312_grid():
    """The 6768 cells of rows 0xB0-0xF7, columns 0xA1-0xFE, row-major.

    Each cell holds its character, or None for the five unassigned code
    points 0xD7FA-0xD7FE.
    """
    cells = []
    for b1 in range(0xB0, 0xF8):
        for b2 in range(0xA1, 0xFF):
            try:
                cells.append(bytes([b1, b2]).decode("gb2312"))
            except UnicodeDecodeError:
                cells.append(None)
    return cells


def gb2312_hanzi():
    return [c for c in gb2312_grid() if c]


def gb2312_level(ch):
    """1 for the first level (rows 0xB0-0xD7), 2 for the second, 0 otherwise."""
    try:
        b = ch.encode("gb2312")
    except UnicodeEncodeError:
        return 0
    if len(b) != 2 or b[0] < 0xB0:
        return 0
    return 1 if b[0] <= 0xD7 else 2


def gbk_hanzi():
    """Every CJK ideograph that GBK can encode, in code-point order."""
    out = []
    for cp in list(range(0x4E00, 0xA000)) + list(range(0xF900, 0xFB00)):
        ch = chr(cp)
        try:
            if len(ch.encode("gbk")) == 2:
                out.append(ch)
        except UnicodeEncodeError:
            pass
    return out


def total_strokes(info):
    """First value of kTotalStrokes (the count for the mainland glyph)."""
    v = info.get("kTotalStrokes")
    return int(v.split()[0]) if v else None


def radical_residual(info, field):
    """(radical number, residual strokes, simplified-radical flag) of a field's first value."""
    v = info.get(field)
    if not v:
        return None
    m = re.match(r"(\d+)('*)\.(-?\d+)", v.split()[0])
    return int(m.group(1)), int(m.group(3)), bool(m.group(2))


TONE_MARKS = {
    "ā": ("a", 1), "á": ("a", 2), "ǎ": ("a", 3), "à": ("a", 4),
    "ō": ("o", 1), "ó": ("o", 2), "ǒ": ("o", 3), "ò": ("o", 4),
    "ē": ("e", 1), "é": ("e", 2), "ě": ("e", 3), "è": ("e", 4),
    "ī": ("i", 1), "í": ("i", 2), "ǐ": ("i", 3), "ì": ("i", 4),
    "ū": ("u", 1), "ú": ("u", 2), "ǔ": ("u", 3), "ù": ("u", 4),
    "ǖ": ("v", 1), "ǘ": ("v", 2), "ǚ": ("v", 3), "ǜ": ("v", 4), "ü": ("v", 0),
    "ḿ": ("m", 2), "m̄": ("m", 1), "ń": ("n", 2), "ň": ("n", 3), "ǹ": ("n", 4),
    "ê̄": ("e", 1), "ế": ("e", 2), "ê̌": ("e", 3), "ề": ("e", 4), "ê": ("e", 0),
}


def numbered(syllable):
    """'lüè' -> 'lve4', 'a' -> 'a5', 'ḿ' -> 'm2'."""
    tone = 0
    out = []
    i = 0
    s = syllable
    while i < len(s):
        two = s[i:i + 2]
        if two in TONE_MARKS:
            base, t = TONE_MARKS[two]
            i += 2
        elif s[i] in TONE_MARKS:
            base, t = TONE_MARKS[s[i]]
            i += 1
        else:
            base, t = s[i], 0
            i += 1
        out.append(base)
        if t:
            tone = t
    return "".join(out) + str(tone or 5)


def readings_of(info, field):
    """Numbered readings of kXHC1983 / kTGHZ2013 / kHanyuPinyin, in field order."""
    v = info.get(field)
    if not v:
        return []
    out = []
    for item in v.split():
        for r in item.split(":", 1)[1].split(","):
            n = numbered(r)
            if n not in out:
                out.append(n)
    return out
