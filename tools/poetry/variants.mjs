// Variant characters of the poem sources and the standard characters that replace them.
//
// The standard set is 通用规范汉字表 (2013): the 8,105 characters that carry the field kTGH in
// Unihan (Debian's unicode-data, /usr/share/unicode). A character outside it is a variant when
// Unihan names a standard character as its kZVariant or kSemanticVariant (directly, or through the
// simplified form of the named character) and that standard character is the only one named. The
// reviewed table tools/poetry/variants.txt decides everything else: characters Unihan gives no
// standard variant for (桮 → 杯), characters with several candidates (煖 → 暖, not 娠), characters
// whose only lead is kSpecializedSemanticVariant, and characters that are words of their own and
// stay ("拚 =").
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

const UNIHAN_DIR = process.env.UNIHAN_DIR || '/usr/share/unicode';
const FIELDS = ['kZVariant', 'kSemanticVariant', 'kSpecializedSemanticVariant', 'kSimplifiedVariant'];

function readUnihan(file, wanted) {
  const text = execFileSync('bzcat', [path.join(UNIHAN_DIR, `Unihan_${file}.txt.bz2`)], {
    maxBuffer: 512 * 1024 * 1024,
  }).toString('utf8');
  const out = new Map();
  let version = '';
  for (const line of text.split('\n')) {
    if (line.startsWith('#')) {
      const m = line.match(/^# Unicode version: (\S+)/);
      if (m) version = m[1];
      continue;
    }
    const [cp, field, value] = line.split('\t');
    if (!value || !wanted.includes(field)) continue;
    const ch = String.fromCodePoint(parseInt(cp.slice(2), 16));
    if (!out.has(ch)) out.set(ch, {});
    out.get(ch)[field] = value;
  }
  return { data: out, version };
}

const codePoints = (value) =>
  (value || '')
    .split(/\s+/)
    .filter(Boolean)
    .map((v) => String.fromCodePoint(parseInt(v.split('<')[0].slice(2), 16)));

// The reviewed table: "variant standard [note]" or "variant = [note]" a line, '#' starts a comment.
export function readReviewed(file) {
  const map = new Map();
  const keep = new Set();
  const errors = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((raw, i) => {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) return;
    const [variant, target] = line.split(/\s+/);
    if ([...variant].length !== 1 || !target || (target !== '=' && [...target].length !== 1)) {
      errors.push(`${path.basename(file)}:${i + 1}: ${raw}`);
      return;
    }
    if (map.has(variant) || keep.has(variant)) errors.push(`${path.basename(file)}:${i + 1}: ${variant} twice`);
    if (target === '=') keep.add(variant);
    else map.set(variant, target);
  });
  return { map, keep, errors };
}

export class VariantTable {
  // usable(ch): whether a character may stand in the output (the program serves GBK pages, and a
  // few standard characters lie outside GBK: the variant stays then).
  constructor(reviewedFile, usable = () => true) {
    this.usable = usable;
    this.leftToOpenCC = new Set();
    const variants = readUnihan('Variants', FIELDS);
    const other = readUnihan('OtherMappings', ['kTGH']);
    this.unicodeVersion = variants.version;
    this.standard = new Set(other.data.keys());
    this.unihan = variants.data;
    const reviewed = readReviewed(reviewedFile);
    if (reviewed.errors.length) throw new Error('reviewed variants:\n' + reviewed.errors.join('\n'));
    this.reviewed = reviewed.map;
    this.keep = reviewed.keep;
    for (const [v, s] of this.reviewed) {
      if (this.standard.has(v)) throw new Error(`variants.txt: ${v} is a standard character itself`);
      if (!this.standard.has(s)) throw new Error(`variants.txt: ${v} → ${s}, which is not a standard character`);
      if (!usable(s)) throw new Error(`variants.txt: ${v} → ${s}, which the program cannot show`);
    }
    this.cache = new Map();
    this.used = new Map(); // variant → {target, rule, count}
  }

  isStandard(ch) {
    return this.standard.has(ch);
  }

  // Traditional forms OpenCC converts by the words around them: the pass before OpenCC leaves them
  // alone (Unihan's semantic variants of such forms are loose: 綠 has 氯 among them).
  leaveToOpenCC(chars) {
    for (const c of chars) this.leftToOpenCC.add(c);
    this.cache.clear();
  }

  // The standard character a (possibly traditional) character stands for: itself when standard,
  // else its simplified form when that is standard and the only one.
  standardOf(ch) {
    if (this.standard.has(ch)) return ch;
    const simple = codePoints(this.unihan.get(ch)?.kSimplifiedVariant).filter((c) => this.standard.has(c));
    return simple.length === 1 ? simple[0] : null;
  }

  // The standard characters Unihan names for ch, by field.
  candidates(ch) {
    const u = this.unihan.get(ch) || {};
    const out = {};
    for (const f of ['kZVariant', 'kSemanticVariant', 'kSpecializedSemanticVariant']) {
      const s = new Set();
      for (const c of codePoints(u[f])) {
        const t = this.standardOf(c);
        if (t && t !== ch) s.add(t);
      }
      out[f] = [...s];
    }
    return out;
  }

  // {target, rule} for a character outside the standard set, or null when it stays as it is.
  // rule: "reviewed"; "simplified" (after OpenCC only: a traditional form the simplified sources
  // left, by its one standard kSimplifiedVariant); "unihan" (kZVariant / kSemanticVariant, one
  // standard candidate).
  decide(ch, afterOpenCC = false) {
    const key = (afterOpenCC ? '+' : '-') + ch;
    if (this.cache.has(key)) return this.cache.get(key);
    let d = null;
    if (this.standard.has(ch) || this.keep.has(ch)) d = null;
    else if (this.reviewed.has(ch)) d = { target: this.reviewed.get(ch), rule: 'reviewed' };
    else if (afterOpenCC && this.standardOf(ch) && this.usable(this.standardOf(ch)))
      d = { target: this.standardOf(ch), rule: 'simplified' };
    else if (afterOpenCC || (!this.leftToOpenCC.has(ch) && !this.standardOf(ch))) {
      const c = this.candidates(ch);
      const sure = [...new Set([...c.kZVariant, ...c.kSemanticVariant])];
      if (sure.length === 1 && this.usable(sure[0])) d = { target: sure[0], rule: 'unihan' };
    }
    this.cache.set(key, d);
    return d;
  }

  // Whether Unihan names any standard character for ch (a variant the review must settle).
  // Candidates the program cannot show do not count.
  hasLead(ch) {
    if (this.standard.has(ch)) return false;
    const c = this.candidates(ch);
    return [...c.kZVariant, ...c.kSemanticVariant, ...c.kSpecializedSemanticVariant].some(this.usable);
  }

  // The text with every variant replaced; counts what it replaced. afterOpenCC: the pass after
  // OpenCC, which also takes the traditional forms the simplified sources left (後, 穀).
  map(text, afterOpenCC = false) {
    let out = '';
    for (const ch of text) {
      const d = ch.charCodeAt(0) < 0x3400 ? null : this.decide(ch, afterOpenCC);
      if (!d) {
        out += ch;
        continue;
      }
      out += d.target;
      const u = this.used.get(ch) || { target: d.target, rule: d.rule, count: 0 };
      u.count++;
      this.used.set(ch, u);
    }
    return out;
  }

  // Characters left outside the standard set that Unihan ties to a standard one and the review did
  // not settle, with their counts, most frequent first.
  unsettled(texts) {
    const counts = new Map();
    for (const t of texts)
      for (const ch of t) {
        if (ch.charCodeAt(0) < 0x3400 || this.standard.has(ch) || this.keep.has(ch)) continue;
        const s = this.standardOf(ch);
        if (this.decide(ch, true) || (s && this.usable(s)) || this.hasLead(ch)) counts.set(ch, (counts.get(ch) || 0) + 1);
      }
    return [...counts].sort((a, b) => b[1] - a[1]);
  }
}
