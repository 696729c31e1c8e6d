#!/usr/bin/env node
// Builds the poem corpus of the poetry naming window from the npm package chinese-poetry (MIT).
//
//   cd tools/poetry && npm install && node build_corpus.mjs
//   (or install the package anywhere and run: CHINESE_POETRY_DIR=<dir>/node_modules/chinese-poetry
//    node tools/poetry/build_corpus.mjs; the package is large, it need not live in the repository)
//
// Writes into data/poetry/:
//   poems.qz            every poem of the listed poets: UTF-8 lines
//                       "id \t poet \t title \t verses [\t other text …]" (verses separated by "|";
//                       an other text is a reading of the same poem the page shows as "又作"),
//                       compressed in the format qUncompress reads (4-byte big-endian length, then a
//                       zlib stream)
//   poets.txt           the poet list, one name a line
//   default_poems.txt   the built-in poem list of 李白, "poet: title /id" a line
//   variant_map.txt     the variant characters this build replaced, with the rule and the count
//   SOURCE.txt          package, version, licence and the counts of this build
//
// Tang poems, the 300 Tang poems and the Five Dynasties collections are in traditional characters
// upstream: texts, titles and poet names are converted with OpenCC t2s (the opencc command line).
// Before that, variant characters (疎, 鴈, 猨, 桮 …) become the standard characters of
// 通用规范汉字表 (tools/poetry/variants.mjs, reviewed in tools/poetry/variants.txt); after it, the
// same replacement runs again with the traditional forms the simplified collections left (後 → 后).
// Notes in brackets ("（一作…）", "{…}") are dropped from verses and titles.
//
// The familiar text: a poem that stands in 唐诗三百首 (the anthology as the package's mengxue
// folder prints it) or in 宋词三百首 is shown in the anthology's wording, and the wording of the
// larger collection is kept as an other text when its characters differ. The package's 宋词三百首
// lost characters its encoding lacked (骎骎 → nothing): its wording is taken only where it lost
// none. A few famous poems are taught in school in a wording of their own; tools/poetry/
// familiar_texts.txt holds those texts with the textbook they come from, and they win over both.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import { VariantTable } from './variants.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pkgDir = process.env.CHINESE_POETRY_DIR || path.join(here, 'node_modules', 'chinese-poetry');
const dist = path.join(pkgDir, 'dist');
const outDir = path.join(here, '..', '..', 'data', 'poetry');
const pkg = JSON.parse(fs.readFileSync(path.join(pkgDir, 'package.json'), 'utf8'));

// The poet list: these first, then every other poet by number of poems, then these last; 4,852
// names in all.
const POET_COUNT = 4852;
const HEAD = ['李白', '白居易', '李清照', '马致远', '王昌龄'];
const TAIL = ['宗元豫', '冷士嵋', '蒋易', '沈士柱'];
const DEFAULT_POET = '李白';
const DEFAULT_LIST_COUNT = 971;
// The last line of the built-in list is fixed (a poem about 李白 by 唐寅, whose poems this package
// does not have: the line is kept as it stands).
const DEFAULT_LAST = '唐寅: 李白图 /94084';
// Poems whose ids are fixed: poet, title after conversion, id.
const PINNED = [
  ['李白', '望庐山瀑布水二首 二', 7],
  ['李白', '静夜思', 105],
];
// Authors that are no poet's name.
const NOT_A_POET = new Set(['不详', '无名氏', '佚名', '']);

const readJson = (p) => JSON.parse(fs.readFileSync(p, 'utf8'));
const files = (dir, re) =>
  fs.readdirSync(dir).filter((f) => re.test(f)).sort((a, b) => {
    const na = Number((a.match(/\d+/) || ['0'])[0]);
    const nb = Number((b.match(/\d+/) || ['0'])[0]);
    return na - nb || a.localeCompare(b);
  }).map((f) => path.join(dir, f));

// Collected raw poems: {poet, title, verses[], traditional}
const raw = [];
function add(list, { traditional, poet, title, verses, collection, anthology = false, lossy = false }) {
  for (const p of list) {
    raw.push({
      poet: poet ? poet(p) : p.author,
      title: title ? title(p) : p.title,
      verses: verses ? verses(p) : p.paragraphs,
      traditional,
      collection,
      anthology,
      lossy,
    });
  }
}

const tangFiles = files(path.join(dist, 'quantangshi'), /^poet\.tang\.\d+\.json$/);
for (const f of tangFiles) add(readJson(f), { traditional: true, collection: '全唐诗' });
// 唐诗三百首 as the anthology prints it (the quantangshi copy repeats the 全唐诗 wording).
{
  const sections = readJson(path.join(dist, 'mengxue', 'tangshisanbaishou.json')).content;
  add(sections.flatMap((s) => s.content), {
    traditional: true, collection: '唐诗三百首', title: (p) => p.chapter, anthology: true,
  });
}
for (const f of files(path.join(dist, 'songci'), /^ci\.song\.\d+\.json$/))
  add(readJson(f), { traditional: false, collection: '宋词', title: (p) => p.rhythmic });
add(readJson(path.join(dist, 'songci', '宋词三百首.json')), {
  traditional: false, collection: '宋词三百首', title: (p) => p.rhythmic, anthology: true, lossy: true,
});
add(readJson(path.join(dist, 'shijing', 'shijing.json')), {
  traditional: false, collection: '诗经', poet: () => '诗经', verses: (p) => p.content,
});
add(readJson(path.join(dist, 'chuci', 'chuci.json')), {
  traditional: false, collection: '楚辞', verses: (p) => p.content,
});
add(readJson(path.join(dist, 'yuanqu', 'yuanqu.json')), { traditional: false, collection: '元曲' });
for (const f of files(path.join(dist, 'wudaishici', 'huajianji'), /juan\.json$/))
  add(readJson(f), { traditional: true, collection: '花间集' });
add(readJson(path.join(dist, 'wudaishici', 'nantang', 'poetrys.json')), {
  traditional: true, collection: '南唐二主词', title: (p) => p.title || p.rhythmic,
});
add(readJson(path.join(dist, 'nalanxingde', '纳兰性德诗集.json')), {
  traditional: false, collection: '纳兰性德', verses: (p) => p.para,
});
add(readJson(path.join(dist, 'caocaoshiji', 'caocao.json')), {
  traditional: false, collection: '曹操', poet: () => '曹操',
});

// The characters of code page 936.
const gbk = new Set();
{
  const dec = new TextDecoder('gbk');
  for (let a = 0x81; a <= 0xfe; a++)
    for (let b = 0x40; b <= 0xfe; b++) {
      if (b === 0x7f) continue;
      const c = dec.decode(Buffer.from([a, b]));
      if (c.length === 1 && c !== '\ufffd') gbk.add(c);
    }
}
// Variant characters first, in every collection; the traditional forms OpenCC converts are left to it.
const variants = new VariantTable(path.join(here, 'variants.txt'), (c) => gbk.has(c));
{
  const outside = new Set();
  for (const p of raw) {
    if (!p.traditional) continue;
    for (const c of [p.poet, p.title, ...(p.verses || [])].join(''))
      if (c.charCodeAt(0) >= 0x3400 && !variants.isStandard(c)) outside.add(c);
  }
  const list = [...outside];
  const converted = execFileSync('opencc', ['-c', 't2s.json'], { input: list.join('\n'), maxBuffer: 64 << 20 })
    .toString('utf8')
    .split('\n');
  variants.leaveToOpenCC(list.filter((c, i) => converted[i] !== c));
}
for (const p of raw) {
  p.poet = variants.map(String(p.poet || ''));
  p.title = variants.map(String(p.title || ''));
  p.verses = (p.verses || []).map((v) => variants.map(String(v)));
}

// t2s in one pass over every traditional text: one text a line.
const SEP = '\u0001';
const tradLines = [];
for (const p of raw) {
  if (!p.traditional) continue;
  tradLines.push([p.poet || '', p.title || '', (p.verses || []).join(SEP)].join(SEP));
}
const tmpIn = path.join(here, '.t2s-in.txt');
const tmpOut = path.join(here, '.t2s-out.txt');
fs.writeFileSync(tmpIn, tradLines.join('\n'));
execFileSync('opencc', ['-c', 't2s.json', '-i', tmpIn, '-o', tmpOut]);
const converted = fs.readFileSync(tmpOut, 'utf8').split('\n');
fs.unlinkSync(tmpIn);
fs.unlinkSync(tmpOut);
if (converted.length !== tradLines.length) throw new Error('t2s changed the number of lines');
let ti = 0;
for (const p of raw) {
  if (!p.traditional) continue;
  const parts = converted[ti++].split(SEP);
  p.poet = parts[0];
  p.title = parts[1];
  p.verses = parts.slice(2);
}
// Again after t2s, now with the traditional forms left in the simplified collections.
for (const p of raw) {
  p.poet = variants.map(p.poet, true);
  p.title = variants.map(p.title, true);
  p.verses = p.verses.map((v) => variants.map(v, true));
}

// Notes in brackets and stray markup go; the separators of our file may not stand in a text.
// "・" (a Japanese middle dot in the Yuan qu titles) becomes the Chinese "·"; a "/" may not stand in
// a title, since the poem list puts the id after the first "/".
const dropNotes = (s) =>
  String(s || '')
    .replace(/・/g, '·')
    .replace(/\//g, '·')
    .replace(/（[^（）]*）/g, '')
    .replace(/\([^()]*\)/g, '')
    .replace(/\{[^{}]*\}/g, '')
    .replace(/\[[^\[\]]*\]/g, '')
    .replace(/[\t\r\n|]/g, '')
    .replace(/\s+/g, ' ')
    .trim();
const legible = (s) => {
  for (const c of s) {
    if (c.charCodeAt(0) < 0x80) continue;
    if (c === '□' || c === '囗' || !gbk.has(c)) return false;
  }
  return true;
};
// A note may run over the end of a verse ("(回樂", "一作：回樂", "）"): such short notes go from
// the joined verses, before each verse is cleaned on its own.
const VERSE = '\u0002';
const cleanVerses = (verses) =>
  (verses || [])
    .map((v) => String(v).replace(/（[^（）]*）/g, '').replace(/\([^()]*\)/g, ''))
    .join(VERSE)
    .replace(/[（(][^（()）]{0,40}[)）]/g, '')
    .split(VERSE)
    .map(dropNotes)
    .filter((v) => v.length > 0);

// The characters of a text without punctuation, for comparing wordings.
const hanOnly = (verses) => verses.join('').replace(/[^\u3400-\u9fff\u{20000}-\u{3ffff}]/gu, '');
// Similarity of two wordings: twice the longest common subsequence over the total length.
function similarity(a, b) {
  const x = [...a];
  const y = [...b];
  if (!x.length || !y.length) return 0;
  let prev = new Uint16Array(y.length + 1);
  let cur = new Uint16Array(y.length + 1);
  for (let i = 1; i <= x.length; i++) {
    for (let j = 1; j <= y.length; j++)
      cur[j] = x[i - 1] === y[j - 1] ? prev[j - 1] + 1 : Math.max(prev[j], cur[j - 1]);
    [prev, cur] = [cur, prev];
  }
  return (2 * prev[y.length]) / (x.length + y.length);
}
// Whether wording a lacks characters that b has: in an alignment of the two by their longest
// common subsequence, a stretch of b between matched characters against nothing in a.
function loses(a, b) {
  const x = [...a];
  const y = [...b];
  const n = x.length;
  const m = y.length;
  const L = Array.from({ length: n + 1 }, () => new Uint16Array(m + 1));
  for (let i = n - 1; i >= 0; i--)
    for (let j = m - 1; j >= 0; j--)
      L[i][j] = x[i] === y[j] ? L[i + 1][j + 1] + 1 : Math.max(L[i + 1][j], L[i][j + 1]);
  let i = 0;
  let j = 0;
  let onlyA = 0;
  let onlyB = 0;
  while (i < n || j < m) {
    if (i < n && j < m && x[i] === y[j]) {
      if (onlyB && !onlyA) return true;
      onlyA = onlyB = 0;
      i++;
      j++;
    } else if (j >= m || (i < n && L[i + 1][j] >= L[i][j + 1])) {
      onlyA++;
      i++;
    } else {
      onlyB++;
      j++;
    }
  }
  return onlyB > 0 && !onlyA;
}

const cleaned = [];
let empty = 0;
for (const p of raw) {
  const poet = dropNotes(p.poet).replace(/\s/g, '');
  const title = dropNotes(p.title);
  const verses = cleanVerses(p.verses);
  if (!title || verses.length === 0) { empty++; continue; }
  cleaned.push({ poet, title, verses, others: [], collection: p.collection, anthology: p.anthology, lossy: p.lossy });
}

// Other texts of a poem: every wording whose characters differ from the shown one, once.
function addOther(poem, verses) {
  const h = hanOnly(verses);
  if (h === hanOnly(poem.verses) || poem.others.some((o) => hanOnly(o) === h)) return;
  poem.others.push(verses);
}
function show(poem, verses) {
  const before = poem.verses;
  poem.verses = verses;
  poem.others = poem.others.filter((o) => hanOnly(o) !== hanOnly(verses));
  addOther(poem, before);
}

// The anthologies against the larger collections: same poet, wording alike.
const byPoet = new Map();
for (const p of cleaned) {
  if (p.anthology) continue;
  if (!byPoet.has(p.poet)) byPoet.set(p.poet, []);
  byPoet.get(p.poet).push(p);
}
function matches(poet, verses) {
  const h = hanOnly(verses);
  const found = [];
  for (const q of byPoet.get(poet) || []) {
    const qh = hanOnly(q.verses);
    if (Math.abs([...qh].length - [...h].length) > 0.3 * [...h].length) continue;
    const r = similarity(h, qh);
    if (r >= 0.6) found.push({ poem: q, r });
  }
  found.sort((a, b) => b.r - a.r);
  // The best match, and any further copy of the same poem in the collection.
  return found.filter((f, i) => i === 0 || f.r >= 0.8).map((f) => f.poem);
}
const anthologyStats = {};
for (const a of cleaned) {
  if (!a.anthology) continue;
  const st = (anthologyStats[a.collection] ||= { poems: 0, matched: 0, differ: 0, shown: 0, lossy: 0 });
  st.poems++;
  const found = matches(a.poet, a.verses);
  if (!found.length) continue;
  st.matched++;
  a.matched = true;
  for (const q of found) {
    if (hanOnly(q.verses) === hanOnly(a.verses)) {
      if (!a.lossy) q.verses = a.verses; // same words, the anthology's punctuation
      continue;
    }
    st.differ++;
    if (a.lossy && loses(hanOnly(a.verses), hanOnly(q.verses))) { st.lossy++; continue; }
    st.shown++;
    show(q, a.verses);
  }
}

// The texts taught in school, from tools/poetry/familiar_texts.txt: poet|title|verses split by
// "/"|source. Each must find its poem.
const familiar = fs
  .readFileSync(path.join(here, 'familiar_texts.txt'), 'utf8')
  .split('\n')
  .filter((l) => l.trim() && !l.startsWith('#'))
  .map((l) => {
    const [poet, title, text, source] = l.split('|');
    if (!source) throw new Error(`familiar_texts.txt: ${l}`);
    return { poet, title, verses: text.split('/'), source };
  });
const familiarReport = [];
for (const f of familiar) {
  const found = matches(f.poet, f.verses);
  if (!found.length) throw new Error(`familiar_texts.txt: no poem of ${f.poet} reads like ${f.title}`);
  let changed = 0;
  for (const q of found) {
    if (q.verses.join('') === f.verses.join('')) continue;
    changed++;
    show(q, f.verses);
  }
  familiarReport.push(`${f.poet}《${f.title}》${changed ? `: ${changed} poem(s) set to the school text` : ''}`);
}

// The program hands poems out as GBK pages: a poem with a character GBK lacks would show a "?", and
// one with the "□" or "囗" of a character lost upstream has a hole: it is left out; so is an other
// text.
const poems = [];
const seen = new Set();
let duplicates = 0;
let illegible = 0;
for (const p of cleaned) {
  if (p.anthology && p.matched) continue;
  const { poet, title, verses } = p;
  if (!legible(poet) || !legible(title) || !verses.every(legible)) { illegible++; continue; }
  const key = poet + '\t' + title + '\t' + verses[0];
  if (seen.has(key)) { duplicates++; continue; }
  seen.add(key);
  const others = p.others.filter((o) => o.every(legible));
  poems.push({ poet, title, verses, others, collection: p.collection });
}

// The poet list.
const counts = new Map();
for (const p of poems) {
  if (NOT_A_POET.has(p.poet)) continue;
  counts.set(p.poet, (counts.get(p.poet) || 0) + 1);
}
const firstSeen = new Map();
poems.forEach((p, i) => { if (!firstSeen.has(p.poet)) firstSeen.set(p.poet, i); });
const byCount = [...counts.keys()]
  .filter((n) => !HEAD.includes(n) && !TAIL.includes(n))
  .sort((a, b) => counts.get(b) - counts.get(a) || firstSeen.get(a) - firstSeen.get(b));
const middle = byCount.slice(0, POET_COUNT - HEAD.length - TAIL.length);
const poets = [...HEAD, ...middle, ...TAIL];
const missingPoets = [...HEAD, ...TAIL].filter((n) => !counts.has(n));
const listed = new Set(poets);

// Poem ids: the pinned ones first, the others from 1 upwards in source order, skipping pinned ids.
const kept = poems.filter((p) => listed.has(p.poet));
const pinnedIds = new Set();
const missingPins = [];
for (const [poet, title, id] of PINNED) {
  const poem = kept.find((p) => p.poet === poet && p.title === title);
  if (!poem) { missingPins.push(`${poet}: ${title} /${id}`); continue; }
  poem.id = id;
  pinnedIds.add(id);
}
let next = 1;
for (const p of kept) {
  if (p.id) continue;
  while (pinnedIds.has(next)) next++;
  p.id = next++;
}
kept.sort((a, b) => a.id - b.id);

const lines = kept.map((p) =>
  [p.id, p.poet, p.title, p.verses.join('|'), ...p.others.map((o) => o.join('|'))].join('\t'));
const text = Buffer.from(lines.join('\n') + '\n', 'utf8');
const header = Buffer.alloc(4);
header.writeUInt32BE(text.length);
const packed = Buffer.concat([header, zlib.deflateSync(text, { level: 9 })]);

// The built-in list of the default poet: its poems (as the service lists them) up to the fixed
// last line.
const ofDefault = kept.filter((p) => p.poet === DEFAULT_POET).map((p) => `${p.poet}: ${p.title} /${p.id}`);
const defaultList = [...ofDefault.slice(0, DEFAULT_LIST_COUNT - 1), DEFAULT_LAST];

fs.mkdirSync(outDir, { recursive: true });
fs.writeFileSync(path.join(outDir, 'poems.qz'), packed);
fs.writeFileSync(path.join(outDir, 'poets.txt'), poets.join('\n') + '\n');
fs.writeFileSync(path.join(outDir, 'default_poems.txt'), defaultList.join('\n') + '\n');

// The variant characters replaced, most frequent first.
const used = [...variants.used].sort((a, b) => b[1].count - a[1].count || (a[0] < b[0] ? -1 : 1));
const RULE = {
  unihan: 'Unihan kZVariant/kSemanticVariant',
  reviewed: 'tools/poetry/variants.txt',
  simplified: 'Unihan kSimplifiedVariant',
};
fs.writeFileSync(
  path.join(outDir, 'variant_map.txt'),
  [
    '# 诗词库里换掉的异体字：异体字 \t 规范字 \t 依据 \t 次数（按来源文本计，含后来因重复或 GBK 缺字未收的诗）。',
    `# 由 tools/poetry/build_corpus.mjs 生成；规范字即《通用规范汉字表》（Unihan ${variants.unicodeVersion} 的 kTGH）所收的字。`,
    '# 依据：Unihan kZVariant/kSemanticVariant（只有一个规范字可选时）、tools/poetry/variants.txt（逐字核对）、',
    '# Unihan kSimplifiedVariant（简体本里残留的繁体字）。Unihan 数据按 Unicode 数据文件许可协议使用。',
    ...used.map(([v, u]) => `${v}\t${u.target}\t${RULE[u.rule]}\t${u.count}`),
  ].join('\n') + '\n',
);
// What the review has not settled: characters outside the standard set that Unihan ties to a
// standard one, left in the shipped texts.
const unsettled = variants.unsettled(
  kept.flatMap((p) => [p.poet, p.title, ...p.verses, ...p.others.flat()]),
);
if (unsettled.length) {
  console.error(`variant characters left (add them to tools/poetry/variants.txt): ${unsettled.length}`);
  for (const [ch, n] of unsettled) {
    const c = variants.candidates(ch);
    console.error(`${ch}\tU+${ch.codePointAt(0).toString(16).toUpperCase()}\t${n}\tZ:${c.kZVariant.join('')}\tSem:${c.kSemanticVariant.join('')}\tSpec:${c.kSpecializedSemanticVariant.join('')}\tsimplified:${variants.standardOf(ch) || ''}`);
  }
}

const perCollection = {};
for (const p of kept) perCollection[p.collection] = (perCollection[p.collection] || 0) + 1;
const byRule = {};
let replaced = 0;
for (const [, u] of used) {
  byRule[u.rule] = (byRule[u.rule] || 0) + 1;
  replaced += u.count;
}
const source = [
  `package: ${pkg.name} ${pkg.version}`,
  `licence: ${pkg.license} (see node_modules/chinese-poetry/LICENSE)`,
  `also from: Unihan ${variants.unicodeVersion} (Debian unicode-data, Unicode data files licence): 通用规范汉字表 (kTGH) and the variant fields; the reviewed tables tools/poetry/variants.txt and tools/poetry/familiar_texts.txt (this project's)`,
  `built by: tools/poetry/build_corpus.mjs with OpenCC t2s ${(execFileSync('opencc', ['--version']).toString().match(/Version:\s*(\S+)/) || ['', 'version unknown'])[1]}`,
  `poems: ${kept.length} (of ${poems.length} after removing ${duplicates} duplicates, ${empty} empty entries and ${illegible} poems with characters outside GBK or lost upstream)`,
  `poets listed: ${poets.length} (${counts.size} named poets in the sources)`,
  `poems of ${DEFAULT_POET}: ${ofDefault.length}; built-in list: ${defaultList.length} lines`,
  `by collection: ${Object.entries(perCollection).map(([k, v]) => `${k} ${v}`).join(', ')}`,
  `variant characters replaced: ${used.length} (${Object.entries(byRule).map(([k, v]) => `${v} by ${RULE[k]}`).join(', ')}), ${replaced} times; left unsettled: ${unsettled.length}`,
  `anthology texts: ${Object.entries(anthologyStats).map(([k, s]) => `${k} ${s.poems} poems, ${s.matched} found in the larger collections, ${s.differ} worded otherwise there, ${s.shown} shown in the anthology's wording${s.lossy ? `, ${s.lossy} kept in the collection's wording because the anthology lost characters` : ''}`).join('; ')}`,
  `poems with an other text (又作): ${kept.filter((p) => p.others.length).length}`,
  `school texts (tools/poetry/familiar_texts.txt): ${familiarReport.join('; ')}`,
  `fixed poets without poems in the package: ${missingPoets.join(' ') || 'none'}`,
  `fixed poem ids not found: ${missingPins.join('; ') || 'none'}`,
  `compressed: ${packed.length} bytes (${text.length} bytes of text)`,
];
fs.writeFileSync(path.join(outDir, 'SOURCE.txt'), source.join('\n') + '\n');
console.log(source.join('\n'));
if (unsettled.length) process.exitCode = 1;
