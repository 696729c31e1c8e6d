#!/usr/bin/env python3
"""Checks the parenting articles in data/service/articles/.

Each file NN*.txt holds articles of category NN: "## title" lines, then paragraphs separated by
empty lines. The check fails on a broken format, an article too short or too long, a title used
twice, a phrase that only unsafe advice uses, a sentence that appears in two articles and a pair of
articles that share too much of their wording. With --complete it also wants every category to hold
its full number of articles, and the daily reads to run from day 1 to day 364 without a gap.

usage: check_articles.py FOLDER [--complete]
"""
import collections
import pathlib
import re
import sys

COUNTS = [364, 13, 125, 52, 34, 32, 20, 38, 12, 61, 49, 48, 51, 51, 52]
REFUSED = ["捂汗", "酒精擦", "白酒擦", "挤乳头", "挤奶头", "挑马牙", "绑腿", "蜡烛包", "趴睡更",
           "俯卧睡更", "可以喂蜂蜜", "蜂蜜水", "学步车有助", "阿司匹林退烧", "抱着睡更安全", "偏方"]
DAY_TITLE = re.compile(r"^育儿知识天天读_第(\d+)天：\S")
CJK = re.compile(r"[\u3400-\u9fff]")
SENTENCE_END = re.compile(r"[。！？；!?;]")
SHINGLE = 8
MAX_SHARE = 0.25       # of the shorter article's runs
MIN_SENTENCE = 12      # characters; shorter sentences may well recur


def parse(path, problems):
    articles = []
    title, paragraphs, current = None, [], []
    lines = path.read_text(encoding="utf-8").split("\n")

    def close():
        if title is None:
            return
        if current:
            paragraphs.append("".join(current))
        articles.append((title, list(paragraphs)))

    for number, line in enumerate(lines, 1):
        where = f"{path.name}:{number}"
        if "\r" in line:
            problems.append(f"{where}: CR in line")
        if line.startswith("## "):
            close()
            title, paragraphs, current = line[3:].strip(), [], []
            if not title or "|" in title:
                problems.append(f"{where}: bad title {line!r}")
            continue
        if title is None:
            if line.strip():
                problems.append(f"{where}: text before the first title")
            continue
        if not line.strip():
            if current:
                paragraphs.append("".join(current))
                current = []
            continue
        if re.match(r"^\s*([-*#>]|\d+[.)、])", line) or "<" in line:
            problems.append(f"{where}: markup or list mark in {line[:20]!r}")
        current.append(line.strip())
    close()
    return articles


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1])
        return 2
    folder = pathlib.Path(argv[1])
    complete = "--complete" in argv[2:]
    problems = []
    per_category = collections.defaultdict(list)
    for path in sorted(folder.glob("*.txt")):
        match = re.match(r"^(\d\d)", path.name)
        if not match or int(match.group(1)) >= len(COUNTS):
            problems.append(f"{path.name}: not named after a category 00-14")
            continue
        for title, paragraphs in parse(path, problems):
            per_category[int(match.group(1))].append((path.name, title, paragraphs))

    everything = [a for c in sorted(per_category) for a in per_category[c]]
    titles = collections.Counter(title for _, title, _ in everything)
    for title, n in titles.items():
        if n > 1:
            problems.append(f"title used {n} times: {title}")

    for name, title, paragraphs in everything:
        text = "".join(paragraphs)
        size = len(CJK.findall(text))
        if not 2 <= len(paragraphs) <= 6:
            problems.append(f"{name}: {title}: {len(paragraphs)} paragraphs")
        if not 150 <= size <= 1200:
            problems.append(f"{name}: {title}: {size} characters")
        for word in REFUSED:
            if word in text or word in title:
                problems.append(f"{name}: {title}: refused phrase {word}")

    # The same sentence in two articles.
    seen = {}
    for index, (name, title, paragraphs) in enumerate(everything):
        mine = set()
        for sentence in SENTENCE_END.split("".join(paragraphs)):
            key = "".join(CJK.findall(sentence))
            if len(key) < MIN_SENTENCE:
                continue
            if key in mine:
                problems.append(f"{name}: {title}: sentence twice: {sentence.strip()}")
                continue
            mine.add(key)
            other = seen.setdefault(key, index)
            if other != index:
                problems.append(f"sentence in two articles ({everything[other][1]} / {title}): {sentence.strip()}")

    # Pairs of articles sharing too many runs of characters.
    runs = []
    for _, _, paragraphs in everything:
        chars = "".join(CJK.findall("".join(paragraphs)))
        runs.append({chars[i:i + SHINGLE] for i in range(max(0, len(chars) - SHINGLE + 1))})
    holders = collections.defaultdict(list)
    for index, shingles in enumerate(runs):
        for s in shingles:
            holders[s].append(index)
    shared = collections.Counter()
    for indices in holders.values():
        if 1 < len(indices) <= 40:
            for i in range(len(indices)):
                for j in range(i + 1, len(indices)):
                    shared[(indices[i], indices[j])] += 1
    for (i, j), n in shared.items():
        smaller = min(len(runs[i]), len(runs[j])) or 1
        if n / smaller > MAX_SHARE:
            problems.append(f"near-duplicates ({n / smaller:.0%} shared): {everything[i][1]} / {everything[j][1]}")

    for category, expected in enumerate(COUNTS):
        found = len(per_category.get(category, []))
        if complete and found != expected:
            problems.append(f"category {category:02d}: {found} articles, expected {expected}")
        elif not complete:
            print(f"category {category:02d}: {found}/{expected}")
    days = [DAY_TITLE.match(t) for _, t, _ in per_category.get(0, [])]
    if any(d is None for d in days):
        problems.append("a daily read whose title is not 育儿知识天天读_第N天：topic")
    elif complete and [int(d.group(1)) for d in days] != list(range(1, COUNTS[0] + 1)):
        problems.append("the daily reads do not run from day 1 to day 364 in order")

    for p in problems:
        print(p)
    print(f"{len(everything)} articles, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
