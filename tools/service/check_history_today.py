#!/usr/bin/env python3
"""Check (and with --sort, reorder) data/service/history_today.txt or the file given.

Each non-comment line is  MM-DD|YYYY|event  where the date is a real calendar
day (02-29 only if that year was a leap year), the event is one sentence of at
most 60 characters, and lines are ordered by MM-DD, then year, with no
duplicates.  Every day of the year (02-29 included) has at least three
entries of at least two kinds, the earliest entry of a day is not a disaster and
no more than a third of a day's entries are.  The kind of an entry is read from
its wording: a birth ends in "诞生。", a death names one, science and culture
are recognised by their words, everything else is an event.  Prints the counts
per month and per kind; exits non-zero on any problem.
"""
import calendar
import pathlib
import re
import sys

PATH = pathlib.Path(__file__).resolve().parents[2] / "data/service/history_today.txt"
LINE = re.compile(r"^(\d\d)-(\d\d)\|(\d{4})\|([^|]+)$")
MAX_CHARS = 60
MIN_PER_DAY = 3

DEATH = ("去世", "逝世", "遇刺身亡", "被处决", "被送上断头台", "被烧死", "遇害", "被杀", "阵亡", "自杀")
SCIENCE = ("发现", "发射", "发明", "专利", "卫星", "飞船", "航天", "望远镜", "疫苗", "接种", "探测器", "试飞",
           "飞行", "计算机", "电脑", "电话", "电报", "无线电", "核电", "反应堆", "原子弹", "氢弹", "X射线", "移植",
           "麻醉", "升降机", "论文", "定律", "假说", "学说", "相对论", "彗星", "月球", "月面", "火星", "水星",
           "冥王星", "天王星", "海王星", "日全食", "激光", "晶体管", "万维网", "阿帕网", "基因组", "化学",
           "物理", "气球", "飞艇", "飞机", "空间站", "太空", "潜", "深渊", "北极点", "南极点", "南磁极",
           "子午线", "消毒", "胰岛素", "青霉素", "克隆", "试管婴儿", "DNA", "脉冲星", "雷达", "取款机",
           "iPhone", "iPod", "麦金塔", "个人电脑")
CULTURE = ("出版", "首演", "首映", "上映", "首播", "开播", "发表", "创刊", "连载", "博物馆", "博物院", "画",
           "音乐", "歌剧", "交响曲", "电影", "小说", "诗", "剧", "童话", "奥林匹克", "奥运", "世界杯", "电影节",
           "演唱", "演出", "奥斯卡", "诺贝尔奖颁发", "漫画", "动画", "单曲", "字谜", "游戏", "唐老鸭", "米老鼠",
           "博览会", "卢浮宫", "维纳斯", "蒙娜丽莎", "兵马俑", "石碑", "藏经洞", "温布尔登", "乐队", "足球",
           "网球", "日报", "时报", "观察家报", "华尔街日报", "世界报", "杂志", "节目", "芭比", "泳装", "可口可乐", "麦当劳", "迪士尼乐园", "旅游", "邮票",
           "歌", "词典", "百科")
DISASTER = ("地震", "海啸", "惨案", "屠杀", "空难", "爆炸", "遇刺", "沉没", "事故", "大火", "毒气", "飓风",
            "喷发", "崩盘", "暴跌", "焚毁", "坠毁", "撞上冰山")
KINDS = ("诞生", "逝世", "科学", "文化", "事件")


def kind(event):
    if event.endswith("诞生。") and not any(w in event for w in ("克隆", "试管婴儿", "由此诞生")):
        return "诞生"
    for name, words in (("逝世", DEATH), ("科学", SCIENCE), ("文化", CULTURE)):
        if any(w in event for w in words):
            return name
    return "事件"


def disaster(event):
    return any(w in event for w in DISASTER)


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
    by_day = {}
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
        by_day.setdefault((mm, dd), []).append((yyyy, event))
    if body != sorted(body, key=key):
        errors.append("lines are not ordered by MM-DD then year (run with --sort)")

    kinds = {k: 0 for k in KINDS}
    disasters = 0
    for mm in range(1, 13):
        for dd in range(1, (29 if mm == 2 else calendar.monthrange(2001, mm)[1]) + 1):
            entries = sorted(by_day.get((mm, dd), []))
            if len(entries) < MIN_PER_DAY:
                errors.append(f"{mm:02}-{dd:02}: {len(entries)} entries (at least {MIN_PER_DAY})")
                continue
            day_kinds = {kind(e) for _, e in entries}
            if len(day_kinds) < 2:
                errors.append(f"{mm:02}-{dd:02}: every entry is of one kind ({day_kinds.pop()})")
            if disaster(entries[0][1]):
                errors.append(f"{mm:02}-{dd:02}: the day opens with a disaster: {entries[0][1]}")
            n = sum(disaster(e) for _, e in entries)
            if 3 * n > len(entries):
                errors.append(f"{mm:02}-{dd:02}: {n} of {len(entries)} entries are disasters")
    for e in (e for entries in by_day.values() for _, e in entries):
        kinds[kind(e)] += 1
        disasters += disaster(e)

    print(f"{len(body)} entries on {len(days)} distinct days")
    print("per kind: " + " ".join(f"{k} {n}" for k, n in kinds.items()) + f"; disasters {disasters}")
    print("per month: " + " ".join(f"{m:02}:{per_month[m]}" for m in range(1, 13)))
    for e in errors:
        print("ERROR:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
