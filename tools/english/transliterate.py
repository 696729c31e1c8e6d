"""English given names written in Chinese characters, syllable by syllable.

The spelling is cut into units (consonant digraphs, vowel groups), the units into syllables of at
most one consonant and one vowel, and each syllable is looked up in the consonant x vowel table of
data/english/transliteration_table.txt.  Consonants without a vowel get the table's "-" column.
Spelling is not sound: the rules below catch the common patterns of given names (silent final e,
a long vowel before consonant + e, -er/-or endings, nasal endings, ph, ck, qu, x ...), not all.
The reviewed list data/english/name_forms.txt gives the form of the names it holds (the customary
form, or one spelt by the table of the name's own language); the rules here are for the rest.
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "data/english/transliteration_table.txt"
FORMS = ROOT / "data/english/name_forms.txt"
LANGUAGES = ("英语", "西班牙语", "意大利语", "法语", "阿拉伯语", "希伯来语")
KINDS = ("通行", "译音表")

VOWELS = set("aeiouy")


def load_table(path=TABLE):
    grid, female, columns, section = {}, {}, None, None
    for line in path.read_text(encoding="utf-8").split("\n"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            section = line
            continue
        cells = line.split()
        if section:
            female[cells[0]] = cells[1]
        elif columns is None:
            columns = cells[1:]
        else:
            row = "" if cells[0] == "0" else cells[0]
            if len(cells) != len(columns) + 1:
                raise ValueError(f"row {cells[0]}: {len(cells) - 1} cells, {len(columns)} columns")
            grid[row] = dict(zip(columns, cells[1:]))
    return grid, female


def load_forms(path=FORMS):
    """name -> {"language", "male", "female", "kind"} from the reviewed list: lines
    "name|language|form|kind", the form "male/female" where the two differ."""
    out = {}
    for line in path.read_text(encoding="utf-8").split("\n"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split("|")
        if len(parts) != 4 or not all(parts):
            raise ValueError(f"bad line in {path.name}: {line}")
        name, language, form, kind = parts
        if name in out:
            raise ValueError(f"{name} listed twice in {path.name}")
        if language not in LANGUAGES:
            raise ValueError(f"{name}: language {language!r} in {path.name}")
        if kind not in KINDS:
            raise ValueError(f"{name}: kind {kind!r} in {path.name}")
        forms = form.split("/")
        if len(forms) > 2 or not all(forms):
            raise ValueError(f"{name}: form {form!r} in {path.name}")
        out[name] = {"language": language, "male": forms[0], "female": forms[-1], "kind": kind}
    return out


def load_readings(path=FORMS):
    """name -> (male reading, female reading)."""
    return {n: (f["male"], f["female"]) for n, f in load_forms(path).items()}


def _normalise(name):
    s = name.lower()
    s = re.sub(r"[^a-z]", "", s)
    # Letters that are not sounded, or sound as another letter.
    s = re.sub(r"^kn", "n", s)
    s = re.sub(r"^wr", "r", s)
    s = re.sub(r"^wh", "w", s)
    s = re.sub(r"^ps", "s", s)
    s = re.sub(r"^gh", "g", s)
    s = re.sub(r"(?<=.)gh", "", s)
    s = re.sub(r"m[bn]$", "m", s)
    s = re.sub(r"ch(?=[lr])", "k", s)       # Christine, Chloe
    s = re.sub(r"ine$", "in", s)            # Christine, Pauline, Jasmine
    s = re.sub(r"eah?$", "ia", s)           # Andrea, Leah
    s = re.sub(r"^x", "z", s)
    s = s.replace("tch", "ch").replace("dge", "j").replace("sch", "sh")
    s = s.replace("ph", "f").replace("ck", "k").replace("cq", "k")
    s = re.sub(r"([bcdfgklmnprstvz])\1", r"\1", s)  # double consonants sound once
    return s


def _units(s):
    """Cut a normalised spelling into (kind, text) units: 'c' consonant, 'v' vowel."""
    units, i = [], 0
    while i < len(s):
        rest = s[i:]
        nxt = s[i + 1] if i + 1 < len(s) else ""
        ch = s[i]
        if rest.startswith("qu"):
            units.append(("c", "kw"))
            i += 2
            continue
        if ch == "x":
            units += [("c", "k"), ("c", "s")]
            i += 1
            continue
        m = re.match(r"ch|sh|th|ts|ng", rest)
        if m and not (m.group() == "ng" and nxt and i + 2 < len(s) and s[i + 2] in VOWELS):
            units.append(("c", m.group()))
            i += 2
            continue
        if ch == "c":
            units.append(("c", "s" if nxt in ("e", "i", "y") else "k"))
            i += 1
            continue
        if ch == "g":
            units.append(("c", "j" if nxt in ("e", "y") else "g"))
            i += 1
            continue
        if ch == "y" and (i == 0 and nxt in VOWELS):
            units.append(("c", "y"))
            i += 1
            continue
        if ch == "w" and nxt in VOWELS:
            units.append(("c", "w"))
            i += 1
            continue
        if ch in VOWELS or ch == "w":
            j = i + 1
            while j < len(s) and (s[j] in VOWELS or s[j] == "w"):
                if s[j] == "y" and j > i and j + 1 < len(s) and s[j + 1] in VOWELS:
                    break
                if s[j] == "w" and j + 1 < len(s) and s[j + 1] in VOWELS:
                    break
                j += 1
            units.append(("v", s[i:j]))
            i = j
            continue
        units.append(("c", ch))
        i += 1
    return units


# A vowel group as one or more table columns; the first entry is the group as a whole.
DIGRAPHS = {
    "ai": ["e"], "ay": ["e"], "ei": ["e"], "ey": ["e"], "ee": ["i"], "ea": ["i"], "ie": ["i"],
    "oo": ["u"], "ou": ["u"], "au": ["o"], "aw": ["o"], "oa": ["o"], "ow": ["o"], "oe": ["o"],
    "ue": ["u"], "ui": ["u"], "eu": ["u"], "ew": ["u"], "oi": ["o", "i"], "oy": ["o", "i"],
    "ia": ["i", "ya"], "io": ["i", "yo"], "iu": ["i", "yu"], "ya": ["i", "ya"], "ua": ["u", "wa"],
    "eo": ["i", "o"], "iel": ["i", "e"], "ae": ["i"], "aa": ["a"],
}
SINGLE = {"a": "a", "e": "e", "i": "i", "o": "o", "u": "u", "y": "i", "w": "u"}
LONG = {"a": "e", "i": "ai", "y": "ai", "o": "o", "u": "u", "e": "i"}


def _vowel_columns(group, long_vowel, final):
    if final and group in ("y", "ey", "ie", "i"):
        return ["i"]
    if len(group) == 1:
        return [LONG[group] if long_vowel else SINGLE[group]]
    if group in DIGRAPHS:
        return list(DIGRAPHS[group])
    cols = []
    for k in range(0, len(group), 2):
        part = group[k:k + 2]
        cols += DIGRAPHS.get(part, [SINGLE.get(c, "e") for c in part])
    return cols


def syllables(name):
    """(consonant row, column) pairs of a name; column '-' for a consonant without a vowel."""
    s = _normalise(name)
    if not s:
        return []
    units = _units(s)
    # Silent final e after a consonant when an earlier vowel carries the name (Kate, Mike, Steve).
    long_at = None
    if (len(units) >= 3 and units[-1] == ("v", "e") and units[-2][0] == "c"
            and any(k == "v" for k, _ in units[:-2])):
        units = units[:-1]
        if units[-2][0] == "v" and len(units[-2][1]) == 1:
            long_at = len(units) - 2
    out = []
    i = 0
    while i < len(units):
        kind, text = units[i]
        if kind == "c":
            nxt = units[i + 1] if i + 1 < len(units) else None
            if nxt and nxt[0] == "v":
                row, i = text, i + 1
                kind, text = nxt
            else:
                if text == "r" or (text == "h" and out):
                    i += 1
                    continue
                if text == "ng":
                    out += [("n", "-"), ("g", "-")]
                else:
                    out.append((text, "-"))
                i += 1
                continue
        else:
            row = ""
        # kind == "v": the vowel group at units[i]
        final = i == len(units) - 1
        if (text == "y" and row and i + 2 < len(units) and units[i + 1][0] == "c"
                and units[i + 2][0] == "v"):
            long_at = i
        cols = _vowel_columns(text, i == long_at, final)
        after = units[i + 1] if i + 1 < len(units) else None
        after2 = units[i + 2] if i + 2 < len(units) else None
        coda_free = after2 is None or after2[0] == "c"
        glide = ""
        if len(cols[-1]) > 1 and cols[-1][0] in "yw" and cols[-1][1:] in ("a", "e", "i", "o", "u"):
            glide, cols[-1] = cols[-1][0], cols[-1][1:]
        last = cols[-1]
        nasal_m = (after and after[1] == "m" and after2 is not None and after2[1] in ("b", "p"))
        if nasal_m and last in ("a", "e", "i", "o", "u"):  # Amber, Campbell
            cols[-1] = {"a": "an", "e": "en", "i": "in", "o": "on", "u": "un"}[last]
            i += 1
        elif after and after[0] == "c" and coda_free and last in ("a", "e", "i", "o", "u"):
            if after[1] in ("n", "ng"):
                cols[-1] = {"a": "an", "e": "en", "i": "in", "o": "on", "u": "un"}[last]
                if last == "o" and out:  # unstressed -on after the first syllable: Madison, Brandon
                    cols[-1] = "on" if row == "n" else "en"
                    if glide == "y":     # -ion: Marion
                        glide, cols[-1] = "", "en"
                        cols.append("")
                if after[1] == "ng" and last in ("a", "i"):
                    cols[-1] = {"a": "ang", "i": "ing"}[last]
                i += 1
            elif after[1] == "r":
                cols[-1] = {"a": "a", "o": "o"}.get(last, "er")
                if row == "w" and last == "a":  # -ward, Warren
                    cols[-1] = "o"
                i += 1
        if glide:
            cols[-1] = glide + cols[-1]
        cols = [c for c in cols if c]
        first = True
        for col in cols:
            if col.startswith("y") and len(col) > 1:
                out.append(("y", col[1:]))
            elif col.startswith("w") and len(col) > 1:
                out.append(("w", col[1:]))
            else:
                out.append((row if first else "", col))
            first = False
        i += 1
    return out


class Transliterator:
    def __init__(self, table=TABLE, forms=FORMS):
        self.grid, self.female = load_table(table)
        self.forms = load_forms(forms) if forms else {}

    def rule_reading(self, name, feminine=False):
        text = ""
        for row, col in syllables(name):
            cell = self.grid.get(row, {}).get(col)
            if cell is None:
                cell = self.grid[""][col] if row == "" else self.grid[row]["-"]
            if cell == "-":
                continue
            text += cell
        if feminine:
            # 斯 opening a name stays (Stella 斯特拉); elsewhere the feminine characters replace theirs.
            text = "".join(c if (k == 0 and c == "斯") else self.female.get(c, c)
                           for k, c in enumerate(text))
        return text

    def reading(self, name, feminine=False):
        return self.form(name, feminine)[0]

    def form(self, name, feminine=False):
        """(reading, language, kind): the reviewed form of the name, or the English table's."""
        key = name[:1].upper() + name[1:].lower()
        if key in self.forms:
            f = self.forms[key]
            return (f["female"] if feminine else f["male"]), f["language"], f["kind"]
        return self.rule_reading(name, feminine), "英语", "译音表"
