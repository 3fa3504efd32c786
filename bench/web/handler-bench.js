// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module's clicks beside the same handlers native
// (web-native-clicks): the same example on fields in memory, the module's
// reached through the loader as the page reaches them. On a shared machine
// one long run mostly measures the neighbours, so the two sides alternate in
// ROUNDS short rounds; prints the medians of each side and of the rounds'
// ratios, MET or MISSED against at most 3 times the native time.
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
const kGoal = 3;

// logic::Field order: a b c d a2 b2 c2 d2 e w f f2 ...
const texts = ['23', '30', '15', '0,5', '38', '0', '0', '0', '', '', '180,2', '12,3456',
  '', '', '', '', '', '', '', '', '2', '1`'];
const fields = { text: (n) => texts[n], setText: (n, text) => { texts[n] = text; } };

function median(values) {
  const sorted = [...values].sort((x, y) => x - y);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const handlers = [[0, 'Command1_Click'], [1, 'Command2_Click']];

// Nanoseconds per click of each handler, native.
function nativeRound() {
  const native = {};
  for (const line of execFileSync(nativePath, [String(clicks)], { encoding: 'utf8' }).trim().split('\n')) {
    const [name, ns] = line.split(' ');
    native[name] = Number(ns);
  }
  return native;
}

async function main() {
  const module = await Dmsconv.load(fs.readFileSync(wasmPath), fields, ',');
  for (const [handler] of handlers) {
    for (let n = 0; n < 1000; ++n)
      module.click(handler); // warm-up: the engine's optimizing tier
  }
  const rounds = { native: {}, module: {}, ratio: {} };
  for (const [, name] of handlers) {
    rounds.native[name] = [];
    rounds.module[name] = [];
    rounds.ratio[name] = [];
  }
  for (let round = 0; round < roundCount; ++round) {
    const native = nativeRound();
    for (const [handler, name] of handlers) {
      const start = process.hrtime.bigint();
      for (let n = 0; n < clicks; ++n)
        module.click(handler);
      const ns = Number(process.hrtime.bigint() - start) / clicks;
      rounds.native[name].push(native[name]);
      rounds.module[name].push(ns);
      rounds.ratio[name].push(ns / native[name]);
    }
  }
  let missed = false;
  for (const [, name] of handlers) {
    const ratio = median(rounds.ratio[name]);
    missed = missed || ratio > kGoal;
    console.log(`web handler ${name}: module ${(median(rounds.module[name]) / 1000).toFixed(2)} us,`
      + ` native ${(median(rounds.native[name]) / 1000).toFixed(2)} us, median of ${roundCount} rounds`
      + ` ${ratio.toFixed(2)} x (rounds ${Math.min(...rounds.ratio[name]).toFixed(2)} to`
      + ` ${Math.max(...rounds.ratio[name]).toFixed(2)}; goal <= ${kGoal} x): ${ratio <= kGoal ? 'MET' : 'MISSED'}`);
  }
  process.exitCode = missed ? 1 : 0;
}

main();
