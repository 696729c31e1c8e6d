// Prints the readings that the npm package pinyin-pro gives for each line read from standard
// input, as one JSON object.
//   node pinyin_dump.js              one character per line: {"阿": ["a1", "e1"], ...}; the first
//                                    entry is the package's usual reading
//   node pinyin_dump.js --surname    one surname per line: {"曾": ["zeng1"], "尉迟": ["yu4", "chi2"]},
//                                    the readings the characters take in that surname
// Used by make_tables.py; needs `npm ci` in this folder first.
'use strict';
const { pinyin } = require('pinyin-pro');
const lines = require('fs').readFileSync(0, 'utf8').split('\n').filter((s) => s.length > 0);
const numbered = (r) => (/[0-5]$/.test(r) ? r.replace(/0$/, '5') : r + '5');
const out = {};
if (process.argv.includes('--surname')) {
  for (const name of lines) {
    out[name] = pinyin(name, { mode: 'surname', type: 'array', toneType: 'num', v: true }).map(numbered);
  }
} else {
  for (const ch of lines) {
    const first = pinyin(ch, { toneType: 'num', v: true });
    const all = pinyin(ch, { type: 'array', toneType: 'num', multiple: true, v: true });
    const list = [first, ...all.filter((r) => r !== first)].filter((r) => /^[a-z]+[0-5]?$/.test(r));
    out[ch] = list.map(numbered);
  }
}
process.stdout.write(JSON.stringify(out));
process.stdout.write('\n');
