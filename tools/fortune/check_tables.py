#!/usr/bin/env python3
"""Check the fortune readings of pages 民, 钮 and 配 and the festival list.

Usage: check_tables.py [--service PATH-TO-jiaming-service]

With the service binary, starts it on a free port and renders every reply kind:
the four body-sign forecasts for every cell (子时 included, and a set of bad
posts), the 366 birthday pages with a set of impossible days, the 12 star-sign
and 12 zodiac pages.  A reply fails when it is empty, when the program's cut
(after "预测结果如下", after "<font color=blue>", before "</font>") would miss
or carry markup, when it lacks the entertainment line, when a sentence occurs
twice in one reply, or when a sentence (numbers and dates taken out) occurs in
more than MAX_SHARED replies of one kind, table texts excepted.

Without the service only the data files are checked: the blood-type table
(16 entries in order, titles, end marks, 500-900 characters, no shared
sentences) and the festival list (structure, date formats, lunar festivals on
their traditional lunar dates, the solar terms 清明 and 冬至 and the last day of
the twelfth lunar month against data/calendar).  Prints counts; exits non-zero
on any problem.
"""
import collections
import pathlib
import re
import subprocess
import sys
import urllib.error
import urllib.parse
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parents[2]
MAX_SHARED = 3
FUN_MARKS = ("仅供娱乐", "只供娱乐")
# A sentence ends in 。！？ or at a line end; clauses joined by ；belong to one sentence.
SENTENCE = re.compile(r"[^。！？\n]+[。！？]?")
problems = []


def problem(text):
    problems.append(text)
    if len(problems) <= 40:
        print("problem:", text)


def sentences(text):
    return [s.strip() for s in SENTENCE.findall(text) if len(s.strip()) > 6]


def normalised(sentence):
    # Dates and numbers are the page's own; what repeats is the wording around them.
    s = re.sub(r"\d+月\d+日", "", sentence)
    return re.sub(r"[0-9０-９]", "", s)


def count_shared(kind, readings, fixed=lambda s: False):
    seen = collections.Counter()
    for name, text in readings.items():
        own = [normalised(s) for s in sentences(text)]
        for s, n in collections.Counter(own).items():
            if n > 1 and not fixed(s):
                problem(f"{kind} {name}: sentence twice in one reply: {s}")
        seen.update(set(own))
    worst = 0
    for s, n in seen.items():
        if fixed(s) or any(m in s for m in FUN_MARKS):
            continue
        worst = max(worst, n)
        if n > MAX_SHARED:
            problem(f"{kind}: sentence in {n} replies: {s}")
    return worst


# ---------------------------------------------------------------- data files

def check_blood():
    text = (ROOT / "data/fortune/blood_types.txt").read_text(encoding="utf-8")
    titles = {("O", "O"): "同志式爱的组合", ("O", "A"): "投手与接手", ("O", "B"): "积极进取富有实力",
              ("O", "AB"): "最佳事业型组合", ("A", "O"): "投手与接手", ("A", "A"): "孕育着危机的同行者爱的组合",
              ("A", "B"): "一不如意便会冲突", ("A", "AB"): "由相爱、尊敬定局", ("B", "O"): "积极进取富有实力",
              ("B", "A"): "一不如意便会冲突", ("B", "B"): "有共同语言的朋友", ("B", "AB"): "知识集中度较高的关系",
              ("AB", "O"): "最佳事业型组合", ("AB", "A"): "由相爱、尊敬定局", ("AB", "B"): "知识集中度较高的关系",
              ("AB", "AB"): "经不起外部攻击"}
    order = [(m, w) for m in ("O", "A", "B", "AB") for w in ("O", "A", "B", "AB")]
    entries = [e for e in text.split("\n#\n") if e.strip()]
    if len(entries) != 16:
        problem(f"blood table: {len(entries)} entries, not 16")
    descriptions = {}
    for (man, woman), entry in zip(order, entries):
        lines = entry.strip("\n").split("\n")
        key = f"「男生」血型为「{man}」,「女生」血型为「{woman}」"
        if lines[0] != key:
            problem(f"blood table: entry for {man}-{woman} starts with {lines[0]!r}")
        if lines[1] != f"「血型配对」结果：{titles[(man, woman)]} ":
            problem(f"blood table: title line of {man}-{woman}: {lines[1]!r}")
        body = "\n".join(lines[2:])
        chars = len(re.sub(r"\s", "", body))
        if not 500 <= chars <= 900:
            problem(f"blood table: {man}-{woman} has {chars} characters")
        if "#" in body or "「男生」" in body:
            problem(f"blood table: {man}-{woman} runs into another entry")
        descriptions[f"{man}-{woman}"] = body
    if not entries[0].split("\n")[2].startswith(
            "生活方式一致，思想上有共鸣，共同的目标和命运，或者面临共同的敌人，会使他们建立起深厚的同志式的友情。"):
        problem("blood table: the first entry does not open with its traditional sentence")
    if not text.rstrip(" \n").endswith("#"):
        problem("blood table: the last entry has no end mark")
    worst = count_shared("blood", descriptions)
    sizes = [len(re.sub(r"\s", "", d)) for d in descriptions.values()]
    print(f"blood table: {len(entries)} entries, {min(sizes)}-{max(sizes)} characters, "
          f"a sentence in at most {worst} entries")


def calendar_tables():
    terms = collections.defaultdict(set)
    for line in (ROOT / "data/calendar/solar_terms.txt").read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        day, _, name = line.split()
        if 1900 <= int(day[:4]) <= 2100:
            terms[name].add(day[5:].replace("-", "/"))
    starts = []
    for line in (ROOT / "data/calendar/lunar_months.txt").read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        day, year, month = line.split()
        starts.append((day, int(year), month))
    return terms, starts


LUNAR = {"春节": "农历正月初一", "元宵节": "农历正月十五", "端午节": "农历五月初五", "七夕节": "农历七月初七",
         "中秋节": "农历八月十五", "重阳节": "农历九月初九", "腊八节": "农历十二月初八",
         "除夕": "农历十二月最后一天"}
FIXED = {"新年元旦": "01/01", "情人节": "02/14", "妇女节": "03/08", "植树节": "03/12", "愚人节": "04/01",
         "国际劳动节": "05/01", "五四青年节": "05/04", "国际护士节": "05/12", "国际儿童节": "06/01",
         "建党节": "07/01", "香港回归纪念日": "07/01", "七七事变纪念日": "07/07", "八一建军节": "08/01",
         "中国人民抗日战争胜利纪念日": "09/03", "教师节": "09/10", "国际和平日": "09/21", "国庆节": "10/01",
         "联合国日": "10/24", "世界艾滋病日": "12/01", "圣诞节": "12/25", "世界读书日": "04/23",
         "世界环境日": "06/05", "世界卫生日": "04/07", "世界地球日": "04/22", "国际消费者权益日": "03/15"}
RULES = {"母亲节": "五月第二个星期日", "父亲节": "六月第三个星期日", "感恩节": "十一月第四个星期四",
         "全国助残日": "五月第三个星期日"}
MONTHS = "一二三四五六七八九十"


def check_festivals():
    raw = (ROOT / "data/fortune/festivals.txt").read_text(encoding="utf-8")
    lines = raw.rstrip("\n").split("\n")
    if len(lines) != 44:
        problem(f"festivals: {len(lines)} lines, not 44")
    terms, starts = calendar_tables()
    group, festivals, count = 1, {}, 0
    item = re.compile(r"^([^\[\]]+)\[([^\]]+)\]$")
    for line in lines:
        if line == " ":
            group += 1
            continue
        parts = line.split()
        if not 1 <= len(parts) <= 3:
            problem(f"festivals: {len(parts)} festivals on one line: {line}")
        for part in parts:
            m = item.match(part)
            if not m:
                problem(f"festivals: not name[date]: {part}")
                continue
            name, date = m.groups()
            count += 1
            if name in festivals:
                problem(f"festivals: {name} twice")
            festivals[name] = (date, group)
    if group != 13:
        problem(f"festivals: {group - 1} month separators, not 12")
    # Month groups: 1 Jan, 2 Feb (with the new-year festivals), 3 Mar, … 12 Dec.
    for name, (date, grp) in festivals.items():
        if name in LUNAR:
            if date != LUNAR[name]:
                problem(f"festivals: {name} is {LUNAR[name]}, not {date}")
            continue
        if date.startswith("农历"):
            problem(f"festivals: {name} marked lunar but not a known lunar festival")
            continue
        m = re.fullmatch(r"(\d\d)/(\d\d)(～(\d\d)/(\d\d))?", date)
        r = re.fullmatch(r"([一二三四五六七八九十]+)月第([一二三四])个星期([一二三四五六日])", date)
        if m:
            month, day = int(m.group(1)), int(m.group(2))
            if not (1 <= month <= 12 and 1 <= day <= 31) or (month, day) in ((2, 30), (2, 31), (4, 31), (6, 31), (9, 31), (11, 31)):
                problem(f"festivals: {name} on an impossible date {date}")
            if month != grp:
                problem(f"festivals: {name} [{date}] stands among the festivals of month {grp}")
            if name in FIXED and FIXED[name] != date:
                problem(f"festivals: {name} is on {FIXED[name]}, not {date}")
        elif r:
            if name in RULES and RULES[name] != date:
                problem(f"festivals: {name} is {RULES[name]}, not {date}")
            if MONTHS.index(r.group(1)[-1]) + (10 if len(r.group(1)) == 2 else 0) + 1 != grp:
                problem(f"festivals: {name} [{date}] stands among the festivals of month {grp}")
        else:
            problem(f"festivals: {name} has a date of no known form: {date}")
    for name, want in list(FIXED.items()) + list(RULES.items()) + list(LUNAR.items()):
        if name not in festivals:
            problem(f"festivals: {name} is missing")
    # Solar terms move: the list gives the span they take in 1900-2100.
    for name, term in (("清明节", "清明"), ("冬至", "冬至")):
        span = sorted(terms[term])
        want = f"{span[0]}～{span[-1]}"
        if festivals.get(name, ("",))[0] != want:
            problem(f"festivals: {name} falls on {want} in 1900-2100, the list says {festivals.get(name)}")
    # 除夕 is the last day of the twelfth month, which has 29 days in some years.
    lengths = set()
    for (day, year, month), (next_day, _, _) in zip(starts, starts[1:]):
        if month == "12":
            from datetime import date as d
            lengths.add((d.fromisoformat(next_day) - d.fromisoformat(day)).days)
    if lengths != {29, 30}:
        problem(f"festivals: the twelfth month has lengths {sorted(lengths)}")
    for wrong in ("端午节[06/15]", "劳动节[09/02]", "冬至节[农历12月22日]", "感恩节[11/28]", "除夕[农历十二月三十]"):
        if wrong in raw:
            problem(f"festivals: the wrong entry {wrong} is back")
    print(f"festivals: {count} festivals in 12 month groups, {sum(1 for f in festivals if f in LUNAR)} lunar, "
          f"清明 {'/'.join(sorted(terms['清明']))}, 冬至 {'/'.join(sorted(terms['冬至']))}, "
          f"twelfth lunar month of {sorted(lengths)} days")


# ---------------------------------------------------------------- replies

def cut(reply):
    """The program's cut, with the text-after/before rules of markers that are present."""
    after = reply.split("预测结果如下", 1)
    if len(after) < 2:
        return None
    after = after[1].split("<font color=blue>", 1)
    if len(after) < 2:
        return None
    before = after[1].split("</font>", 1)
    if len(before) < 2:
        return None
    return before[0]


def unescape(text):
    return (text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')
            .replace("&#39;", "'").replace("&amp;", "&"))


class Service:
    def __init__(self, binary):
        self.proc = subprocess.Popen([binary, "--port", "0"], stdout=subprocess.PIPE, text=True)
        self.port = int(self.proc.stdout.readline())

    def fetch(self, path, body=None):
        url = f"http://127.0.0.1:{self.port}{path}"
        req = urllib.request.Request(url, data=body, headers={"Content-Type": "application/x-www-form-urlencoded"})
        try:
            with urllib.request.urlopen(req, timeout=10) as r:
                return r.status, r.read().decode("gbk")
        except urllib.error.HTTPError as e:
            return e.code, e.read().decode("gbk")

    def close(self):
        self.proc.terminate()
        self.proc.wait(5)


FORMS = {"耳鸣": ("/yuce/emyc.asp", True), "眼跳": ("/yuce/ytyc.asp", True),
         "心惊": ("/yuce/xjyc.asp", False), "面热": ("/yuce/myyc.asp", False)}
GBK_SIDE = {"左": "%D7%F3", "右": "%D3%D2"}


def check_forecasts(service):
    total = 0
    for kind, (path, sided) in FORMS.items():
        readings = {}
        for side in (("左", "右") if sided else ("",)):
            for stime in range(0, 13):
                body = "act=ok" + (f"&fx={GBK_SIDE[side]}" if sided else "") + f"&stime={stime}"
                status, page = service.fetch(path, body.encode())
                shown = cut(page)
                name = f"{side}{stime}"
                if status != 200 or not shown:
                    problem(f"{kind} {name}: status {status}, cut {shown!r}")
                    continue
                if "<" in shown or "&" in shown or not any(m in shown for m in FUN_MARKS) or len(shown.split("\r\n")) != 5:
                    problem(f"{kind} {name}: the cut reading is not the whole reading: {shown!r}")
                if stime < 12:  # 12 repeats 子时 (0)
                    readings[name] = unescape(shown)
                total += 1
        fixed_lines = {l for r in readings.values() for l in r.split("\r\n")[3:4]}
        worst = count_shared(kind, readings,
                             fixed=lambda s: s.startswith("《玉匣记》断语") or any(s in l for l in fixed_lines))
        print(f"{kind}: {len(readings)} cells, a sentence in at most {worst} of them")
    for kind, body in (("心惊", "stime=4"), ("面热", "act=ok"), ("耳鸣", "act=ok&stime=3"),
                       ("眼跳", "act=ok&fx=%C9%CF&stime=3"), ("面热", "act=ok&stime=99"),
                       ("耳鸣", "act=ok&fx=%D7%F3&stime=1&stime=2"), ("心惊", "act=ok&stime=%3Cscript%3E")):
        status, page = service.fetch(FORMS[kind][0], body.encode())
        shown = cut(page)
        if not shown or not shown.startswith("没能预测") or "<" in shown or "&" in shown:
            problem(f"{kind} with {body}: the refusal does not survive the cut: {shown!r}")
        total += 1
    return total


def paragraphs(page):
    main = page.split('<div class="main">', 1)[-1]
    title = re.search(r"<title>(.*?)</title>", page)
    prose = [unescape(p) for p in re.findall(r"<p>(.*?)</p>", main)]
    return (unescape(title.group(1)) if title else ""), prose


def check_lucky(service):
    from datetime import date, timedelta
    readings, total = {}, 0
    day = date(2024, 1, 1)
    while day.year == 2024:
        status, page = service.fetch(f"/Y20120128/srmm/{day.month}-{day.day}.htm")
        title, prose = paragraphs(page)
        name = f"{day.month}-{day.day}"
        if status != 200 or title != f"{day.month}月{day.day}日的生日密码" or len(prose) < 3:
            problem(f"birthday page {name}: status {status}, title {title!r}, {len(prose)} paragraphs")
        if not any(m in prose[-1] for m in FUN_MARKS):
            problem(f"birthday page {name}: no entertainment line")
        readings[name] = "\n".join(prose)
        day += timedelta(days=1)
        total += 1
    worst = count_shared("birthday pages", readings)
    texts = collections.Counter(normalised(t) for t in readings.values())
    if texts.most_common(1)[0][1] > 1:
        problem(f"birthday pages: two days read alike: {texts.most_common(1)[0][0][:60]}")
    print(f"birthday pages: {len(readings)} days, all different, a sentence in at most {worst} of them")
    for bad in ("2-30", "13-1", "4-31", "0-1", "abc", "9-10.html", ""):
        status, page = service.fetch(urllib.parse.quote(f"/Y20120128/srmm/{bad}.htm" if bad else "/Y20120128/srmm/"))
        if status != 404 or "没有" not in page:
            problem(f"birthday page {bad!r}: status {status}")
        total += 1
    for folder, names, suffix in (
            ("xzmm", "白羊座 金牛座 双子座 巨蟹座 狮子座 处女座 天秤座 天蝎座 射手座 摩羯座 水瓶座 双鱼座", "的星座密码"),
            ("sxmm", "鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪", "的属相密码")):
        pages = {}
        for n in names.split():
            status, page = service.fetch(f"/Y20120128/{folder}/" + urllib.parse.quote(n.encode("gbk")) + ".htm")
            title, prose = paragraphs(page)
            if status != 200 or title != n + suffix or len(prose) < 3:
                problem(f"{folder}/{n}: status {status}, title {title!r}")
            if not any(m in prose[-1] for m in FUN_MARKS):
                problem(f"{folder}/{n}: no entertainment line")
            pages[n] = "\n".join(prose)
            total += 1
        worst = count_shared(folder, pages)
        print(f"{folder}: {len(pages)} pages, a sentence in at most {worst} of them")
        status, _ = service.fetch(f"/Y20120128/{folder}/" + urllib.parse.quote("猫".encode("gbk")) + ".htm")
        if status != 404:
            problem(f"{folder}: an unknown name gives {status}")
    return total


def main():
    check_blood()
    check_festivals()
    if "--service" in sys.argv:
        service = Service(sys.argv[sys.argv.index("--service") + 1])
        try:
            n = check_forecasts(service) + check_lucky(service)
            print(f"replies rendered: {n}")
        finally:
            service.close()
    if problems:
        print(f"{len(problems)} problems")
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
