// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module under Node, through the same loader the page uses:
//  - the module the site carries exports what the page calls and nothing
//    else;
//  - every row of tests/oracle/conversions.tsv, clicked through the module's
//    handlers, gives exactly the texts of the file;
//  - the numeric text services answer exactly as the native build does
//    (numeric-probe) for every text of that file and of the native numeric
//    tests' case tables (tests/logic/NumericTest.cpp, DecimalReaderTest.cpp),
//    under both separators, in the tests' build of the module
//    (DMSCONV_TEST_WASM), which adds them;
//  - a failure inside a handler is reported in one line, keeps the writes
//    made before it, and leaves the module usable;
//  - the module's heap does not grow while the same clicks are repeated;
//  - the module carried inline as the single file carries it (gzip, in
//    base64) loads through the same call.
//
//   node module-test.js DMSCONV_WASM DMSCONV_TEST_WASM NUMERIC_PROBE SOURCE_DIRECTORY
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const [wasmPath, testWasmPath, probePath, source] = process.argv.slice(2);
const Dmsconv = require(path.resolve(source, 'web', 'dmsconv.js'));

// logic::Field order, as in logic/Fields.h.
const kFieldNames = ['a', 'b', 'c', 'd', 'a2', 'b2', 'c2', 'd2', 'e', 'w', 'f', 'f2',
  'g', 'h', 'i', 'j', 'g2', 'h2', 'i2', 'j2', 'e2(0)', 'e2(1)'];
const field = (name) => kFieldNames.indexOf(name);
const kUpperInputs = ['a', 'b', 'c', 'd', 'a2', 'b2', 'c2', 'd2'];
const kLowerInputs = ['f', 'f2'];
const kUpperResults = [...kUpperInputs, 'e', 'w'];
const kLowerResults = ['f', 'f2', 'g', 'h', 'i', 'j', 'g2', 'h2', 'i2', 'j2'];

// A field store in an array, whose writes can be made to fail.
class Fields {
  constructor() {
    this.texts = kFieldNames.map(() => '');
    this.refuse = null;
  }
  text(index) { return this.texts[index]; }
  setText(index, text) {
    if (index === this.refuse)
      throw new Error('the text box refused the write');
    this.texts[index] = text;
  }
}

function unescaped(text) {
  return text.replace(/\\(.)/g, (_, ch) => (ch === 't' ? '\t' : ch));
}

function oracleRows() {
  const file = path.join(source, 'tests', 'oracle', 'conversions.tsv');
  const rows = [];
  fs.readFileSync(file, 'utf8').split('\n').forEach((line, n) => {
    if (line === '' || line.startsWith('#'))
      return;
    const columns = line.split('\t').map(unescaped);
    rows.push({ line: n + 1, panel: columns[0], separator: columns[1], texts: columns.slice(2) });
  });
  return rows;
}

// The string literals of the native numeric tests' case tables, and of the
// number reader's (which the module carries in place of std::from_chars).
function numericTestTexts() {
  const texts = [];
  for (const file of ['NumericTest.cpp', 'DecimalReaderTest.cpp'])
    texts.push(...stringLiterals(fs.readFileSync(path.join(source, 'tests', 'logic', file), 'utf8')));
  return texts;
}

function stringLiterals(code) {
  const texts = [];
  for (const match of code.matchAll(/u?"((?:[^"\\\n]|\\.)*)"/g))
    texts.push(match[1].replace(/\\u([0-9a-fA-F]{4})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)))
      .replace(/\\t/g, '\t').replace(/\\(.)/g, '$1'));
  return texts;
}

// What web/dmsconv.js calls in the module, and all that the site's module
// exports; the tests' build adds the numeric text services.
const kPageExports = ['memory', '__stack_pointer', '_initialize', 'dmsconv_start', 'dmsconv_admission_room',
  'dmsconv_click', 'dmsconv_admitted', 'dmsconv_failure_length', 'dmsconv_failure'];
const kNumericExports = ['dmsconv_buffer', 'dmsconv_is_numeric', 'dmsconv_text_to_number', 'dmsconv_number_to_text'];

async function moduleFor(fields, separator, file = wasmPath) {
  return Dmsconv.load(fs.readFileSync(file), fields, separator);
}

// The numeric text services of the tests' build, through the loader's buffer
// and its recovery from a trapped call.
async function numericServices() {
  const module = await moduleFor(new Fields(), ',', testWasmPath);
  const unit = (text) => text.charCodeAt(0);
  const put = (text) => module.write(module.exports.dmsconv_buffer(text.length), text);
  return {
    isNumeric(text, separator) {
      put(text);
      return module.exports.dmsconv_is_numeric(unit(separator)) !== 0;
    },
    // { value } or, for a text that is not numeric, { failure }.
    textToNumber(text, separator) {
      put(text);
      try {
        return { value: module.exports.dmsconv_text_to_number(unit(separator)) };
      } catch (error) {
        return { failure: module.recovered(error) };
      }
    },
    numberToText(value, separator) {
      const length = module.exports.dmsconv_number_to_text(value, unit(separator));
      return module.read(module.exports.dmsconv_buffer(length), length);
    },
  };
}

const results = [];
async function test(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push(true);
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL ${name}\n${error.stack || error}`);
  }
}

async function main() {
  await test('the site\'s module exports what the page calls, and nothing else', async () => {
    const exported = (file) => WebAssembly.Module.exports(new WebAssembly.Module(fs.readFileSync(file)))
      .map((entry) => entry.name).sort();
    assert.deepEqual(exported(wasmPath), [...kPageExports].sort());
    assert.deepEqual(exported(testWasmPath), [...kPageExports, ...kNumericExports].sort());
  });

  await test('the conversion table, clicked through the module', async () => {
    const modules = {};
    const fields = new Fields();
    for (const separator of [',', '.'])
      modules[separator] = await moduleFor(fields, separator);
    const rows = oracleRows();
    assert.ok(rows.length > 3000);
    for (const row of rows) {
      const inputs = row.panel === '1' ? kUpperInputs : kLowerInputs;
      const outputs = row.panel === '1' ? kUpperResults : kLowerResults;
      fields.texts = kFieldNames.map(() => 'earlier');
      inputs.forEach((name, n) => { fields.texts[field(name)] = row.texts[n]; });
      const expected = fields.texts.slice();
      outputs.forEach((name, n) => { expected[field(name)] = row.texts[inputs.length + n]; });
      assert.equal(modules[row.separator].click(row.panel === '1' ? 0 : 1), null);
      assert.deepEqual(fields.texts, expected, `conversions.tsv line ${row.line}`);
    }
  });

  await test('the numeric services answer as natively', async () => {
    const texts = new Set(numericTestTexts());
    for (const row of oracleRows())
      row.texts.forEach((text) => texts.add(text));
    // The probe reads one text per line; a text with a line break cannot be
    // one, and the services see such texts only through their first line.
    const corpus = [...texts].filter((text) => !/[\r\n]/.test(text));
    const escape = (text) => text.replace(/\\/g, '\\\\').replace(/\t/g, '\\t');
    const native = execFileSync(probePath, { input: corpus.map(escape).join('\n') + '\n', encoding: 'utf8' })
      .split('\n').slice(0, corpus.length);
    const services = await numericServices();
    const bits = (value) => {
      const view = new DataView(new ArrayBuffer(8));
      view.setFloat64(0, value);
      return view.getBigUint64(0).toString(16).padStart(16, '0');
    };
    corpus.forEach((text, n) => {
      const answers = [',', '.'].map((separator) => {
        const numeric = services.isNumeric(text, separator);
        const number = services.textToNumber(text, separator);
        if (number.failure)
          return `${numeric ? 1 : 0}\t-\t-`;
        return `${numeric ? 1 : 0}\t${bits(number.value)}\t${services.numberToText(number.value, separator)}`;
      });
      assert.equal(answers.join('\t'), native[n], `text ${JSON.stringify(text)}`);
    });
    assert.ok(corpus.length > 100);
    assert.equal(services.textToNumber('x', ',').failure, 'dmsconv: TextToNumber failed: type mismatch: the text is not a number');
  });

  await test('a failed write ends the handler, keeps earlier writes, and the module goes on', async () => {
    const fields = new Fields();
    const module = await moduleFor(fields, ',');
    fields.texts[field('f')] = '45,5';
    fields.texts[field('f2')] = '38,25';
    fields.refuse = field('h2');
    assert.equal(module.click(1), 'dmsconv: Command2_Click failed: cannot write a text box');
    assert.equal(fields.texts[field('g')], '45');
    assert.equal(fields.texts[field('j')], '0');
    assert.equal(fields.texts[field('g2')], '38');
    assert.equal(fields.texts[field('h2')], '');
    // Many failures in a row leave the module's stack where it was.
    for (let n = 0; n < 10000; ++n)
      assert.ok(module.click(1));
    fields.refuse = null;
    assert.equal(module.click(4), null);
    assert.equal(fields.texts[field('g')], '');
    fields.texts[field('f')] = '180,2';
    fields.texts[field('f2')] = '';
    assert.equal(module.click(1), null);
    assert.deepEqual(['g', 'h', 'i', 'j', 'f2'].map((name) => fields.texts[field(name)]),
      ['180', '11', '59', '0,999999999959073', '0']);
  });

  await test('the heap is used again click after click, for long texts too', async () => {
    const fields = new Fields();
    const module = await moduleFor(fields, ',');
    const memory = () => module.exports.memory.buffer.byteLength;
    // Short and long texts in turn, as pasted into box a.
    const texts = ['23', '1'.repeat(1000), '5'.repeat(100000), '', '38,5', 'x'.repeat(30000)];
    const round = () => {
      for (const text of texts) {
        fields.texts[field('a')] = text;
        assert.equal(module.click(0), null);
      }
    };
    round();
    const grown = memory();
    for (let n = 0; n < 100; ++n)
      round();
    assert.equal(memory(), grown);
    fields.texts[field('f')] = '180,2';
    fields.texts[field('f2')] = '';
    assert.equal(module.click(1), null);
    assert.deepEqual(['g', 'h', 'i', 'j', 'f2'].map((name) => fields.texts[field(name)]),
      ['180', '11', '59', '0,999999999959073', '0']);
  });

  await test('the admission rule counts characters and takes the first line', async () => {
    const module = await moduleFor(new Fields(), ',');
    const cases = [
      ['a', '', 0, 0, '12345', '123'],
      ['b', '1', 1, 1, '😀9', '😀'],
      ['a', '12', 0, 2, '9\r\n8', '9'],
      ['d', '', 0, 0, '0,5\n', '0,5'],
      ['w', 'x'.repeat(100), 0, 0, 'y'.repeat(1000), 'y'.repeat(1000)],
      ['b', '12', 2, 2, '3', ''],
      // Half of a character, as an emoji typed one UTF-16 unit at a time.
      ['b', '1', 1, 1, '\ud83d', ''],
      ['b', '1', 1, 1, '\ude00', ''],
      ['w', '', 0, 0, '12\ud83d34', '12'],
      // A text long enough to grow the module's memory, then a short one
      // in the same room: nothing of the long one is read again.
      ['w', '', 0, 0, 'z'.repeat(300000), 'z'.repeat(300000)],
      ['a', '1', 1, 1, '23', '23'],
    ];
    for (const [name, current, start, end, inserted, admitted] of cases)
      assert.equal(module.admitted(field(name), current, start, end, inserted), admitted, `${name} ${inserted}`);
  });

  await test('the module carried inline as text, gzip in base64, as the single file carries it', async () => {
    const zlib = require('node:zlib');
    const packed = zlib.gzipSync(fs.readFileSync(wasmPath)).toString('base64');
    const fields = new Fields();
    // The text as it stands in the page: with the line breaks around it.
    const module = await Dmsconv.load(`\n${packed}\n`, fields, ',');
    fields.texts[field('f')] = '0,5';
    assert.equal(module.click(1), null);
    assert.deepEqual(['g', 'h'].map((name) => fields.texts[field(name)]), ['0', '30']);
  });

  await test('the separator from any language list, and the one the window uses', async () => {
    const cases = [
      [['el-GR'], ','], [['en-US'], '.'],
      // Entries that are no language tag are skipped; with none left, English.
      [['C'], '.'], [['C', 'el-GR'], ','], [['*'], '.'], [['x-invalid', 'el'], ','], [['i-klingon'], '.'],
      [[], '.'], [undefined, '.'],
      // Latin digits' separator: not U+066B, which goes with Arabic-Indic ones.
      [['ar-EG'], '.'], [['fa-IR'], '.'],
    ];
    for (const [languages, separator] of cases)
      assert.equal(Dmsconv.decimalSeparator(languages), separator, JSON.stringify(languages));
    for (const [given, used] of [[',', ','], ['.', '.'], ['\u066b', '.']])
      assert.equal((await moduleFor(new Fields(), given)).separator, used, `started with ${given}`);
  });

  const failed = results.filter((ok) => !ok).length;
  console.log(`${results.length - failed} of ${results.length} passed`);
  process.exit(failed ? 1 : 0);
}

main();
