// Prints the readings that the npm package pinyin-pro gives for each character
// read from standard input (one character per line), as one JSON object:
// {"阿": ["a1", "e1"], ...}; the first entry is the package's usual reading.
// Used by make_tables.py; needs `npm ci` in this folder first.
'use strict';
const { pinyin } = require('pinyin-pro');
const chars = require('fs').readFileSync(0, 'utf8').split('\n').filter((s) => s.length > 0);
const out = {};
for (const ch of chars) {
  const first = pinyin(ch, { toneType: 'num', v: true });
  const all = pinyin(ch, { type: 'array', toneType: 'num', multiple: true, v: true });
  const list = [first, ...all.filter((r) => r !== first)].filter((r) => /^[a-z]+[0-5]?$/.test(r));
  out[ch] = list.map((r) => (/[0-5]$/.test(r) ? r.replace(/0$/, '5') : r + '5'));
}
process.stdout.write(JSON.stringify(out));
process.stdout.write('\n');
