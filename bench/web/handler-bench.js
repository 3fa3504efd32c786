// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module's conversions beside the same handlers native
// (web-native-clicks): Command1_Click and Command2_Click on the same example
// in fields in memory, each accepting it and rejecting what it reads, the
// module's reached through the loader as the page reaches them. This is the
// engine's code against the compiler's; the clears are left out, as their
// native cost (a few nanoseconds) is below the fixed cost of any call into
// a module, which would be all their ratio showed (what a user feels of any
// click is click-frame-bench.py's). On a shared machine one long run mostly
// measures the neighbours, so the two sides alternate in short rounds, each
// module round paired with the native round beside it; prints the medians
// of each side, their ratio and its bootstrap interval, MET, MISSED or
// UNDECIDED against at most 3.5 times the native time (as
// bench/web/verdict.py decides). At least ROUNDS rounds, more while a
// verdict is UNDECIDED, for at most DMSCONV_WEB_HANDLER_BOUND seconds (120).
//
//   node handler-bench.js DMSCONV_WASM WEB_NATIVE_CLICKS SOURCE_DIRECTORY [CLICKS [ROUNDS]]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const [wasmPath, nativePath, source, clicksText, roundsText] = process.argv.slice(2);
const clicks = Number(clicksText || 50000);
const roundCount = Number(roundsText || 9);
const Dmsconv = require(path.resolve(source, 'web', 'dmsconv.js'));
const kGoal = 3.5;
const kBoundSeconds = Number(process.env.DMSCONV_WEB_HANDLER_BOUND || 120);

// logic::Field order: a b c d a2 b2 c2 d2 e w f f2 ... Each handler is timed
// from this example, which web-native-clicks is given too.
const example = ['23', '30', '15', '0,5', '38', '0', '0', '0', '', '', '180,2', '12,3456',
  '', '', '', '', '', '', '', '', '2', '1`'];
const texts = [];
const fields = { text: (n) => texts[n], setText: (n, text) => { texts[n] = text; } };
function resetTexts() {
  texts.splice(0, texts.length, ...example);
}

function median(values) {
  const sorted = [...values].sort((x, y) => x - y);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// The two conversions, each on the example and rejecting what it reads. A
// rejecting click changes the text it rejects, so that field gets its text
// again before every click, on both sides. [name, handler index, [field
// index, text] or null]
const cases = [
  ['Command1_Click', 0, null],
  ['Command1_Click rejecting a word in a', 0, [0, 'x']],
  ['Command2_Click', 1, null],
  ['Command2_Click rejecting f out of range', 1, [10, '400']],
];

function runCase(module, [, handler, refill]) {
  if (!refill) {
    for (let n = 0; n < clicks; ++n)
      module.click(handler);
    return;
  }
  const [field, text] = refill;
  for (let n = 0; n < clicks; ++n) {
    texts[field] = text;
    module.click(handler);
  }
}

// Nanoseconds per click of each case, native, in the order of `cases`.
function nativeRound() {
  const specs = cases.map(([, handler, refill]) => (refill ? `${handler}:${refill[0]}:${refill[1]}` : `${handler}`));
  return execFileSync(nativePath, [String(clicks), example.join('|'), ...specs], { encoding: 'utf8' }).trim().split('\n').map(Number);
}

// The ratio of the medians of paired rounds ([module, native]), and its
// paired bootstrap interval, and the verdict against `goal`, as
// bench/web/verdict.py gives them for the page's figures.
const kResamples = 2000;
function pairRatio(pairs) {
  return median(pairs.map((p) => p[0])) / median(pairs.map((p) => p[1]));
}
// `confidence`: the central share of the resampled ratios; 0.95 for the
// verdict printed, and 0.99 for ending the rounds early, as verdict.py's
// EARLY_CONFIDENCE (every look after a round is one more chance for noise
// to decide).
function verdictOf(pairs, goal, confidence = 0.95) {
  let seed = 20261214;
  const random = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const ratios = [];
  for (let n = 0; n < kResamples; ++n)
    ratios.push(pairRatio(pairs.map(() => pairs[Math.floor(random() * pairs.length)])));
  ratios.sort((x, y) => x - y);
  const tail = (1 - confidence) / 2;
  const low = ratios[Math.floor(tail * kResamples)];
  const high = ratios[Math.min(kResamples - 1, Math.floor((1 - tail) * kResamples))];
  const verdict = high <= goal ? 'MET' : low > goal ? 'MISSED' : 'UNDECIDED';
  return { low, high, verdict };
}

async function main() {
  const module = await Dmsconv.load(fs.readFileSync(wasmPath), fields, ',');
  for (const clickCase of cases) {
    resetTexts();
    runCase(module, clickCase); // warm-up: the engine's optimizing tier
  }
  const rounds = cases.map(() => ({ native: [], module: [] }));
  const started = Date.now();
  const decided = () => rounds.every(({ native, module: inModule }) =>
    verdictOf(inModule.map((ns, n) => [ns, native[n]]), kGoal, 0.99).verdict !== 'UNDECIDED');
  // At least ROUNDS rounds; more while a verdict is UNDECIDED, for at most
  // kBoundSeconds.
  for (let round = 0; round < roundCount || (!decided() && Date.now() - started < kBoundSeconds * 1000); ++round) {
    const native = nativeRound();
    cases.forEach((clickCase, index) => {
      resetTexts();
      const start = process.hrtime.bigint();
      runCase(module, clickCase);
      const ns = Number(process.hrtime.bigint() - start) / clicks;
      rounds[index].native.push(native[index]);
      rounds[index].module.push(ns);
    });
  }
  let failed = false;
  cases.forEach(([name], index) => {
    const { native, module: inModule } = rounds[index];
    const pairs = inModule.map((ns, n) => [ns, native[n]]);
    const { low, high, verdict } = verdictOf(pairs, kGoal);
    failed = failed || verdict !== 'MET';
    console.log(`web handler ${name}: module ${(median(inModule) / 1000).toFixed(3)} us,`
      + ` native ${(median(native) / 1000).toFixed(3)} us, ${pairRatio(pairs).toFixed(3)} x`
      + ` (95% interval ${low.toFixed(3)} to ${high.toFixed(3)}, ${pairs.length} rounds;`
      + ` goal <= ${kGoal} x): ${verdict}`);
  });
  process.exitCode = failed ? 1 : 0;
}

main();
