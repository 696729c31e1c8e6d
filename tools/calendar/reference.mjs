// Writes the independent reference that the calendar tests compare the program against:
//
//   tests/data/calendar/lunar_days.txt    the lunar date of every day 1900-01-01 ... 2100-12-31,
//                                         written compactly as the first day of each lunar month
//                                         (the test expands it day by day)
//   tests/data/calendar/jie_moments.txt   the moments of the twelve 节 of 1929-2031, Beijing time
//                                         (UTC+8), to a tenth of a second
//   tests/data/calendar/pillars.tar.gz    four pillars of sample hours of 1930-2030: every whole
//                                         hour within 3 hours of each 节, and the hours 22:00, 23:00
//                                         and 00:00 around the 1st and the 15th of every month and
//                                         around each 节 day (pillars.txt inside, one hour a line)
//
// Run:  cd tools/calendar && npm ci && node reference.mjs
//
// Source: lunar-javascript 1.7.7 (MIT), a port of an independent calendar computation (its own
// truncated VSOP87 and ELP series, its own Delta T table, its own historical month corrections).
// It shares no code or data with generate.mjs, which makes data/calendar from astronomia. Its
// conventions used here: solar and lunar dates from Solar.fromYmd(...).getLunar(); the 节 moments
// from its precise solar-term solver (ShouXingUtil.qiAccurate2, Beijing time); pillars from
// getEightChar() with setSect(1), so that from 23:00 on the next day's pillar applies and the hour
// stem follows that day. Its year and month pillars change at the 节 moments rounded to the nearest
// second.
//
// Every day's lunar date is checked against the compact form before it is written.

import { createRequire } from 'node:module';
import { writeFileSync, readFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const { Solar, ShouXingUtil } = require('lunar-javascript');

const HERE = dirname(fileURLToPath(import.meta.url));
const OUT_DIR = join(HERE, '..', '..', 'tests', 'data', 'calendar');

const JIE_NAMES = ['小寒', '立春', '惊蛰', '清明', '立夏', '芒种', '小暑', '立秋', '白露', '寒露', '立冬', '大雪'];
const J2000 = 2451545;
const DAY_MS = 86400000;

function pad(n, w = 2) { return String(n).padStart(w, '0'); }
function ymd(ms) {
  const d = new Date(ms);
  return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}
function fields(ms) {
  const d = new Date(ms);
  return [d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(), d.getUTCHours()];
}

// --- lunar dates -------------------------------------------------------------------------------

function lunarDays() {
  const lines = [];
  const first = Date.UTC(1900, 0, 1);
  const last = Date.UTC(2100, 11, 31);
  let prev = null;
  let count = 0;
  for (let ms = first; ms <= last; ms += DAY_MS) {
    const [y, m, d] = fields(ms);
    const lunar = Solar.fromYmd(y, m, d).getLunar();
    const cur = { year: lunar.getYear(), month: lunar.getMonth(), day: lunar.getDay() };
    if (cur.day === 1) {
      const month = cur.month < 0 ? `闰${-cur.month}` : `${cur.month}`;
      lines.push(`${ymd(ms)} ${cur.year} ${month}`);
    } else if (!prev || cur.day !== prev.day + 1 || cur.month !== prev.month || cur.year !== prev.year) {
      throw new Error(`lunar dates not consecutive at ${ymd(ms)}`);
    }
    if (cur.day > 30) throw new Error(`day ${cur.day} at ${ymd(ms)}`);
    prev = cur;
    ++count;
  }
  if (!lines[0].startsWith('1900-01-01 1899 12')) throw new Error(`first line ${lines[0]}`);
  return { lines, count };
}

// --- 节 moments --------------------------------------------------------------------------------

// Beijing-time Julian day of 节 number j (0 = 小寒) of a Gregorian year.
function jieMoment(year, j) {
  const guess = Date.UTC(year, 0, 6) / DAY_MS + 2440587.5 + j * 30.4368 - J2000;
  const jd = ShouXingUtil.qiAccurate2(guess) + J2000;
  if (Math.abs(jd - J2000 - guess) > 3) throw new Error(`${JIE_NAMES[j]} ${year}: far from the mean date`);
  return jd;
}

function beijingMs(jd) { return (jd - 2440587.5) * DAY_MS; }

function jieLines() {
  const lines = [];
  for (let year = 1929; year <= 2031; ++year) {
    for (let j = 0; j < 12; ++j) {
      const ms = beijingMs(jieMoment(year, j));
      const tenths = Math.round(ms / 100); // tenths of a second
      const whole = Math.floor(tenths / 10) * 1000;
      const d = new Date(whole);
      // The library must itself name this day after the term.
      const [y, m, dd] = fields(whole);
      const named = Solar.fromYmd(y, m, dd).getLunar().getJieQi();
      const name = JIE_NAMES[j];
      const nextDay = fields(whole + DAY_MS);
      const namedNext = Solar.fromYmd(nextDay[0], nextDay[1], nextDay[2]).getLunar().getJieQi();
      if (named !== name && namedNext !== name) throw new Error(`${name} ${ymd(whole)}: library names ${named}`);
      lines.push(`${ymd(whole)} ${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}.${((tenths % 10) + 10) % 10} ${name}`);
    }
  }
  return lines;
}

// --- pillars -----------------------------------------------------------------------------------

function pillarLine(ms) {
  const [y, m, d, h] = fields(ms);
  const ec = Solar.fromYmdHms(y, m, d, h, 0, 0).getLunar().getEightChar();
  ec.setSect(1);
  return `${ymd(ms)} ${pad(h)} ${ec.getYear()} ${ec.getMonth()} ${ec.getDay()} ${ec.getTime()}`;
}

function pillarLines() {
  const hours = new Set(); // milliseconds of whole hours, Beijing time as UTC fields
  const addMidnight = (dayMs) => {
    hours.add(dayMs - 2 * 3600000); // 22:00 of the day before
    hours.add(dayMs - 3600000); // 23:00 of the day before
    hours.add(dayMs); // 00:00
  };
  for (let year = 1930; year <= 2030; ++year) {
    for (let j = 0; j < 12; ++j) {
      const ms = beijingMs(jieMoment(year, j));
      for (let h = Math.ceil((ms - 3 * 3600000) / 3600000); h * 3600000 <= ms + 3 * 3600000; ++h) hours.add(h * 3600000);
      const day = Math.floor(ms / DAY_MS) * DAY_MS;
      addMidnight(day);
      addMidnight(day + DAY_MS);
    }
    for (let month = 0; month < 12; ++month) {
      addMidnight(Date.UTC(year, month, 1));
      addMidnight(Date.UTC(year, month, 15));
    }
  }
  const lo = Date.UTC(1930, 0, 1);
  const hi = Date.UTC(2031, 0, 1);
  return [...hours].filter((ms) => ms >= lo && ms < hi).sort((a, b) => a - b).map(pillarLine);
}

// -----------------------------------------------------------------------------------------------

function main() {
  mkdirSync(OUT_DIR, { recursive: true });
  const { lines: monthLines, count } = lunarDays();
  writeFileSync(join(OUT_DIR, 'lunar_days.txt'), [
    '# Lunar date of every day 1900-01-01 .. 2100-12-31, one line per lunar month:',
    '# first Gregorian day, lunar year, month ("闰" = leap). Made by tools/calendar/reference.mjs.',
    ...monthLines, ''].join('\n'));

  const jie = jieLines();
  writeFileSync(join(OUT_DIR, 'jie_moments.txt'), [
    '# Moments of the twelve 节 of 1929-2031, Beijing time (UTC+8). Made by tools/calendar/reference.mjs.',
    ...jie, ''].join('\n'));

  const pillars = pillarLines();
  const work = mkdtempSync(join(tmpdir(), 'jm-ref-'));
  try {
    writeFileSync(join(work, 'pillars.txt'), [
      '# date, hour (Beijing time), year, month, day and hour pillars. Made by tools/calendar/reference.mjs.',
      ...pillars, ''].join('\n'));
    // Fixed owner, group and time stamps keep the archive identical from run to run.
    execFileSync('tar', ['--sort=name', '--owner=0', '--group=0', '--numeric-owner', '--mtime=2000-01-01',
      '-C', work, '-cf', join(work, 'pillars.tar'), 'pillars.txt']);
    execFileSync('gzip', ['-9n', join(work, 'pillars.tar')]);
    writeFileSync(join(OUT_DIR, 'pillars.tar.gz'), readFileSync(join(work, 'pillars.tar.gz')));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
  console.log(`lunar months: ${monthLines.length} (${count} days), 节 moments: ${jie.length}, pillar hours: ${pillars.length}`);
}

main();
