#!/usr/bin/env python3
"""Makes the two page tables that point the report's character and surname tabs at the site.

  data/engine/char_pages.txt     one line per character page: character "|" page file name
                                 ("卝|1604.html"); the site serves it under /Y20120128/html3/.
  data/engine/surname_pages.txt  one line per surname-origin page: "|" surname "|" page file name
                                 ("|赵|2009_05_27_1.htm"); served under /Y20120128/page3/.

Characters: every CJK unified ideograph that GBK encodes (the pages are GBK), plus 〇, ordered the
way a character dictionary orders its entries: by Kangxi radical, then residual strokes, then code
point (Unihan kRSUnicode, Unicode 15.0.0 from Debian's unicode-data). Pages are numbered in that
order; the numbering starts where it puts 卝 on page 1604, the page number the site has always
used for it.

Surnames: those of the Hundred Family Surnames in the order of the rhyme (a repeat dropped),
followed by common surnames the rhyme lacks, 538 in all. Their
origin pages were published from 27 May 2009 on, five a day: page k of day d is named
"YYYY_MM_DD_k.htm".

Output: UTF-8, LF line ends (the program restores CR LF when it loads a table). Run from anywhere:
  python3 tools/pages/make_page_tables.py
"""

import datetime
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "chardata"))
import unihan  # noqa: E402  (the shared, version-checked Unihan reader)

ANCHOR_CHAR, ANCHOR_PAGE = "卝", 1604

RHYME = """
赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜戚谢邹喻柏水窦章云苏潘葛
奚范彭郎鲁韦昌马苗凤花方俞任袁柳酆鲍史唐费廉岑薛雷贺倪汤滕殷罗毕郝邬安常乐于时傅皮卞齐康
伍余元卜顾孟平黄和穆萧尹姚邵湛汪祁毛禹狄米贝明臧计伏成戴谈宋茅庞熊纪舒屈项祝董梁杜阮蓝闵
席季麻强贾路娄危江童颜郭梅盛林刁钟徐邱骆高夏蔡田樊胡凌霍虞万支柯昝管卢莫经房裘缪干解应宗
丁宣贲邓郁单杭洪包诸左石崔吉钮龚程嵇邢滑裴陆荣翁荀羊於惠甄曲家封芮羿储靳汲邴糜松井段富巫
乌焦巴弓牧隗山谷车侯宓蓬全郗班仰秋仲伊宫宁仇栾暴甘钭厉戎祖武符刘景詹束龙叶幸司韶郜黎蓟薄
印宿白怀蒲邰从鄂索咸籍赖卓蔺屠蒙池乔阴郁胥能苍双闻莘党翟谭贡劳逄姬申扶堵冉宰郦雍郤璩桑桂
濮牛寿通边扈燕冀郏浦尚农温别庄晏柴瞿阎充慕连茹习宦艾鱼容向古易慎戈廖庾终暨居衡步都耿满弘
匡国文寇广禄阙东欧殳沃利蔚越夔隆师巩厍聂晁勾敖融冷訾辛阚那简饶空曾毋沙乜养鞠须丰巢关蒯相
查後荆红游竺权逯盖益桓公
= 万俟 司马 上官 欧阳 夏侯 诸葛 闻人 东方 赫连 皇甫 尉迟 公羊 澹台 公冶 宗政 濮阳 淳于 单于
= 太叔 申屠 公孙 仲孙 轩辕 令狐 钟离 宇文 长孙 慕容 鲜于 闾丘 司徒 司空 亓官 司寇 仉督 子车
= 颛孙 端木 巫马 公西 漆雕 乐正 壤驷 公良 拓跋 夹谷 宰父 谷梁
晋楚闫法汝鄢涂钦
= 段干 百里 东郭 南门 呼延 归海 羊舌 微生
岳帅缑亢况郈有琴
= 梁丘 左丘 东门 西门 商牟 佘佴 伯赏 南宫
墨哈谯笪年爱阳佟
= 第五
言福
"""

# Common today but absent from the rhyme, roughly in order of how many people bear them; as many
# as the table needs are taken from the front.
MODERN = "肖付覃后兰代谌练粟揭仝邸续綦铁麦原战种门展银檀芦修初隋植官凡栗冼玄来邝卿苑敬矫庹区朴占盘"
SURNAME_COUNT = 538


def surnames():
    out = []
    for line in RHYME.strip().splitlines():
        items = line[1:].split() if line.startswith("=") else list(line.strip())
        for item in items:
            if item not in out:  # 郁 is listed twice
                out.append(item)
    for ch in MODERN:
        if len(out) == SURNAME_COUNT:
            break
        if ch not in out:
            out.append(ch)
    return out


def radical_strokes():
    rs = {}
    for ch, fields in unihan.load_unihan().items():
        value = fields.get("kRSUnicode")
        if value:
            m = re.match(r"(\d+)'*\.(-?\d+)", value.split()[0])
            rs[ch] = (int(m.group(1)), int(m.group(2)))
    return rs


def gbk_ideographs():
    out = ["〇"]
    for b1 in range(0x81, 0xFF):
        for b2 in range(0x40, 0xFF):
            if b2 == 0x7F:
                continue
            try:
                ch = bytes([b1, b2]).decode("gb18030")
            except UnicodeDecodeError:
                continue
            cp = ord(ch)
            if 0x3400 <= cp <= 0x4DBF or 0x4E00 <= cp <= 0x9FFF:
                out.append(ch)
    return out


def char_pages():
    rs = radical_strokes()
    rs["〇"] = (0, 0)
    chars = sorted(set(gbk_ideographs()), key=lambda c: (rs[c][0], rs[c][1], ord(c)))
    first = ANCHOR_PAGE - chars.index(ANCHOR_CHAR)
    assert first >= 1
    return ["%s|%d.html" % (c, first + i) for i, c in enumerate(chars)]


def surname_pages():
    names = surnames()
    day0 = datetime.date(2009, 5, 27)
    lines = []
    for i, name in enumerate(names):
        day = day0 + datetime.timedelta(days=i // 5)
        lines.append("|%s|%s_%d.htm" % (name, day.strftime("%Y_%m_%d"), i % 5 + 1))
    return lines


def write(name, lines):
    path = os.path.join(ROOT, "data", "engine", name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: %d lines" % (name, len(lines)))


def main():
    chars = char_pages()
    names = surname_pages()
    assert names[0] == "|赵|2009_05_27_1.htm", names[0]
    assert len(names) == 538, len(names)
    assert "%s|%d.html" % (ANCHOR_CHAR, ANCHOR_PAGE) in chars
    for s in surnames():
        s.encode("gbk")
    write("char_pages.txt", chars)
    write("surname_pages.txt", names)


if __name__ == "__main__":
    main()
