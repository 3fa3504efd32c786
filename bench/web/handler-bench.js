// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module's conversions beside the same handlers native
// (web-native-clicks): Command1_Click and Command2_Click on the same example
// in fields in memory, each accepting it and rejecting what it reads, the
// module's reached through the loader as the page reaches them. This is the
// engine's code against the compiler's; the clears are left out, as their
// native cost (a few nanoseconds) is below the fixed cost of any call into
// a module, which would be all their ratio showed (what a user feels of any
// click is click-frame-bench.py's). On a shared machine one long run mostly
// measures the neighbours, so the two sides alternate in ROUNDS short
// rounds; prints the medians of each side and of the rounds' ratios, MET or
// MISSED against at most 3.5 times the native time.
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

async function main() {
  const module = await Dmsconv.load(fs.readFileSync(wasmPath), fields, ',');
  for (const clickCase of cases) {
    resetTexts();
    runCase(module, clickCase); // warm-up: the engine's optimizing tier
  }
  const rounds = cases.map(() => ({ native: [], module: [], ratio: [] }));
  for (let round = 0; round < roundCount; ++round) {
    const native = nativeRound();
    cases.forEach((clickCase, index) => {
      resetTexts();
      const start = process.hrtime.bigint();
      runCase(module, clickCase);
      const ns = Number(process.hrtime.bigint() - start) / clicks;
      rounds[index].native.push(native[index]);
      rounds[index].module.push(ns);
      rounds[index].ratio.push(ns / native[index]);
    });
  }
  let missed = false;
  cases.forEach(([name], index) => {
    const { native, module: inModule, ratio: ratios } = rounds[index];
    const ratio = median(ratios);
    missed = missed || ratio > kGoal;
    console.log(`web handler ${name}: module ${(median(inModule) / 1000).toFixed(3)} us,`
      + ` native ${(median(native) / 1000).toFixed(3)} us, median of ${roundCount} rounds`
      + ` ${ratio.toFixed(2)} x (rounds ${Math.min(...ratios).toFixed(2)} to`
      + ` ${Math.max(...ratios).toFixed(2)}; goal <= ${kGoal} x): ${ratio <= kGoal ? 'MET' : 'MISSED'}`);
  });
  process.exitCode = missed ? 1 : 0;
}

main();
