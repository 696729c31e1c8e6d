#!/usr/bin/env python3
"""Renders every reading of the analysis pages, the bone weight, the mobile number and the
boy-or-girl chart for a spread of inputs through `jiaming-cli fortune … --json`, and checks them:

  * each reply carries the markers the program's cut looks for, and the cut is not empty or cut off;
  * no sentence stands twice in one reading;
  * no sentence turns up in more than a few readings of one kind, unless it is a table text (the
    written pieces the service chooses from, the bone-weight verses, the 81-number texts) or one of
    the few fixed lines listed below.

Usage: check_readings.py --cli PATH [--root REPO]
Prints the figures of each kind and every problem; exits 1 when there is one.
"""
import argparse
import collections
import datetime
import itertools
import json
import os
import re
import subprocess
import sys

FIXED = {
    '这是流传已久的民间说法，读来图个乐趣，仅供娱乐，请勿当真',
    '表格按虚岁与农历月份查，遇闰月时上半月算上个月、下半月算下个月',
    '男孩女孩都是一家人的福气，顺顺当当最要紧',
    '测算数据来自《中国古代生男生女示意表》，仅供参考',
    '怀孕月份以农历为准', '遇润月，上半月以上个月份计算，下半月以下个月份计算',
}
SENTENCE = re.compile(r'[。！？!?\n]')
# A sentence may stand in this share of the readings of one kind (at least in MIN_FEW of them).
SHARE, MIN_FEW = 0.25, 4

SURNAMES = ['张', '王', '李', '刘', '陈', '杨', '黄', '赵', '周', '吴', '徐', '孙', '马', '朱', '胡',
            '司马', '欧阳', '郭', '何', '高', '林', '罗', '郑', '梁']
GIVEN = ['伟', '芳', '江海', '子涵', '一诺', '浩然', '思远', '雨桐', '懿', '明轩', '欣怡', '天佑',
         '嘉禾', '若曦', '梓萱', '俊杰', '静', '文博', '沐阳', '可馨', '宇航', '书瑶', '承泽', '安琪']


def run(cli, args):
    """One reading: its JSON, or None and the error text."""
    out = subprocess.run([cli, 'fortune'] + args + ['--json'], capture_output=True, text=True,
                         timeout=60)
    if out.returncode != 0:
        return None, out.stderr.strip()
    return json.loads(out.stdout), None


def refusal(cli, args):
    """A refused reading: the message on standard error when the command exits 2, else None."""
    out = subprocess.run([cli, 'fortune'] + args, capture_output=True, text=True, timeout=60)
    return out.stderr.strip() if out.returncode == 2 else None


def run_batch(cli, kind, rows, extra=()):
    """Many readings of one kind in one process: a list of (JSON or None, error)."""
    lines = '\n'.join('\t'.join(r) for r in rows) + '\n'
    out = subprocess.run([cli, 'fortune', kind, '--batch', '--json', *extra], input=lines,
                         capture_output=True, text=True, timeout=300)
    results = [json.loads(line) for line in out.stdout.splitlines() if line.strip()]
    if out.returncode != 0 or len(results) != len(rows):
        return [(None, out.stderr.strip() or 'no reply')] * len(rows)
    return [(r, None) for r in results]


def sentences(text):
    """The sentences of a reading; table rows (cells joined by spaces, star ratings) are data."""
    found = []
    for line in text.split('\n'):
        if line.count(' ') >= 2 or '★' in line or '☆' in line:
            continue
        found += [s.strip(' ：:；;，,') for s in SENTENCE.split(line) if len(s.strip()) >= 8]
    return found


def table_texts(root):
    """Sentences of the written tables: string literals of the service's reading sources and the
    data files they read."""
    found = set()
    for rel in ('src/service/pages_analysis.cpp', 'src/service/pages_readings.cpp'):
        with open(os.path.join(root, rel), encoding='utf-8') as f:
            for lit in re.findall(r'u"([^"]+)"', f.read()):
                found.update(sentences(lit))
    for rel in ('data/service/bone_weight.txt', 'data/engine/number_table.txt'):
        with open(os.path.join(root, rel), encoding='utf-8') as f:
            for line in f:
                for field in re.sub(r'<[^>]*>', '\n', line).split('|'):
                    found.update(sentences(field))
    return found


class Checker:
    def __init__(self, root):
        self.problems = []
        self.tables = table_texts(root)
        self.figures = {}

    def fail(self, kind, what, message):
        self.problems.append(f'{kind} {what}: {message}')

    def reading(self, kind, what, text):
        seen = set()
        for s in sentences(text):
            if s in seen and s not in FIXED:
                self.fail(kind, what, f'sentence twice: {s}')
            seen.add(s)
        self.figures.setdefault(kind, []).append((what, seen))

    def repetition(self):
        for kind, readings in self.figures.items():
            count = collections.Counter(s for _, seen in readings for s in seen)
            limit = max(MIN_FEW, int(len(readings) * SHARE))
            for s, n in count.items():
                if n > limit and s not in FIXED and not any(s in t or t in s for t in self.tables if len(t) >= 8):
                    self.fail(kind, '', f'sentence in {n} of {len(readings)} readings: {s}')


def check_analyses(c, cli):
    captions = ['人物分析', '事业分析', '爱情分析', '今日运气', '明日运气', '本周运气', '人生建议']
    people = []
    start = datetime.date(2026, 1, 1)
    for i, (s, g) in enumerate(zip(SURNAMES, GIVEN)):
        year = 1975 + (i * 7) % 50
        today = start + datetime.timedelta(days=i * 37)
        people.append((s, g, '男' if i % 2 else '女', f'{year}-{1 + (i * 5) % 12}-{1 + (i * 11) % 28}',
                       f'{today.year}-{today.month}-{today.day}'))
    a = re.compile(r'(您用.*?测得.*?)说明下第五部分', re.S | re.I)
    b = re.compile(r'说明下第一部分\-{1,5}>(.*?)说明下第五部分', re.S | re.I)
    for caption in captions:
        rows = [[caption, s, g, '--sex', sex, '--birth', birth, '--today', today]
                for s, g, sex, birth, today in people]
        for (s, g, sex, birth, today), (r, err) in zip(people, run_batch(cli, 'analysis', rows)):
            what = f'{caption} {s}{g} {sex} {birth} (today {today})'
            if r is None:
                c.fail('analysis', what, err)
                continue
            pattern = a if r['scrape'] == 'A' else b
            if not pattern.search(r['reply']):
                c.fail('analysis', what, 'the cut misses its markers')
            if not r['html'].endswith('提供---->') or '说明下' in r['html']:
                c.fail('analysis', what, 'the cut is cut off or keeps a marker')
            if len(r['text']) < 150 or s + g not in r['text']:
                c.fail('analysis', what, f'reading too short or without the name ({len(r["text"])})')
            c.reading(caption, what, r['text'])
    for args, word in ((['人物分析', '张', '', '--birth', '2000-1-1'], '姓和名都要填写'),
                       (['今日运气', '张', '伟' * 50, '--birth', '2000-1-1'], '太长了'),
                       (['爱情分析', '张', '伟', '--birth', '2023-2-30'], '出生日期有误')):
        err = refusal(cli, ['analysis'] + args + ['--sex', '女'])
        if err is None or word not in err:
            c.fail('analysis', ' '.join(args), f'bad input not refused with a clear message ({err})')


def check_bone_weight(c, cli):
    dates = [(1930 + (i * 13) % 95, 1 + (i * 7) % 12, 1 + (i * 17) % 28, (i * 5) % 24) for i in range(60)]
    rows = [[str(v) for v in date] for date in dates]
    for (y, m, d, h), (r, err) in zip(dates, run_batch(cli, 'boneweight', rows)):
        what = f'{y}-{m}-{d} {h}h'
        if r is None:
            c.fail('boneweight', what, err)
            continue
        reply, text = r['reply'], r['text']
        order = [reply.find(k) for k in ('您的骨重为', '<span', '<div', '<font', '</table>')]
        if min(order) < 0 or order != sorted(order):
            c.fail('boneweight', what, 'markers missing or out of order')
        q = r['qian']
        if not r['ok'] or q['total'] != q['year'] + q['month'] + q['day'] + q['hour']:
            c.fail('boneweight', what, 'weight not computed')
        m2 = re.match(r'骨重：(\d)\.(\d)两\r\n\r\n称骨歌：(.+)\r\n\r\n命书解释：(.+)\r\n$', text, re.S)
        if not m2 or int(m2.group(1)) * 10 + int(m2.group(2)) != q['total'] or '合计' not in m2.group(4):
            c.fail('boneweight', what, f'box text cut: {text[:80]!r}')
        c.reading('boneweight', what, text)
    err = refusal(cli, ['boneweight', '2023', '2', '30', '8'])
    if err is None or '没有30日' not in err:
        c.fail('boneweight', '2023-2-30', 'not refused with a clear message')


def check_mobile(c, cli):
    numbers = [f'1{3 + i % 7}{(i * 7919) % 10**9:09d}' for i in range(40)]
    for n, (r, err) in zip(numbers, run_batch(cli, 'mobile', [[n] for n in numbers])):
        if r is None:
            c.fail('mobile', n, err)
            continue
        if '号码吉凶分析：' not in r['reply'] or '</font>' not in r['reply'] or '</html>' not in r['reply']:
            c.fail('mobile', n, 'markers missing')
        if '数理：' not in r['text'] or '<' in r['text'] or len(r['text']) < 40:
            c.fail('mobile', n, f'message cut: {r["text"][:60]!r}')
        c.reading('mobile', n, r['text'])
    for n, word in (('138abc45678', '只由数字组成'), ('1' * 20, '20位')):
        err = refusal(cli, ['mobile', n])
        if err is None or word not in err:
            c.fail('mobile', n, 'bad number not refused with a clear message')


def check_boy_girl(c, cli):
    cells = list(itertools.product(range(18, 46), range(1, 13)))
    for (age, month), (r, err) in zip(cells, run_batch(cli, 'boygirl', [[str(a), str(m)] for a, m in cells])):
        what = f'{age}/{month}'
        if r is None:
            c.fail('boygirl', what, err)
            continue
        if '预测结果如下' not in r['reply'] or not r['inChart']:
            c.fail('boygirl', what, 'reply without its reading')
        if r['girl'] != ('千金' in r['text']) or '小王子' in r['reply'] and r['girl']:
            c.fail('boygirl', what, 'message does not follow the reply')
        c.reading('boygirl', what, r['page'])
    err = refusal(cli, ['boygirl', '50', '3'])
    if err is None or '不在表内' not in err:
        c.fail('boygirl', '50/3', 'age outside the chart not refused with a clear message')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--cli', required=True)
    ap.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    args = ap.parse_args()
    c = Checker(args.root)
    check_analyses(c, args.cli)
    check_bone_weight(c, args.cli)
    check_mobile(c, args.cli)
    check_boy_girl(c, args.cli)
    c.repetition()
    for kind, readings in c.figures.items():
        distinct = len({s for _, seen in readings for s in seen})
        print(f'{kind}: {len(readings)} readings, {distinct} distinct sentences')
    for p in c.problems:
        print('PROBLEM', p)
    print(f'{len(c.problems)} problems')
    return 1 if c.problems else 0


if __name__ == '__main__':
    sys.exit(main())
