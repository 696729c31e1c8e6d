// Prints the readings that the npm package pinyin-pro gives for each word read from standard
// input (one word a line), as JSON lines: ["肚子疼", ["du4","zi5","teng2"]].
// The reading is the word's own (in context: 银行 yin2 hang2), not the characters' first readings.
// Used by make_word_tables.py and name_windows.py; needs `npm ci --ignore-scripts` in this folder.
'use strict';
const { pinyin } = require('pinyin-pro');
const lines = require('fs').readFileSync(0, 'utf8').split('\n').filter((s) => s.length > 0);
const numbered = (r) => (/[0-5]$/.test(r) ? r.replace(/0$/, '5') : r + '5');
const out = [];
for (const word of lines) {
  const r = pinyin(word, { type: 'array', toneType: 'num', v: true }).map(numbered);
  out.push(JSON.stringify([word, r]));
}
process.stdout.write(out.join('\n') + '\n');
