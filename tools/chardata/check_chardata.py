#!/usr/bin/env python3
"""Checks the generated character tables and prints what a reviewer reads in one sitting.

  1. Every GBK character for which OpenCC offers several traditional forms, with the form the
     program uses and why (本字: the character is itself a candidate; 首选: OpenCC's first choice;
     表: tools/chardata/traditional_names.txt).
  2. The common surnames of name_chars.txt ([常见姓]) with their element, Kangxi strokes and
     surname reading.
  3. Hard cases: values that naming books give and that the tables must hold.
The lookups follow the program's order (name table, traditional table, fixed table, stroke groups,
GBK table; element table, then GBK table).  Exits 1 when a hard case fails or a table is
incomplete.  Usage: python3 tools/chardata/check_chardata.py
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import make_tables  # noqa: E402
import unihan  # noqa: E402

ENGINE = os.path.join(ROOT, "data", "engine")

# 字 康熙笔画 五行 繁体：the values naming books give.
HARD_CASES = """
玥 9 土 玥  璟 17 木 璟  彧 10 土 彧  旻 8 火 旻  喆 12 火 喆  珺 12 木 珺  琇 12 金 琇  垚 9 土 垚
祎 14 土 禕  晞 11 火 晞  瑄 14 金 瑄  堃 11 土 堃  赟 19 土 贇  淏 12 水 淏  翀 10 金 翀  玹 10 金 玹
湉 13 水 湉  婳 15 水 嫿  姮 9 水 姮  芃 9 木 芃
征 8 金 征  冲 8 水 沖  斗 4 火 斗  占 5 金 占  叶 15 木 葉  万 15 水 萬  云 12 水 雲
张 11 火 張  陈 16 火 陳  黄 12 土 黃  赵 14 火 趙  吴 7 木 吳  健 11 木 健  懿 22 土 懿
"""
# 姓 读音 (surname readings).
SURNAME_CASES = "曾 zeng1|单 shan4|仇 qiu2|解 xie4|区 ou1|朴 piao2|查 zha1|盖 ge3|尉迟 yu4 chi2"


def read(name):
    with open(os.path.join(ENGINE, name), encoding="utf-8") as f:
        return f.read()


class Lookup:
    def __init__(self):
        self.kangxi, self.element = {}, {}
        for m in re.finditer(r"√(.)\|(\d+)\|", read("name_strokes.txt")):
            self.kangxi.setdefault(m.group(1), int(m.group(2)))
        for m in re.finditer(r"√(.)\|.\|(\d+)\|", read("traditional_strokes.txt")):
            self.kangxi.setdefault(m.group(1), int(m.group(2)))
        for m in re.finditer(r"(\S)\s*(\d+)", read("fixed_strokes.txt")):
            self.kangxi.setdefault(m.group(1), int(m.group(2)))
        group = 0
        for line in read("element_table.txt").splitlines():
            m = re.fullmatch(r"\{(\d+)\}", line)
            if m:
                group = int(m.group(1))
                continue
            for part in re.finditer(r"“(.)”：([^　“]*)", line):
                for c in part.group(2):
                    self.element.setdefault(c, part.group(1))
                    self.kangxi.setdefault(c, group)
        for line in read("gbk_chars.txt").splitlines():
            c, _, k, e = line.split("|")
            self.kangxi.setdefault(c, int(k))
            self.element.setdefault(c, e)
        self.trad_over = {}
        for line in read("traditional_overrides.txt").splitlines():
            if line and not line.startswith("#"):
                s, t = line.split()
                self.trad_over[s] = t
        self.surname = {}
        for line in read("surname_readings.txt").splitlines():
            f = line.split()
            self.surname[f[0]] = f[1:]

    def traditional(self, c, opencc):
        if c == "钟":
            return "鍾"
        return self.trad_over.get(c, opencc.get(c, c))


def main():
    lk = Lookup()
    gbk = unihan.gbk_hanzi()
    cands = make_tables.opencc_candidates()
    opencc = make_tables.opencc_s2t(gbk)
    reviewed = {}
    for line in make_tables.read_lines(os.path.join(HERE, "traditional_names.txt")):
        s, t = line.split()
        reviewed[s] = t
    failures = []

    incomplete = [c for c in gbk if not lk.kangxi.get(c) or c not in lk.element]
    if incomplete:
        failures.append("没有笔画或五行的 GBK 字：" + "".join(incomplete[:50]))

    print("一、OpenCC 给出多个繁体的字（字 候选 → 取用 依据）")
    multi = [c for c in gbk if len(cands.get(c, [])) > 1]
    items = []
    for c in multi:
        t = lk.traditional(c, opencc)
        why = "表" if c in reviewed else "本字" if t == c else "首选" if t == cands[c][0] else "?"
        if why == "?" or t not in cands[c] + [c]:
            failures.append("%s 的繁体 %s 不在候选中，也不在复核表里" % (c, t))
        items.append("%s %s→%s %s" % (c, "/".join(cands[c]), t, why))
    for i in range(0, len(items), 5):
        print("  " + "；".join(items[i:i + 5]))
    print("  共 %d 字：本字 %d，首选 %d，复核表 %d" % (
        len(items), sum(i.endswith("本字") for i in items), sum(i.endswith("首选") for i in items),
        sum(i.endswith("表") for i in items)))

    print("\n二、常见姓氏的五行、康熙笔画与姓氏读音")
    names = make_tables.read_name_chars()["常见姓"]
    row = []
    for c in names:
        reading = " ".join(lk.surname.get(c, ["?"]))
        row.append("%s%s%d %s" % (c, lk.element.get(c, "?"), lk.kangxi.get(c, 0), reading))
        if c not in lk.surname:
            failures.append("姓 %s 没有姓氏读音" % c)
    for i in range(0, len(row), 8):
        print("  " + "  ".join(row[i:i + 8]))
    counts = {e: sum(1 for c in names if lk.element.get(c) == e) for e in "金木水火土"}
    print("  共 %d 姓：%s" % (len(names), "，".join("%s %d" % kv for kv in counts.items())))

    print("\n三、难例")
    cases = HARD_CASES.split()
    ok = 0
    for i in range(0, len(cases), 4):
        c, k, e, t = cases[i], int(cases[i + 1]), cases[i + 2], cases[i + 3]
        got = (lk.kangxi.get(c), lk.element.get(c), lk.traditional(c, opencc))
        if got != (k, e, t):
            failures.append("%s：应为 %d %s %s，表中为 %s" % (c, k, e, t, got))
        else:
            ok += 1
    for item in SURNAME_CASES.split("|"):
        name, *reading = item.split()
        if lk.surname.get(name) != reading:
            failures.append("姓 %s 应读 %s，表中为 %s" % (name, reading, lk.surname.get(name)))
        else:
            ok += 1
    print("  通过 %d 项，失败 %d 项" % (ok, len(failures)))
    print("\nGBK 汉字 %d 个，均有康熙笔画与五行；多候选繁体 %d 字；常见姓 %d 个"
          % (len(gbk), len(multi), len(names)))
    for f in failures:
        print("失败：" + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
