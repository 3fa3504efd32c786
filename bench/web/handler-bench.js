// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module's clicks beside the same handlers native
// (web-native-clicks): the same example on fields in memory, the module's
// reached through the loader as the page reaches them. Prints the figures
// and the ratio, MET or MISSED against at most 3 times the native time.
//
//   node handler-bench.js DMSCONV_WASM WEB_NATIVE_CLICKS SOURCE_DIRECTORY [CLICKS]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const [wasmPath, nativePath, source, clicksText] = process.argv.slice(2);
const clicks = Number(clicksText || 200000);
const Dmsconv = require(path.resolve(source, 'web', 'dmsconv.js'));
const kGoal = 3;

// logic::Field order: a b c d a2 b2 c2 d2 e w f f2 ...
const texts = ['23', '30', '15', '0,5', '38', '0', '0', '0', '', '', '180,2', '12,3456',
  '', '', '', '', '', '', '', '', '2', '1`'];
const fields = { text: (n) => texts[n], setText: (n, text) => { texts[n] = text; } };

async function main() {
  const module = await Dmsconv.load(fs.readFileSync(wasmPath), fields, ',');
  const native = {};
  for (const line of execFileSync(nativePath, [String(clicks)], { encoding: 'utf8' }).trim().split('\n')) {
    const [name, ns] = line.split(' ');
    native[name] = Number(ns);
  }
  let missed = false;
  for (const [handler, name] of [[0, 'Command1_Click'], [1, 'Command2_Click']]) {
    for (let n = 0; n < 1000; ++n)
      module.click(handler); // warm-up: the engine's optimizing tier
    const start = process.hrtime.bigint();
    for (let n = 0; n < clicks; ++n)
      module.click(handler);
    const ns = Number(process.hrtime.bigint() - start) / clicks;
    const ratio = ns / native[name];
    missed = missed || ratio > kGoal;
    console.log(`web handler ${name}: module ${(ns / 1000).toFixed(2)} us, native ${(native[name] / 1000).toFixed(2)} us,`
      + ` ${ratio.toFixed(2)} x (goal <= ${kGoal} x): ${ratio <= kGoal ? 'MET' : 'MISSED'}`);
  }
  process.exitCode = missed ? 1 : 0;
}

main();
