#!/usr/bin/env python3
"""Checks the 81-number table, the social-relations table and the personality table in
data/engine: formats, fixed lines, keys, luck columns and counts, stray bars and tags.

Usage: check_number_texts.py [DATA_DIR]   (default: data/engine next to this folder)
Prints the figures of each table and every problem found; exits 1 when there is one.
"""
import os
import re
import sys

LUCK = {}
for n in (1, 3, 5, 11, 13, 15, 16, 18, 21, 23, 24, 25, 31, 32, 33, 35, 37, 39, 41, 45, 47, 48,
          52, 57, 61, 63, 65, 67, 81):
    LUCK[n] = '大吉'
for n in (7, 8):
    LUCK[n] = '吉'
for n in (6, 17, 26, 27, 29, 30, 38, 49, 51, 55, 58, 71, 72, 75, 77):
    LUCK[n] = '半吉'
for n in (2, 34):
    LUCK[n] = '大凶'
for n in range(1, 82):
    LUCK.setdefault(n, '凶')

NUMBER_1_SUMMARY = '（太极之数）太极之数，万物开泰，生发无穷，利禄亨通。'
SOCIAL_FIRST = '|3|8|虚荣心强，快热快冷，无感情倾向，多受外部刺激，易浪费，易外伤。数佳者，可安全。　　|平|'
TRAIT_ORDER = [6, 2, 9, 4, 0, 7, 8, 5, 3, 1]
TRAIT_1_START = '性情多好静，富于理智。'

ELEMENT = {1: '木', 2: '木', 3: '火', 4: '火', 5: '土', 6: '土', 7: '金', 8: '金', 9: '水', 0: '水'}
GENERATES = {'木': '火', '火': '土', '土': '金', '金': '水', '水': '木'}
TEMPERED = {(1, 8), (7, 4)}

CATEGORY = re.compile(r'^[\u4e00-\u9fff]{2,4}运（[^（）<>]+）$')
TAG = re.compile(r'<[^>]*>')


def social_rule(ren, wai):
    """The luck the element relation gives (tools/README-social.md)."""
    me, other = ELEMENT[ren], ELEMENT[wai]
    yang_ren, yang_wai = ren % 2 == 1, wai % 2 == 1
    if me == other:
        return '平' if not yang_ren and not yang_wai else '吉'
    if GENERATES[other] == me:
        return '吉'
    if GENERATES[me] == other:
        return '吉' if yang_ren and not yang_wai else '平'
    if GENERATES[GENERATES[me]] == other:  # me overcomes other
        return '凶' if yang_wai else '平'
    return '吉' if (ren, wai) in TEMPERED else '凶'


class Report:
    def __init__(self):
        self.problems = []

    def fail(self, table, msg):
        self.problems.append('%s: %s' % (table, msg))


def read_lines(path, table, rep):
    try:
        raw = open(path, 'rb').read()
    except OSError as e:
        rep.fail(table, 'cannot read %s (%s)' % (path, e.strerror))
        return None, 0, 0
    if b'\r' in raw:
        rep.fail(table, 'CR found: the file must use LF line endings')
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError as e:
        rep.fail(table, 'not UTF-8 at byte %d' % e.start)
        return None, len(raw), 0
    text = text.replace('\r\n', '\n')
    if text.startswith('\ufeff'):
        rep.fail(table, 'starts with a byte-order mark')
    if not text.endswith('\n') or text.endswith('\n\n'):
        rep.fail(table, 'must end with exactly one line break')
    try:
        gbk = len(text.replace('\n', '\r\n').encode('gbk'))
    except UnicodeEncodeError as e:
        rep.fail(table, 'character %r has no GBK form' % text[e.start])
        gbk = 0
    lines = text.rstrip('\n').split('\n')
    for i, line in enumerate(lines, 1):
        if line != line.strip(' \t'):
            rep.fail(table, 'line %d has leading or trailing blanks' % i)
    return lines, len(raw), gbk


def check_number_table(path, rep):
    t = 'number_table'
    lines, size, gbk = read_lines(path, t, rep)
    if lines is None:
        return
    if len(lines) != 81:
        rep.fail(t, '%d lines, expected 81' % len(lines))
    counts = {}
    detail_chars = []
    for i, line in enumerate(lines, 1):
        fields = line.split('|')
        if len(fields) != 7 or fields[0] or fields[6]:
            rep.fail(t, 'line %d: expected |n|summary|luck|category|detail| (%d bars)' % (i, line.count('|')))
            continue
        n, summary, luck, category, detail = fields[1:6]
        if n != str(i):
            rep.fail(t, 'line %d holds number %r' % (i, n))
            continue
        if not re.match(r'^（[\u4e00-\u9fff]{2,4}）[^（）]', summary) or not summary.endswith('。'):
            rep.fail(t, '%d: summary must be a title in full-width parentheses and one sentence' % i)
        if luck != LUCK[i]:
            rep.fail(t, '%d: luck %r, the luck table says %r' % (i, luck, LUCK[i]))
        counts[luck] = counts.get(luck, 0) + 1
        if i == 1:
            if category != '大吉运':
                rep.fail(t, '1: category must be 大吉运')
        else:
            parts = category.split('<BR>')
            for p in parts:
                if not CATEGORY.match(p):
                    rep.fail(t, '%d: category part %r is not "X运（gloss）"' % (i, p))
            if len(set(parts)) != len(parts):
                rep.fail(t, '%d: category repeats a part' % i)
        for tag in TAG.findall(summary + category.replace('<BR>', '') + detail.replace('<BR>', '')):
            rep.fail(t, '%d: stray tag %r' % (i, tag))
        if '<BR><BR>' in detail or detail.startswith('<BR>') or detail.endswith('<BR>'):
            rep.fail(t, '%d: empty paragraph in detail' % i)
        plain = detail.replace('<BR>', '')
        detail_chars.append(len(plain))
        if len(plain) < 150:
            rep.fail(t, '%d: detail has only %d characters' % (i, len(plain)))
        if not plain.endswith('。'):
            rep.fail(t, '%d: detail does not end with a full stop' % i)
    if lines and lines[0].split('|')[2:3] != [NUMBER_1_SUMMARY]:
        rep.fail(t, 'summary of 1 differs from the fixed wording')
    if len(lines) > 40 and '此数为最大好运数。' not in lines[40]:
        rep.fail(t, 'detail of 41 lacks "此数为最大好运数。"')
    expected = {'大吉': 29, '吉': 2, '半吉': 15, '凶': 33, '大凶': 2}
    if counts != expected:
        rep.fail(t, 'luck counts %s, expected %s' % (counts, expected))
    titles = [l.split('|')[2].split('）')[0] for l in lines if l.count('|') == 6]
    if len(set(titles)) != len(titles):
        rep.fail(t, 'a title is used twice')
    print('number_table: %d lines, %d bytes UTF-8, %d bytes GBK with CR LF; lucks %s; '
          'detail %d-%d characters' % (len(lines), size, gbk, counts,
                                       min(detail_chars or [0]), max(detail_chars or [0])))


def check_social_table(path, rep):
    t = 'social_table'
    lines, size, gbk = read_lines(path, t, rep)
    if lines is None:
        return
    if len(lines) != 100:
        rep.fail(t, '%d lines, expected 100' % len(lines))
    if lines[0] != SOCIAL_FIRST:
        rep.fail(t, 'first line differs from the fixed row 3-8')
    seen = {}
    counts = {}
    lengths = []
    for i, line in enumerate(lines, 1):
        m = re.fullmatch(r'\|(\d)\|(\d)\|([^|]+)　　\|([^|]+)\|', line)
        if not m:
            rep.fail(t, 'line %d: expected |r|w|text　　|luck|' % i)
            continue
        r, w, text, luck = int(m.group(1)), int(m.group(2)), m.group(3), m.group(4)
        if (r, w) in seen:
            rep.fail(t, 'pair %d-%d on lines %d and %d' % (r, w, seen[(r, w)], i))
        seen[(r, w)] = i
        if luck not in ('吉', '平', '凶'):
            rep.fail(t, '%d-%d: luck %r' % (r, w, luck))
        elif luck != social_rule(r, w):
            rep.fail(t, '%d-%d: luck %s, the element rule gives %s' % (r, w, luck, social_rule(r, w)))
        counts[luck] = counts.get(luck, 0) + 1
        if text != text.strip() or '　' in text or TAG.search(text) or not text.endswith('。'):
            rep.fail(t, '%d-%d: text must be plain sentences ending with a full stop' % (r, w))
        lengths.append(len(text))
    missing = [(r, w) for r in range(10) for w in range(10) if (r, w) not in seen]
    if missing:
        rep.fail(t, 'missing pairs %s' % missing)
    texts = [l.split('|')[3] for l in lines if l.count('|') == 5]
    if len(set(texts)) != len(texts):
        rep.fail(t, 'two pairs share a text')
    if counts != {'吉': 42, '平': 30, '凶': 28}:
        rep.fail(t, 'luck counts %s, expected 吉 42, 平 30, 凶 28' % counts)
    for key, want in (((2, 2), '平'),):
        line = lines[seen[key] - 1] if key in seen else ''
        if not line.endswith('|%s|' % want):
            rep.fail(t, 'pair %d-%d must read %s' % (key + (want,)))
    print('social_table: %d lines, %d bytes UTF-8, %d bytes GBK with CR LF; lucks %s; '
          'text %d-%d characters' % (len(lines), size, gbk, counts, min(lengths or [0]), max(lengths or [0])))


def check_trait_table(path, rep):
    t = 'trait_table'
    lines, size, gbk = read_lines(path, t, rep)
    if lines is None:
        return
    digits = []
    for i, line in enumerate(lines, 1):
        m = re.fullmatch(r'\|(\d)\|([^|]+)', line)
        if not m:
            rep.fail(t, 'line %d: expected |digit|text' % i)
            continue
        digits.append(int(m.group(1)))
        if TAG.search(m.group(2)) or not m.group(2).endswith('。'):
            rep.fail(t, 'digit %s: text must be plain sentences ending with a full stop' % m.group(1))
        if m.group(1) == '1' and not m.group(2).startswith(TRAIT_1_START):
            rep.fail(t, 'the text for 1 must begin with %s' % TRAIT_1_START)
    if digits != TRAIT_ORDER:
        rep.fail(t, 'digits in order %s, expected %s' % (digits, TRAIT_ORDER))
    print('trait_table: %d lines, %d bytes UTF-8, %d bytes GBK with CR LF; order %s'
          % (len(lines), size, gbk, ''.join(map(str, digits))))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, '..', 'data', 'engine'))
    rep = Report()
    check_number_table(os.path.join(data, 'number_table.txt'), rep)
    check_social_table(os.path.join(data, 'social_table.txt'), rep)
    check_trait_table(os.path.join(data, 'trait_table.txt'), rep)
    for p in rep.problems:
        print('PROBLEM ' + p)
    print('%d problem(s)' % len(rep.problems))
    sys.exit(1 if rep.problems else 0)


if __name__ == '__main__':
    main()
