#!/usr/bin/env node
// Builds the poem corpus of the poetry naming window from the npm package chinese-poetry (MIT).
//
//   cd tools/poetry && npm install && node build_corpus.mjs
//
// Writes into data/poetry/:
//   poems.qz            every poem of the listed poets: UTF-8 lines "id \t poet \t title \t verses"
//                       (verses separated by "|"), compressed in the format qUncompress reads
//                       (4-byte big-endian length, then a zlib stream)
//   poets.txt           the poet list, one name a line
//   default_poems.txt   the built-in poem list of 李白, "poet: title /id" a line
//   SOURCE.txt          package, version, licence and the counts of this build
//
// Tang poems, the 300 Tang poems and the Five Dynasties collections are in traditional characters
// upstream: texts, titles and poet names are converted with OpenCC t2s (the opencc command line).
// Notes in brackets ("（一作…）", "{…}") are dropped from verses and titles.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const pkgDir = path.join(here, 'node_modules', 'chinese-poetry');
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
function add(list, { traditional, poet, title, verses, collection }) {
  for (const p of list) {
    raw.push({
      poet: poet ? poet(p) : p.author,
      title: title ? title(p) : p.title,
      verses: verses ? verses(p) : p.paragraphs,
      traditional,
      collection,
    });
  }
}

const tangFiles = files(path.join(dist, 'quantangshi'), /^poet\.tang\.\d+\.json$/);
for (const f of tangFiles) add(readJson(f), { traditional: true, collection: '全唐诗' });
add(readJson(path.join(dist, 'quantangshi', '唐诗三百首.json')), { traditional: true, collection: '唐诗三百首' });
for (const f of files(path.join(dist, 'songci'), /^ci\.song\.\d+\.json$/))
  add(readJson(f), { traditional: false, collection: '宋词', title: (p) => p.rhythmic });
add(readJson(path.join(dist, 'songci', '宋词三百首.json')), {
  traditional: false, collection: '宋词三百首', title: (p) => p.rhythmic,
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
// The program hands poems out as GBK pages: a poem with a character GBK lacks (or with the "□" of
// a character lost upstream) would show a "?", so it is left out.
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
const legible = (s) => {
  for (const c of s) {
    if (c.charCodeAt(0) < 0x80) continue;
    if (c === '□' || !gbk.has(c)) return false;
  }
  return true;
};
const poems = [];
const seen = new Set();
let duplicates = 0;
let empty = 0;
let illegible = 0;
for (const p of raw) {
  const poet = dropNotes(p.poet).replace(/\s/g, '');
  const title = dropNotes(p.title);
  const verses = (p.verses || []).map(dropNotes).filter((v) => v.length > 0);
  if (!title || verses.length === 0) { empty++; continue; }
  if (!legible(poet) || !legible(title) || !verses.every(legible)) { illegible++; continue; }
  const key = poet + '\t' + title + '\t' + verses[0];
  if (seen.has(key)) { duplicates++; continue; }
  seen.add(key);
  poems.push({ poet, title, verses, collection: p.collection });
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

const lines = kept.map((p) => [p.id, p.poet, p.title, p.verses.join('|')].join('\t'));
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

const perCollection = {};
for (const p of kept) perCollection[p.collection] = (perCollection[p.collection] || 0) + 1;
const source = [
  `package: ${pkg.name} ${pkg.version}`,
  `licence: ${pkg.license} (see node_modules/chinese-poetry/LICENSE)`,
  `built by: tools/poetry/build_corpus.mjs with OpenCC t2s ${(execFileSync('opencc', ['--version']).toString().match(/Version:\s*(\S+)/) || ['', 'version unknown'])[1]}`,
  `poems: ${kept.length} (of ${poems.length} after removing ${duplicates} duplicates, ${empty} empty entries and ${illegible} poems with characters outside GBK or lost upstream)`,
  `poets listed: ${poets.length} (${counts.size} named poets in the sources)`,
  `poems of ${DEFAULT_POET}: ${ofDefault.length}; built-in list: ${defaultList.length} lines`,
  `by collection: ${Object.entries(perCollection).map(([k, v]) => `${k} ${v}`).join(', ')}`,
  `fixed poets without poems in the package: ${missingPoets.join(' ') || 'none'}`,
  `fixed poem ids not found: ${missingPins.join('; ') || 'none'}`,
  `compressed: ${packed.length} bytes (${text.length} bytes of text)`,
];
fs.writeFileSync(path.join(outDir, 'SOURCE.txt'), source.join('\n') + '\n');
console.log(source.join('\n'));
