#!/usr/bin/env python3
"""Generates the character tables of data/engine/ from their sources.

Sources (the script stops when a version differs):
  * Unihan 15.0.0, Debian package unicode-data 15.0.0-1
    (/usr/share/unicode/Unihan_*.txt.bz2; see unihan.py).
  * OpenCC 1.1.6 (Debian opencc 1.1.6+ds1-1, Apache-2.0), configuration
    /usr/share/opencc/s2t.json, run one character per line.
  * pinyin-pro 3.29.5 (npm, MIT), through pinyin_dump.js; run `npm ci` here
    first.
Hand-written inputs beside this script:
  * name_chars.txt         the two character pools, the 500 most used name
                           characters, the surnames;
  * kangxi_overrides.txt   Kangxi counts pinned by hand;
  * element_overrides.txt  the hand-checked five-element corrections;
  * pinyin_fixes.txt       first readings and table readings fixed by hand;
  * surname_fixes.txt      surname readings fixed by hand (every surname was read;
                           the file lists where pinyin-pro's surname mode is wrong);
and data/engine/traditional_overrides.txt (read at run time as well).

Rules
  Traditional form: OpenCC s2t of the single character, then the override
    table (surnames and name characters that keep their written form).
  Kangxi strokes (name numerology): on the traditional form t,
    the numerals 一..十 count 1..10; otherwise the strokes of t's Kangxi
    radical in its full form (fixed by the radical's number: 水4 手4 心4 艸6
    玉5 示5 衣6 肉6 犬4 糸6 辵7 阜8 邑7 网6 食9 老6 鬼10 ...) plus the
    residual strokes of kRSKangXi (kRSUnicode where kRSKangXi is missing);
    a character filed under a radical it is not itself (王 under 玉) with no
    residual counts its own strokes; the result is never below t's own
    kTotalStrokes; kangxi_overrides.txt last.
  Simplified strokes: first value of kTotalStrokes.
  Readings: kTGHZ2013 followed by kXHC1983 (pinyin-pro where Unihan has
    neither), then pinyin_fixes.txt.  First reading: pinyin-pro's usual
    reading, then pinyin_fixes.txt.
  Five elements, in this order (the count of each step is printed):
    1. the characters 金木水火土 themselves;
    2. the meaning of the radical as written (kRSUnicode):
       氵水冫雨 -> 水, 火灬日 -> 火, 木艹竹禾 -> 木, 金钅刀刂 -> 金,
       土石山田 -> 土;
    3. the initial of the first reading: b p m f h -> 水, d t n l and the
       syllable er -> 火, g k j q -> 木, z c s zh ch sh r x -> 金,
       y w and no initial -> 土 (h and x as naming books mostly class them);
    4. element_overrides.txt (hand corrections after checking the 500 most
       used name characters against what naming books publish).

Outputs (UTF-8, LF; the program reads them as resources): section_text.txt,
element_table.txt, stroke_groups.txt, name_strokes.txt, traditional_strokes.txt,
fixed_strokes.txt, simplified_strokes.txt, pinyin_table.txt, char_readings.txt,
luck_table.txt, naming_config.txt.

Usage: python3 make_tables.py           write the tables
       python3 make_tables.py --check   compare with the files on disk only
"""

import json
import os
import re
import subprocess
import sys
import tempfile
from collections import Counter, OrderedDict

import unihan

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "engine")

OPENCC_VERSION = "1.1.6"
PINYIN_PRO_VERSION = "3.29.5"

ELEMENTS = "金木水火土"
NUMERALS = {c: i + 1 for i, c in enumerate("一二三四五六七八九十")}
# Item 12 of the symbol list (the site's base address). Nothing the program writes or shows uses
# it: the pages come from the content service, whose address is known only at run time.
WEB_ADDRESS = "https://jiaming.example/"

# Strokes of the 214 Kangxi radicals in full form, by radical number ranges.
RADICAL_STROKE_RANGES = [
    (1, 6, 1), (7, 29, 2), (30, 60, 3), (61, 94, 4), (95, 117, 5),
    (118, 146, 6), (147, 166, 7), (167, 175, 8), (176, 186, 9),
    (187, 194, 10), (195, 200, 11), (201, 204, 12), (205, 208, 13),
    (209, 210, 14), (211, 211, 15), (212, 213, 16), (214, 214, 17),
]

RADICAL_ELEMENT = {
    85: "水", 15: "水", 173: "水",            # 水氵 冫 雨
    86: "火", 72: "火",                       # 火灬 日
    75: "木", 140: "木", 118: "木", 115: "木",  # 木 艸艹 竹 禾
    167: "金", 18: "金",                      # 金钅 刀刂
    32: "土", 112: "土", 46: "土", 102: "土",  # 土 石 山 田
}

INITIAL_ELEMENT = [
    (("zh", "ch", "sh", "z", "c", "s", "r", "x"), "金"),
    (("b", "p", "m", "f", "h"), "水"),
    (("d", "t", "n", "l"), "火"),
    (("g", "k", "j", "q"), "木"),
]

# The luck of the numbers 1..81 as the program has always given it.
LUCK = ("大吉 大凶 大吉 凶 大吉 半吉 吉 吉 凶 凶 大吉 凶 大吉 凶 大吉 大吉 半吉 大吉 凶 凶 "
        "大吉 凶 大吉 大吉 大吉 半吉 半吉 凶 半吉 半吉 大吉 大吉 大吉 大凶 大吉 凶 大吉 半吉 大吉 凶 "
        "大吉 凶 凶 凶 大吉 凶 大吉 大吉 半吉 凶 半吉 大吉 凶 凶 半吉 凶 大吉 半吉 凶 凶 "
        "大吉 凶 大吉 凶 大吉 凶 大吉 凶 凶 凶 半吉 半吉 凶 凶 半吉 凶 半吉 凶 凶 凶 大吉").split()
AUSPICIOUS = "1,3,5,7,8,11,13,15,16,18,21,23,24,25,31,32,33,35,37,39,41,45,47,48,52,57,61,63,65,67,81,"
WEIGHTS = "|\\1\\2\\3\\5\\格"

# Rows that the program has always shipped and that its lookups rely on.
# They are checked after generation (and the few that no rule produces are
# applied explicitly below, each with its reason).
NAME_TABLE_HEAD = "健柏金傲"
NAME_TABLE_TAIL = "灌蘩罐"
TRAD_TABLE_HEAD = "轩泽荣"
TRAD_TABLE_TAIL = "骥骧鹦"
# The fixed table opens with a second entry for 哎 (11, its inner 艹 counted
# in full); lookups take the first, 8.  哎 is written right-aligned there.
FIXED_TABLE_HEAD = "啊16 阿13 埃10 挨11 哎 8 哎11 唉10 哀9 "
ELEMENT_HEAD = ["{1}", "“土”：一乙", "{2}", "“金”：匕刀人入厶", "“水”：勹卜乜",
                "“火”：刁丁二力了", "“土”：又"]
ELEMENT_TAIL = ["{30}", "“金”：爨　　 “水”：骉　　 “火”：鲡馕"]
GROUP_SEPARATOR = "　　 "
# 骉 (驫, 30 strokes) is not a GB2312 character but has always been listed.
EXTRA_CHARS = "骉"
PINYIN_HEAD = ["a1 阿啊呵腌吖锕", "a2 啊呵嗄", "a3 啊呵"]
PINYIN_TAIL = "zuo4 作做坐座凿柞怍胙阼唑祚酢"
# A line holding only 蜮 has always followed the line yu4.
PINYIN_LONE_LINE = "蜮"


def fail(msg):
    raise SystemExit("make_tables: " + msg)


def read_lines(path):
    """Lines of a hand-written input without comments and blank lines."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                out.append(line)
    return out


def read_name_chars():
    sections = OrderedDict()
    current = None
    with open(os.path.join(HERE, "name_chars.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = re.fullmatch(r"\[(.+)\]", line)
            if m:
                current = sections.setdefault(m.group(1), [])
                continue
            for c in re.sub(r"\s", "", line):
                if c not in current:
                    current.append(c)
    return sections


def check_versions():
    # The command-line tool of Debian's 1.1.6 package still calls itself
    # 1.1.5, so the package version is asked instead.
    v = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "opencc"],
                       capture_output=True, text=True).stdout
    if not v.startswith(OPENCC_VERSION):
        fail("OpenCC %s expected, found %r" % (OPENCC_VERSION, v))
    pkg = os.path.join(HERE, "node_modules", "pinyin-pro", "package.json")
    if not os.path.exists(pkg):
        fail("run `npm ci` in tools/chardata first")
    with open(pkg, encoding="utf-8") as f:
        found = json.load(f)["version"]
    if found != PINYIN_PRO_VERSION:
        fail("pinyin-pro %s expected, found %s" % (PINYIN_PRO_VERSION, found))


def opencc_s2t(chars):
    res = subprocess.run(["opencc", "-c", "/usr/share/opencc/s2t.json"],
                         input="\n".join(chars) + "\n", capture_output=True,
                         text=True, check=True)
    out = res.stdout.split("\n")
    return {c: out[i] for i, c in enumerate(chars)}


def in_gbk(c):
    try:
        return len(c.encode("gbk")) == 2
    except UnicodeEncodeError:
        return False


def opencc_t2s(chars):
    res = subprocess.run(["opencc", "-c", "/usr/share/opencc/t2s.json"],
                         input="\n".join(chars) + "\n", capture_output=True,
                         text=True, check=True)
    out = res.stdout.split("\n")
    return {c: out[i] for i, c in enumerate(chars)}


def opencc_candidates():
    """{simplified: [traditional candidates in OpenCC's order]} from STCharacters."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "st.txt")
        subprocess.run(["opencc_dict", "-i", "/usr/share/opencc/STCharacters.ocd2", "-o", out,
                        "-f", "ocd2", "-t", "text"], check=True, capture_output=True)
        cands = {}
        with open(out, encoding="utf-8") as f:
            for line in f:
                k, v = line.rstrip("\n").split("\t")
                cands[k] = v.split()
    return cands


def pinyin_pro(chars):
    res = subprocess.run(["node", os.path.join(HERE, "pinyin_dump.js")],
                         input="\n".join(chars) + "\n", capture_output=True,
                         text=True, check=True, cwd=HERE)
    return json.loads(res.stdout)


def pinyin_surnames(names):
    res = subprocess.run(["node", os.path.join(HERE, "pinyin_dump.js"), "--surname"],
                         input="\n".join(names) + "\n", capture_output=True,
                         text=True, check=True, cwd=HERE)
    return json.loads(res.stdout)


def radical_strokes(n):
    for lo, hi, s in RADICAL_STROKE_RANGES:
        if lo <= n <= hi:
            return s
    fail("no radical %d" % n)


def radical_chars():
    """Kangxi radical number -> the unified ideograph that is the radical."""
    out = {}
    with open(os.path.join(unihan.UNIHAN_DIR, "CJKRadicals.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            num, _, ideo = [x.strip() for x in line.split(";")]
            if "'" not in num:
                out[int(num)] = chr(int(ideo, 16))
    return out


def syllable_key(reading):
    """Sort key for a numbered reading: letters first, then the tone."""
    return (reading[:-1], reading[-1:])


def toneless(reading):
    return reading[:-1] if reading[-1:].isdigit() else reading


class Tables:
    def __init__(self):
        check_versions()
        self.uh = unihan.load_unihan()
        self.grid = unihan.gb2312_grid()
        self.gb = [c for c in self.grid if c]
        self.names = read_name_chars()
        self.chars = self.gb + [c for c in EXTRA_CHARS if c not in self.gb]
        self.gbk = unihan.gbk_hanzi()
        # Every GBK character outside GB2312 (骉 included, which the element table lists too).
        self.extras = [c for c in self.gbk if c not in set(self.gb)]
        self.stats = OrderedDict()

    # -- traditional forms and Kangxi counts --------------------------------
    def build_traditional(self):
        """Traditional forms in the name sense (see traditional_names.txt)."""
        reviewed = {}
        for line in read_lines(os.path.join(HERE, "traditional_names.txt")):
            s, t = line.split()
            reviewed[s] = t
        self.trad_reviewed = reviewed
        self.candidates = opencc_candidates()
        conv = opencc_s2t(self.gbk)
        self.opencc_first = conv
        self.trad = {}
        self.trad_rule = {}
        for c in self.gbk:
            cands = self.candidates.get(c, [])
            if c in reviewed:
                t, rule = reviewed[c], "表"
            elif len(cands) > 1 and c in cands:
                t, rule = c, "本字"
            elif len(cands) > 1:
                t, rule = cands[0], "首选"
            else:
                t, rule = conv[c], "唯一"
            if not in_gbk(t):
                # A form GBK cannot write (暅 -> 𣈶) would be lost in every page and file.
                t, rule = c, "本字（繁体不在 GBK）"
            if len(t) != 1:
                fail("traditional form of %s is %r" % (c, t))
            self.trad[c] = t
            self.trad_rule[c] = rule
        # What the program reads at run time: every character whose form differs from what
        # OpenCC's s2t gives for it alone (钟 is decided by the program itself).
        self.trad_overrides = {c: self.trad[c] for c in self.gbk
                               if self.trad[c] != conv[c] and c != "钟"}
        self.stats["OpenCC 多候选的 GBK 字"] = sum(
            1 for c in self.gbk if len(self.candidates.get(c, [])) > 1)
        self.stats["繁体与 OpenCC 首选不同的字（运行时覆盖表）"] = len(self.trad_overrides)

    def overrides_text(self):
        lines = ["# 简体字在人名里的繁体写法与 OpenCC 首选不同者：每行“简 繁”。",
                 "# 由 tools/chardata/make_tables.py 按 tools/chardata/traditional_names.txt",
                 "# 的规则与复核表生成，请勿手改。"]
        for c in sorted(self.trad_overrides, key=lambda c: c.encode("gbk")):
            lines.append("%s %s" % (c, self.trad_overrides[c]))
        return "\n".join(lines) + "\n"

    def kangxi_formula(self, c):
        t = self.trad[c]
        if t in NUMERALS:
            return NUMERALS[t]
        info = self.uh.get(t) or self.uh[c]
        rr = unihan.radical_residual(info, "kRSKangXi") or \
            unihan.radical_residual(info, "kRSUnicode")
        rad, res, _ = rr
        own = unihan.total_strokes(info)
        if res == 0 and self.radicals.get(rad) != t:
            value = own
        else:
            value = radical_strokes(rad) + res
        return max(value, own)

    def build_kangxi(self):
        self.radicals = radical_chars()
        overrides = {}
        for line in read_lines(os.path.join(HERE, "kangxi_overrides.txt")):
            c, n = line.split()[:2]
            overrides[c] = int(n)
        self.kangxi = {}
        for c in self.gbk:
            self.kangxi[c] = overrides.get(c, self.kangxi_formula(c))
        self.stats["康熙笔画手工覆盖"] = len(overrides)
        # The popular name characters outside GB2312, checked by hand.
        self.gbk_names = OrderedDict()
        for line in read_lines(os.path.join(HERE, "name_chars_gbk.txt")):
            c, n, e = line.split()[:3]
            if c in self.gbk_names or c not in self.extras or e not in ELEMENTS:
                fail("name_chars_gbk.txt: %s" % line)
            self.gbk_names[c] = (int(n), e)
        differ = 0
        for c, (n, _) in self.gbk_names.items():
            if self.kangxi[c] != n:
                differ += 1
                print("康熙笔画：%s 公式 %d，复核 %d" % (c, self.kangxi[c], n))
                self.kangxi[c] = n
        self.stats["GB2312 以外的常用起名字（复核表）"] = len(self.gbk_names)
        self.stats["其中康熙笔画与公式不同"] = differ

    # -- readings --------------------------------------------------------------
    def build_readings(self):
        pp = pinyin_pro(self.gbk)
        fixes_first, fixes_add, fixes_set = {}, {}, {}
        for line in read_lines(os.path.join(HERE, "pinyin_fixes.txt")):
            op, c, *vals = line.split()
            if op == "first":
                fixes_first[c] = vals[0]
            elif op == "add":
                fixes_add.setdefault(c, []).extend(vals)
            elif op == "set":
                fixes_set[c] = vals
            else:
                fail("pinyin_fixes.txt: unknown %s" % op)
        self.readings = {}
        from_pp = 0
        no_reading = []
        extras = set(self.extras)
        for c in self.gbk:
            info = self.uh.get(c, {})
            r = unihan.readings_of(info, "kTGHZ2013")
            for x in unihan.readings_of(info, "kXHC1983"):
                if x not in r:
                    r.append(x)
            # Outside GB2312 the large dictionary's readings come next; the GB2312 characters go
            # straight to pinyin-pro, as they always have.
            if not r and c in extras:
                r = unihan.readings_of(info, "kHanyuPinyin")
            if not r and c in extras and info.get("kMandarin"):
                r = [unihan.numbered(x) for x in info["kMandarin"].split()]
            if not r:
                r = list(pp.get(c, []))
                from_pp += 1
            if c in fixes_set:
                r = list(fixes_set[c])
            for x in fixes_add.get(c, []):
                if x not in r:
                    r.append(x)
            r = [x for x in r if re.fullmatch(r"[a-z]+[1-5]", x)]
            if not r and c in self.gb:
                fail("no reading for %s" % c)
            if not r:
                no_reading.append(c)
            self.readings[c] = r
        self.first = {}
        for c in self.gbk:
            if c in fixes_first:
                self.first[c] = fixes_first[c]
            elif pp.get(c):
                self.first[c] = pp[c][0]
            elif self.readings.get(c):
                self.first[c] = self.readings[c][0]
        for c in self.gbk:
            if c not in self.first and self.readings[c]:
                self.first[c] = self.readings[c][0]
        # Outside GB2312 the first reading always stands among the readings (first, so that
        # every list opens with the common reading).
        for c in self.extras:
            if c in self.first and self.first[c] not in self.readings[c]:
                self.readings[c].insert(0, self.first[c])
        self.stats["没有任何读音的 GBK 字（%s）" % "".join(no_reading)] = len(no_reading)
        self.stats["读音取自 pinyin-pro 的字（Unihan 各读音字段均未收）"] = from_pp
        self.stats["首读音不在读音表中的 GB2312 字"] = sum(
            1 for c in self.chars if c in self.first and self.first[c] not in self.readings[c])
        self.stats["首读音手工修正"] = len(fixes_first)

    # -- five elements ---------------------------------------------------------
    def build_elements(self):
        overrides = {}
        for line in read_lines(os.path.join(HERE, "element_overrides.txt")):
            c, e = line.split()[:2]
            if e not in ELEMENTS:
                fail("element_overrides.txt: %s %s" % (c, e))
            overrides[c] = e
        self.element = {}
        self.element_step = {}
        steps = Counter()
        simplified = opencc_t2s(self.extras)
        gb = set(self.gb)
        for c in self.chars + [c for c in self.extras if c not in self.chars]:
            s = simplified.get(c, c)
            if c in ELEMENTS:
                e, step = c, "1 字本身"
            elif c in self.gbk_names:
                e, step = self.gbk_names[c][1], "5 复核表（GB2312 以外）"
            elif s != c and s in gb:
                e, step = self.element[s], "0 随简体字"
            else:
                rr = unihan.radical_residual(self.uh.get(c, {}), "kRSUnicode")
                e = RADICAL_ELEMENT.get(rr[0]) if rr else None
                step = "2 部首"
                if e is None:
                    e, step = self.initial_element(self.first.get(c, "")), "3 声母"
            if c in overrides and overrides[c] != e:
                step = "4 人工"
                e = overrides[c]
            self.element_step[c] = step
            self.element[c] = e
            steps[step] += 1
        for k in sorted(steps):
            self.stats["五行 第%s" % k] = steps[k]
        self.stats["五行覆盖表条目（含与规则相同者）"] = len(overrides)

    @staticmethod
    def initial_element(reading):
        s = toneless(reading)
        if s in ("er",):
            return "火"
        for initials, e in INITIAL_ELEMENT:
            if s.startswith(initials):
                return e
        return "土"

    # -- writers ---------------------------------------------------------------
    def sort_key(self, c):
        r = self.first[c]
        return (toneless(r), r[-1:], c.encode("gbk"))

    def element_lines(self):
        """The element table as lines; groups by Kangxi count 1..30."""
        head_chars = set("".join(ELEMENT_HEAD[1:]).replace("“", "").replace("”", "")
                         .replace("：", ""))
        for e in ELEMENTS:
            head_chars.discard(e)
        head_chars |= set("一乙")
        tail_chars = set("爨骉鲡馕")
        groups = {n: [] for n in range(1, 31)}
        for c in self.chars:
            n = self.kangxi[c]
            if c in head_chars or c in tail_chars:
                continue
            # Groups 1 and 30 hold only the rows quoted above: the single
            # strokes go with group 2, counts of 30 and more with group 29.
            # Their counts are read from the fixed table, which lists every
            # GB2312 character, so the group heading never decides a lookup.
            if n <= 1:
                n = 2
            elif n >= 30:
                n = 29
            groups[n].append(c)
        lines = []
        for n in range(1, 31):
            if n == 1:
                lines += ELEMENT_HEAD[:2]
                continue
            if n == 30:
                lines += ELEMENT_TAIL
                continue
            lines.append("{%d}" % n)
            if n == 2:
                lines += ELEMENT_HEAD[3:]
            by_element = {e: [] for e in ELEMENTS}
            for c in groups[n]:
                by_element[self.element[c]].append(c)
            for e in ELEMENTS:
                if by_element[e]:
                    chars = sorted(by_element[e], key=self.sort_key)
                    lines.append("“%s”：%s" % (e, "".join(chars)))
        return lines

    def check_element_rows(self, lines):
        """The quoted rows must say what the data says."""
        for line in lines:
            if line.startswith("{"):
                n = int(line[1:-1])
                continue
            for part in line.split(GROUP_SEPARATOR):
                e, chars = part[1], part[4:]
                for c in chars:
                    if self.element[c] != e:
                        fail("element of %s is %s, row says %s" % (c, self.element[c], e))
                    if self.kangxi[c] != n and not (
                            (self.kangxi[c] <= 1 and n == 2) or
                            (self.kangxi[c] >= 30 and n == 29)):
                        fail("Kangxi count of %s is %d, listed under {%d}"
                             % (c, self.kangxi[c], n))
        listed = [c for line in lines if not line.startswith("{")
                  for c in re.sub(r"“.”：|" + GROUP_SEPARATOR, "", line)]
        if len(listed) != len(set(listed)) or set(listed) != set(self.chars):
            fail("element table does not list every character exactly once")

    def name_set(self):
        out = []
        for key in ("男", "女", "常用", "姓"):
            for c in self.names[key]:
                if c in self.trad and c not in out:
                    out.append(c)
        for c in NAME_TABLE_HEAD + NAME_TABLE_TAIL + TRAD_TABLE_HEAD + TRAD_TABLE_TAIL:
            if c not in out:
                out.append(c)
        return out

    def stroke_tables(self):
        names = self.name_set()
        same = [c for c in names if self.trad[c] == c]
        diff = [c for c in names if self.trad[c] != c]
        for c in NAME_TABLE_HEAD + NAME_TABLE_TAIL:
            if c not in same:
                fail("%s belongs to the name table" % c)
        for c in TRAD_TABLE_HEAD + TRAD_TABLE_TAIL:
            if c not in diff:
                fail("%s belongs to the traditional table" % c)

        def order(chars, head, tail):
            middle = [c for c in chars if c not in head and c not in tail]
            middle.sort(key=lambda c: (self.kangxi[c], self.sort_key(c)))
            return list(head) + middle + list(tail)

        name_text = "".join("√%s|%d|" % (c, self.kangxi[c])
                            for c in order(same, NAME_TABLE_HEAD, NAME_TABLE_TAIL))
        trad_text = "".join("√%s|%s|%d|" % (c, self.trad[c], self.kangxi[c])
                            for c in order(diff, TRAD_TABLE_HEAD, TRAD_TABLE_TAIL))
        self.stats["姓名笔画表条目"] = len(same)
        self.stats["繁体笔画表条目"] = len(diff)
        return name_text, trad_text

    def fixed_table(self):
        entries = []
        for c in self.gb:
            n = self.kangxi[c]
            entries.append(c + (("%d " % n) if n < 10 else str(n)))
        # The opening entries as always shipped (see FIXED_TABLE_HEAD).
        i = entries.index("哎8 ")
        entries[i:i + 1] = ["哎 8", "哎11"]
        text = " ".join(entries)
        if not text.startswith(FIXED_TABLE_HEAD):
            fail("fixed table opens %r" % text[:40])
        self.stats["固定笔画表条目"] = len(entries)
        return text

    def simplified_array(self):
        rows = []
        for r in range(0, len(self.grid), 94):
            vals = []
            for c in self.grid[r:r + 94]:
                vals.append(str(unihan.total_strokes(self.uh[c])) if c else "0")
            rows.append(" ".join(vals))
        return "\n".join(rows) + "\n"

    def pinyin_lines(self):
        by_syl = {}
        for c in self.gb:
            for r in self.readings[c]:
                by_syl.setdefault(r, []).append(c)

        def freq_key(r):
            def key(c):
                info = self.uh.get(c, {})
                f = int(info.get("kFrequency", "6"))
                pinlu = 0
                m = info.get("kHanyuPinlu")
                if m:
                    for mm in re.finditer(r"(\S+?)\((\d+)\)", m):
                        if unihan.numbered(mm.group(1)) == r:
                            pinlu = int(mm.group(2))
                return (f, unihan.gb2312_level(c), -pinlu, c.encode("gbk"))
            return key

        lines = []
        for r in sorted(by_syl, key=syllable_key):
            chars = sorted(by_syl[r], key=freq_key(r))
            lines.append("%s %s" % (r, "".join(chars)))
            if r == "yu4":
                lines.append(PINYIN_LONE_LINE)
        # The opening and closing lines keep the order they always had.
        for fixed in PINYIN_HEAD + [PINYIN_TAIL]:
            syl = fixed.split()[0]
            i = next(i for i, l in enumerate(lines) if l.split()[0] == syl)
            if sorted(lines[i]) != sorted(fixed):
                fail("pinyin line %s holds %s, expected %s" % (syl, lines[i], fixed))
            lines[i] = fixed
        if lines[:3] != PINYIN_HEAD or lines[-1] != PINYIN_TAIL:
            fail("pinyin table does not open/close as expected")
        self.stats["拼音表行数"] = len(lines)
        return lines

    def char_readings(self):
        """First readings (numbered: "zeng1") grouped by reading."""
        by = {}
        for c in self.gbk:
            if c in self.first:
                by.setdefault(self.first[c], []).append(c)
        lines = ["%s %s" % (r, "".join(by[r])) for r in sorted(by, key=syllable_key)]
        self.stats["首读音收字（GBK 汉字）"] = sum(len(v) for v in by.values())
        return "\n".join(lines) + "\n"

    def pinyin_gbk_lines(self):
        """The readings of the GBK characters outside the pinyin table, in its line format."""
        by_syl = {}
        for c in self.extras:
            for r in self.readings[c]:
                by_syl.setdefault(r, []).append(c)
        lines = ["%s %s" % (r, "".join(by_syl[r])) for r in sorted(by_syl, key=syllable_key)]
        self.stats["GBK 拼音补充表行数"] = len(lines)
        return lines

    def gbk_table(self):
        """字|简体笔画|康熙笔画|五行 for every GBK character outside the GB2312 tables."""
        lines = []
        for c in self.extras:
            lines.append("%s|%d|%d|%s" % (c, unihan.total_strokes(self.uh[c]), self.kangxi[c],
                                          self.element[c]))
        self.stats["GBK 补充表条目（GB2312 以外）"] = len(lines)
        return "\n".join(lines) + "\n"

    def surname_readings(self):
        """Surname readings of the surname page table, the 百家姓 list and the common surnames."""
        names = []
        with open(os.path.join(ROOT, "data", "engine", "surname_pages.txt"), encoding="utf-8") as f:
            for line in f:
                parts = line.strip().split("|")
                if len(parts) >= 3 and parts[1] and parts[1] not in names:
                    names.append(parts[1])
        for c in self.names["姓"] + self.names["常见姓"]:
            if c not in names:
                names.append(c)
        got = pinyin_surnames(names)
        fixed = 0
        for line in read_lines(os.path.join(HERE, "surname_fixes.txt")):
            parts = line.split()
            if parts[0] not in got:
                fail("surname_fixes.txt: %s is not a surname of the tables" % parts[0])
            if len(parts) != len(parts[0]) + 1:
                fail("surname_fixes.txt: %s needs one reading a character" % parts[0])
            if got[parts[0]] == parts[1:]:
                fail("surname_fixes.txt: %s already reads %s" % (parts[0], " ".join(parts[1:])))
            got[parts[0]] = parts[1:]
            fixed += 1
        self.stats["姓氏读音手工修正"] = fixed
        lines, differ = [], 0
        for n in names:
            r = got.get(n)
            if not r or len(r) != len(n):
                fail("no surname reading for %s" % n)
            lines.append("%s %s" % (n, " ".join(r)))
            if len(n) == 1 and r[0] != self.first.get(n):
                differ += 1
        self.stats["姓氏读音条目"] = len(lines)
        self.stats["单姓读音与字的常用读音不同"] = differ
        return "\n".join(lines) + "\n"

    def naming_config(self):
        male, female = self.names["男"], self.names["女"]
        if len(male) != 356 or len(female) != 602:
            fail("pools hold %d and %d characters" % (len(male), len(female)))
        for c in male + female:
            if c not in self.gb:
                fail("pool character %s is not a GB2312 character" % c)
        pools = "".join(c + "\\" for c in male) + "{|}" + "".join(c + "\\" for c in female)
        return "/".join(["继续", "4", AUSPICIOUS, pools, WEIGHTS]) + "\n"

    def run(self, check_only):
        self.build_traditional()
        self.build_kangxi()
        self.build_readings()
        self.build_elements()
        el = self.element_lines()
        self.check_element_rows(el)
        element_text = "\n".join(el) + "\n"
        groups_text = "\n".join(re.sub(r"“.”", "", l) for l in el) + "\n"
        symbols = ",".join(["  ", " ", "/", "\\", "邹", "男2", "女2", "男3_1", "男3_2",
                            "女3_1", "女3_2", WEB_ADDRESS, "name.htm"])
        section = ("[测试]\n\n符号_1[%s]符号_2\n\n汉字五行属性_1[%s]汉字五行属性_2\n"
                   % (symbols, element_text))
        name_text, trad_text = self.stroke_tables()
        files = OrderedDict([
            ("section_text.txt", section),
            ("element_table.txt", element_text),
            ("stroke_groups.txt", groups_text),
            ("name_strokes.txt", name_text + "\n"),
            ("traditional_strokes.txt", trad_text + "\n"),
            ("fixed_strokes.txt", self.fixed_table() + "\n"),
            ("simplified_strokes.txt", self.simplified_array()),
            ("pinyin_table.txt", "\n".join(self.pinyin_lines()) + "\n"),
            ("char_readings.txt", self.char_readings()),
            ("gbk_chars.txt", self.gbk_table()),
            ("pinyin_table_gbk.txt", "\n".join(self.pinyin_gbk_lines()) + "\n"),
            ("surname_readings.txt", self.surname_readings()),
            ("traditional_overrides.txt", self.overrides_text()),
            ("luck_table.txt", "|" + "".join("%d|%s|" % (i + 1, l) for i, l in enumerate(LUCK)) + "\n"),
            ("naming_config.txt", self.naming_config()),
        ])
        if len(LUCK) != 81 or AUSPICIOUS.count(",") != 31:
            fail("luck list or auspicious numbers damaged")
        self.self_check()
        differ = []
        for name, text in files.items():
            path = os.path.join(OUT, name)
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                differ.append(name)
                if not check_only:
                    with open(path, "w", encoding="utf-8", newline="\n") as f:
                        f.write(text)
        for k, v in self.stats.items():
            print("%s: %s" % (k, v))
        for name, text in files.items():
            print("%-24s %6d 字节 (GBK)" % (name, len(text.encode("gbk"))))
        if check_only and differ:
            fail("out of date: " + ", ".join(differ))
        print("changed: " + (", ".join(differ) if differ else "nothing"))

    def self_check(self):
        expect = {"健": 11, "江": 7, "海": 11, "李": 7, "司": 5, "懿": 22, "轩": 10,
                  "刘": 15, "马": 10, "张": 11, "鹦": 28, "啊": 16, "萧": 19, "范": 11}
        for c, n in expect.items():
            if self.kangxi[c] != n:
                fail("Kangxi count of %s is %d, not %d" % (c, self.kangxi[c], n))
        for c in self.gb:
            if not (self.kangxi[c] > 0 and self.element.get(c) and self.readings.get(c)
                    and self.trad.get(c) and unihan.total_strokes(self.uh[c])):
                fail("incomplete data for %s" % c)


if __name__ == "__main__":
    Tables().run("--check" in sys.argv[1:])
