// Generates the calendar tables compiled into the program:
//
//   data/calendar/solar_terms.txt   the 24 solar terms of 1899-2101, Beijing time (fixed UTC+8)
//   data/calendar/lunar_months.txt  the first day of every lunar month from 1900-01-01 on, with its
//                                   lunar year, month number and leap mark
//
// Run:  cd tools/calendar && npm ci && node generate.mjs
//
// Sources (npm, exact versions pinned in package.json):
//   astronomia 4.2.0 (MIT)         primary computation: the full VSOP87B series for the Earth (Sun),
//                                  ELP/MPP02 for the Moon, IAU 1980 nutation, annual aberration,
//                                  and the IERS/USNO Delta T values it ships (observed up to 2023.3).
//   astronomy-engine 2.1.19 (MIT)  second, independent computation (its own truncated VSOP87, its own
//                                  lunar theory, its own nutation and precession code) used only to
//                                  cross-check every moment; the tool stops on disagreement.
//
// Why astronomia is the primary: measured over 1900-2100, astronomy-engine's Sun differs from the
// full VSOP87 series by up to 56 s of solar-term time (its series are truncated, about 2"), and its
// MoonPhase() leaves out the annual aberration of the Sun, which makes its new moons about 40 s late.
// Used with apparent longitudes (EclipticGeoMoon minus SunPosition) its new moons agree with
// ELP/MPP02 within about 8 s, so it serves well as the check.
//
// Definitions:
//   * solar term k (k = 0 小寒 ... 23 冬至) is the moment the Sun's apparent geocentric ecliptic
//     longitude (true equinox of date) reaches 285 + 15k degrees;
//   * a new moon is the moment the apparent longitudes of Moon and Sun are equal (the Moon's
//     light time is applied, about 0.7");
//   * Delta T = TT - UT: the IERS/USNO values shipped with astronomia up to its last observed month
//     (2023.3); after that the Espenak & Meeus (2006) polynomials shifted by a constant so that they
//     continue the last observed value without a jump. The future value of Delta T is not known;
//     this choice only matters for the events close to midnight listed in MIDNIGHT_DECISIONS.
//
// solar_terms.txt: every moment is written as the first whole second not earlier than the computed
// moment, in Beijing time (UTC+8 fixed; no time-zone database, no summer time). Comparing a birth
// time given in whole seconds with ">=" against this value gives the same answer as comparing it
// with the exact moment.
//
// lunar_months.txt follows the rules of the official Chinese calendar:
//   1. a month begins on the civil day that contains the new moon;
//   2. the month that contains the winter solstice (冬至) is month 11;
//   3. when 13 months begin between two months 11 (the first included, the second not), the first
//      of them that contains no major term (中气) is a leap month and repeats the number of the month
//      before it;
//   4. days are civil days of Beijing time, UTC+8. Before 1929 the official calendar was computed for
//      the meridian of Beijing, 116°25' E, local mean time UTC+7:45:40; this decides the months of
//      1914-11, 1916-02 and 1920-11, whose new moons fall between 23:45:40 and 24:00 of UTC+8.
// The lunar year of a month is the Gregorian year in which the month 1 before it (or it itself)
// begins.

import { createRequire } from 'node:module';
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as astro from 'astronomia';
import astroData from 'astronomia/data';

const require = createRequire(import.meta.url);
const AE = require('astronomy-engine');

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = join(HERE, '..', '..');
const OUT_DIR = join(ROOT, 'data', 'calendar');

export const TERM_NAMES = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满',
  '芒种', '夏至', '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至'];

const FIRST_TERM_YEAR = 1899;
const LAST_TERM_YEAR = 2101;
const FIRST_MONTH_START = '1900-01-01'; // lunar 1899 month 12 begins that day
// Tolerances of the cross-check against astronomy-engine (measured maxima: 56 s and 8.1 s).
const TERM_TOLERANCE_S = 75;
const NEW_MOON_TOLERANCE_S = 15;
// Events whose civil day depends on a few seconds: any new moon or major term closer than this to
// the midnight of the calendar's clock must be decided in MIDNIGHT_DECISIONS below.
const MIDNIGHT_MARGIN_S = 30;

// Decided by hand: the civil day of every doubtful event (see civilDay) that can change the
// calendar. The tool stops if such an event is missing here, or if the computation disagrees with
// the decision, so that a change of ephemeris or Delta T cannot move one of them silently.
// (Two major terms also lie within 30 s of midnight, 冬至 1951-12-23 00:00:04 and 大寒 1979-01-20
// 23:59:56, but no month begins next to them, so either day gives the same calendar.)
const MIDNIGHT_DECISIONS = {
  // New moon 2057-09-29 00:00:09 (UTC+8) with the Delta T above (103.7 s). It stays after midnight
  // for every Delta T below 112 s, and the present trend (about 69 s since 2020, barely rising) puts
  // the real value well below that. Month 9 of 2057 therefore begins on 2057-09-29; the
  // independent computation of the test reference (lunar-javascript) gives the same day.
  'new moon 2057-09-29': '2057-09-29',
  // New moon 2097-08-07 23:59:46 (UTC+8) with Delta T = 191.9 s; a Delta T 14 s smaller would move it
  // past midnight to 2097-08-08. Nobody can know Delta T 75 years ahead to 14 s; we keep the
  // long-term model and with it 2097-08-07 (month 7 begins that day), which the test reference
  // (lunar-javascript, with its own Delta T) also gives.
  'new moon 2097-08-07': '2097-08-07',
};

// The official almanacs of the last Qing years (until 1912) computed new moons with the
// eighteenth-century methods of 历象考成后编, which can be some minutes off the true moment. Where
// that moved the first day of a month, the almanac as published is the calendar: its day is kept
// here, with the computed day it replaces. The tool stops if the computed day changes.
const ALMANAC_MONTH_STARTS = {
  // Month 4 of 光绪三十二年: the new moon was at 23:52 local mean time of Beijing on 1906-04-23,
  // but the almanac begins the month on 1906-04-24. We know this day from the historical corrections
  // that lunar-javascript (the test reference) carries for 1645-1960; in 1900-2100 it is the only
  // month start where those corrections and our computation differ.
  '1906-04-23': '1906-04-24',
};

// ---------------------------------------------------------------------------------------------
// Time helpers. "jd" is a Julian day in UT, "jde" one in TT.

const J1970 = 2440587.5;
const DAY_S = 86400;
const BEIJING_OFFSET_S = 8 * 3600;
const PEKING_LMT_OFFSET_S = 7 * 3600 + 45 * 60 + 40; // 116°25' E, used by the calendar until 1928

function decimalYear(jd) { return 2000 + (jd - 2451545) / 365.25; }

const LAST_OBSERVED_YEAR = astroData.deltat.data.last - 0.25; // astronomia drops the last 3 months too
const espenakMeeus = (year) => AE.DeltaT_EspenakMeeus((year - 2000) * 365.25);
const DELTA_T_SHIFT = astro.deltat.deltaT(LAST_OBSERVED_YEAR) - espenakMeeus(LAST_OBSERVED_YEAR);

export function deltaT(year) {
  if (year < LAST_OBSERVED_YEAR) return astro.deltat.deltaT(year);
  return espenakMeeus(year) + DELTA_T_SHIFT;
}

function jdeToJd(jde) {
  let jd = jde;
  for (let i = 0; i < 3; ++i) jd = jde - deltaT(decimalYear(jd)) / DAY_S;
  return jd;
}

// Milliseconds since 1970 of a UT Julian day, shifted by a zone offset in seconds.
function zoneMillis(jd, offsetS) { return Math.round(((jd - J1970) * DAY_S + offsetS) * 1000 * 1000) / 1000; }

function pad(n, w = 2) { return String(n).padStart(w, '0'); }

function dateText(ms) {
  const d = new Date(ms);
  return `${d.getUTCFullYear()}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}
function dateTimeText(ms) {
  const d = new Date(ms);
  return `${dateText(ms)} ${pad(d.getUTCHours())}:${pad(d.getUTCMinutes())}:${pad(d.getUTCSeconds())}`;
}
function dayNumber(ms) { return Math.floor(ms / 86400000); }
function secondsFromMidnight(ms) {
  const s = ((ms / 1000) % DAY_S + DAY_S) % DAY_S;
  return Math.min(s, DAY_S - s);
}

// Offset of the calendar's clock at a UT moment: local mean time of Beijing before 1929.
function calendarOffsetS(jd) {
  const beijing = new Date(zoneMillis(jd, BEIJING_OFFSET_S));
  return beijing.getUTCFullYear() < 1929 ? PEKING_LMT_OFFSET_S : BEIJING_OFFSET_S;
}

// ---------------------------------------------------------------------------------------------
// Primary computation (astronomia).

const earth = new astro.planetposition.Planet(astroData.vsop87Bearth);
const moon = new astro.elp.Moon(astroData.elpMppDe);
const TWO_PI = 2 * Math.PI;
const C_KM_PER_DAY = 299792.458 * DAY_S;

function wrapPi(a) { return ((a + Math.PI) % TWO_PI + TWO_PI) % TWO_PI - Math.PI; }

function sunLongitude(jde) { return astro.solar.apparentVSOP87(earth, jde).lon; }

function moonLongitude(jde) {
  const lightTime = moon.position(jde).range / C_KM_PER_DAY;
  return moon.position(jde - lightTime).lon + astro.nutation.nutation(jde)[0];
}

function solveTerm(lonRad, jdeGuess) {
  let jde = jdeGuess;
  for (let i = 0; i < 50; ++i) {
    const step = wrapPi(lonRad - sunLongitude(jde)) / TWO_PI * 365.2422;
    jde += step;
    if (Math.abs(step) < 1e-9) return jde;
  }
  throw new Error(`solar longitude ${lonRad} did not converge near ${jdeGuess}`);
}

function solveNewMoon(jdeGuess) {
  let jde = jdeGuess;
  for (let i = 0; i < 50; ++i) {
    const step = -wrapPi(moonLongitude(jde) - sunLongitude(jde)) / TWO_PI * 29.530589;
    jde += step;
    if (Math.abs(step) < 1e-9) return jde;
  }
  throw new Error(`new moon did not converge near ${jdeGuess}`);
}

// ---------------------------------------------------------------------------------------------
// Second computation (astronomy-engine), with the same Delta T so that only the ephemerides differ.

AE.SetDeltaTFunction((ut) => deltaT(2000 + ut / 365.25));

function checkTermJd(k, jd) {
  const lon = (285 + 15 * k) % 360;
  const t = AE.SearchSunLongitude(lon, AE.MakeTime(new Date(zoneMillis(jd - 3, 0))), 6);
  if (!t) throw new Error(`astronomy-engine found no solar longitude ${lon} near JD ${jd}`);
  return t.ut + 2451545;
}

function checkNewMoonJd(jd) {
  const phase = (t) => {
    const d = AE.EclipticGeoMoon(t).lon - AE.SunPosition(t).elon;
    return ((d + 180) % 360 + 360) % 360 - 180;
  };
  const t0 = AE.MakeTime(new Date(zoneMillis(jd, 0)));
  const t = AE.Search(phase, t0.AddDays(-0.5), t0.AddDays(0.5), { dt_tolerance_seconds: 0.01 });
  if (!t) throw new Error(`astronomy-engine found no new moon near JD ${jd}`);
  return t.ut + 2451545;
}

// ---------------------------------------------------------------------------------------------

const failures = [];
const stats = { termMax: 0, termMaxAt: '', moonMax: 0, moonMaxAt: '' };

function computeTerms() {
  const terms = []; // { k, year, jd }
  for (let year = FIRST_TERM_YEAR - 1; year <= LAST_TERM_YEAR + 1; ++year) {
    for (let k = 0; k < 24; ++k) {
      // Mean dates: 小寒 about 6 January, then every 15.22 days.
      const guessJd = Date.UTC(year, 0, 6) / 86400000 + J1970 + k * 15.2184;
      const lon = ((285 + 15 * k) % 360) * Math.PI / 180;
      const jd = jdeToJd(solveTerm(lon, guessJd));
      const jdCheck = checkTermJd(k, jd);
      const diff = Math.abs(jd - jdCheck) * DAY_S;
      const at = `${TERM_NAMES[k]} ${dateTimeText(zoneMillis(jd, BEIJING_OFFSET_S))}`;
      if (diff > stats.termMax) { stats.termMax = diff; stats.termMaxAt = at; }
      if (diff > TERM_TOLERANCE_S) failures.push(`${at}: astronomy-engine differs by ${diff.toFixed(1)} s`);
      terms.push({ k, year, jd });
    }
  }
  return terms;
}

function computeNewMoons(firstJd, lastJd) {
  const moons = [];
  // Start a little before the first needed date at a mean new moon.
  const synodic = 29.530589;
  const ref = 2451550.1; // a mean new moon, 2000-01-06
  let n = Math.floor((firstJd - ref) / synodic) - 1;
  for (;; ++n) {
    const jd = jdeToJd(solveNewMoon(ref + n * synodic));
    if (jd > lastJd) break;
    if (moons.length && Math.abs(jd - moons[moons.length - 1]) < 20) continue; // same lunation
    const jdCheck = checkNewMoonJd(jd);
    const diff = Math.abs(jd - jdCheck) * DAY_S;
    const at = `new moon ${dateTimeText(zoneMillis(jd, BEIJING_OFFSET_S))}`;
    if (diff > stats.moonMax) { stats.moonMax = diff; stats.moonMaxAt = at; }
    if (diff > NEW_MOON_TOLERANCE_S) failures.push(`${at}: astronomy-engine differs by ${diff.toFixed(1)} s`);
    moons.push(jd);
  }
  return moons;
}

// The civil day (days since 1970-01-01) of an event on the calendar's clock. An event is
// "doubtful" when it lies within MIDNIGHT_MARGIN_S of midnight or when the second computation puts
// it on another day; then `other` is the day on the other side of that midnight.
function civilDay(jd, jdCheck) {
  const offset = calendarOffsetS(jd);
  const ms = zoneMillis(jd, offset);
  const day = dayNumber(ms);
  const checkDay = dayNumber(zoneMillis(jdCheck, offset));
  const near = secondsFromMidnight(ms) < MIDNIGHT_MARGIN_S;
  let other = null;
  if (checkDay !== day) other = checkDay;
  else if (near) other = (((ms / 1000) % DAY_S + DAY_S) % DAY_S) < DAY_S / 2 ? day - 1 : day + 1;
  return { day, other, text: dateText(ms), clock: dateTimeText(ms) };
}

// A doubtful event must be decided by hand in MIDNIGHT_DECISIONS.
const usedDecisions = new Map(); // key -> moment on the calendar clock
function requireDecision(label, d) {
  const key = `${label} ${d.text}`;
  const decided = MIDNIGHT_DECISIONS[key];
  usedDecisions.set(key, d.clock);
  if (decided === undefined) {
    failures.push(`${key} (${d.clock} on the calendar clock) lies within seconds of midnight or the two `
      + 'computations put it on different days: decide it in MIDNIGHT_DECISIONS');
  } else if (decided !== d.text) {
    failures.push(`${key}: computed ${d.text}, decided ${decided}`);
  }
}

function buildMonths(terms, moons) {
  // Major terms (中气) are the odd k; 冬至 is k = 23.
  const majors = terms.filter((t) => t.k % 2 === 1)
    .map((t) => ({ k: t.k, ...civilDay(t.jd, checkTermJd(t.k, t.jd)) }));
  const moonList = moons.map((jd) => civilDay(jd, checkNewMoonJd(jd)));
  for (const m of moonList) if (m.other !== null) requireDecision('new moon', m);
  const majorDays = majors.map((t) => ({ k: t.k, day: t.day }));
  const moonDays = moonList.map((m) => m.day);
  const unused = new Set(Object.keys(ALMANAC_MONTH_STARTS));
  for (let i = 0; i < moonDays.length; ++i) {
    const published = ALMANAC_MONTH_STARTS[dateText(moonDays[i] * 86400000)];
    if (published !== undefined) {
      unused.delete(dateText(moonDays[i] * 86400000));
      moonDays[i] = dayNumber(Date.parse(`${published}T00:00:00Z`));
    }
  }
  for (const day of unused) failures.push(`almanac correction for ${day}: no new moon falls on that day any more`);
  const solsticeDays = majorDays.filter((t) => t.k === 23).map((t) => t.day);

  const monthIndexOf = (day) => { // index of the month containing day
    let i = moonDays.length - 1;
    while (i >= 0 && moonDays[i] > day) --i;
    if (i < 0 || i + 1 >= moonDays.length) throw new Error('new moon list too short');
    return i;
  };

  // A doubtful major term matters only when the day on the other side of midnight lies in another
  // month; otherwise either day gives the same calendar.
  for (const t of majors) {
    if (t.other !== null && monthIndexOf(t.day) !== monthIndexOf(t.other)) requireDecision(`term ${TERM_NAMES[t.k]}`, t);
  }

  const numbered = new Map(); // month index -> { number, leap }
  for (let s = 0; s + 1 < solsticeDays.length; ++s) {
    const a = monthIndexOf(solsticeDays[s]);
    const b = monthIndexOf(solsticeDays[s + 1]);
    const count = b - a;
    if (count !== 12 && count !== 13) throw new Error(`between solstices: ${count} months`);
    let leapAt = -1;
    if (count === 13) {
      for (let i = a + 1; i < b; ++i) {
        const hasMajor = majorDays.some((t) => t.day >= moonDays[i] && t.day < moonDays[i + 1]);
        if (!hasMajor) { leapAt = i; break; }
      }
      if (leapAt < 0) throw new Error('13 months without a month lacking a major term');
    }
    let number = 11;
    for (let i = a; i < b; ++i) {
      if (i === leapAt) {
        numbered.set(i, { number, leap: true });
      } else {
        if (i !== a) number = number % 12 + 1;
        numbered.set(i, { number, leap: false });
      }
    }
  }

  const first = dayNumber(Date.parse(`${FIRST_MONTH_START}T00:00:00Z`));
  const rows = [];
  for (let i = 0; i < moonDays.length; ++i) {
    if (moonDays[i] < first) continue;
    const m = numbered.get(i);
    if (!m) break;
    rows.push({ start: dateText(moonDays[i] * 86400000), ...m });
    // Stop after the first day of lunar year 2101, which closes lunar year 2100.
    if (m.number === 1 && !m.leap && rows[rows.length - 1].start.startsWith('2101')) break;
  }
  if (rows[0].start !== FIRST_MONTH_START) throw new Error(`no month begins on ${FIRST_MONTH_START}`);
  // Months before the first month 1 belong to the lunar year before it.
  const firstNewYear = rows.find((r) => r.number === 1 && !r.leap);
  let lunarYear = Number(firstNewYear.start.slice(0, 4)) - 1;
  const lines = [];
  for (const r of rows) {
    if (r.number === 1 && !r.leap) lunarYear = Number(r.start.slice(0, 4));
    lines.push(`${r.start} ${lunarYear} ${r.leap ? '闰' : ''}${r.number}`);
  }
  return lines;
}

function main() {
  const t0 = Date.now();
  const terms = computeTerms();
  const moons = computeNewMoons(terms[0].jd - 40, terms[terms.length - 1].jd + 40);

  const monthLines = buildMonths(terms, moons);
  for (const key of Object.keys(MIDNIGHT_DECISIONS)) {
    if (!usedDecisions.has(key)) failures.push(`decision "${key}" no longer applies: review it`);
  }
  if (failures.length) {
    console.error(`calendar generation FAILED (${failures.length} problems):`);
    for (const f of failures) console.error(`  ${f}`);
    process.exit(1);
  }

  const termLines = terms
    .filter((t) => t.year >= FIRST_TERM_YEAR && t.year <= LAST_TERM_YEAR)
    .map((t) => {
      const ms = zoneMillis(t.jd, BEIJING_OFFSET_S);
      const ceilMs = Math.ceil(ms / 1000) * 1000;
      return `${dateTimeText(ceilMs)} ${TERM_NAMES[t.k]}`;
    });

  mkdirSync(OUT_DIR, { recursive: true });
  writeFileSync(join(OUT_DIR, 'solar_terms.txt'), [
    '# 二十四节气时刻，北京时间（固定 UTC+8），1899—2101 年，每行一个节气。',
    '# 时刻取不早于天文时刻的第一个整秒。由 tools/calendar/generate.mjs 生成，请勿手改。',
    ...termLines, ''].join('\n'));
  writeFileSync(join(OUT_DIR, 'lunar_months.txt'), [
    '# 农历每月初一：公历日期、农历年、月序（“闰”为闰月）。1899 年腊月（1900-01-01）至 2101 年正月。',
    '# 由 tools/calendar/generate.mjs 按现行农历编算规则生成，请勿手改。',
    ...monthLines, ''].join('\n'));

  console.log(`solar terms: ${termLines.length}, lunar months: ${monthLines.length}`);
  console.log(`largest difference to astronomy-engine: solar term ${stats.termMax.toFixed(1)} s (${stats.termMaxAt}),`
    + ` new moon ${stats.moonMax.toFixed(1)} s (${stats.moonMaxAt})`);
  console.log(`midnight decisions applied: ${[...usedDecisions].map(([k, c]) => `${k} (${c})`).join('; ') || 'none'}`);
  console.log(`Delta T shift after ${LAST_OBSERVED_YEAR.toFixed(2)}: ${DELTA_T_SHIFT.toFixed(2)} s; `
    + `done in ${((Date.now() - t0) / 1000).toFixed(0)} s`);
}

main();
