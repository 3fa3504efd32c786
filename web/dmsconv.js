// SPDX-License-Identifier: GPL-3.0-or-later
// The interface to the WebAssembly module (dmsconv.wasm), by hand and small:
// it sets and reads texts in the module's memory, runs a handler by number,
// and asks the admission rule. It knows nothing of the page: the field texts
// are wherever the caller keeps them (text boxes in the page, an array in
// the tests), reached through `fields`:
//
//   fields.text(index)            the text of field `index` (logic::Field)
//   fields.setText(index, text)   replaces it; may throw, which fails the handler
//
// Works as a classic script (it defines `Dmsconv`) and under Node (require).
(function (root) {
  'use strict';

  // Long texts pass in slices small enough for fromCharCode.apply.
  const kSlice = 8192;
  // Up to this many units a text is built unit by unit, which is quicker
  // than making a view for fromCharCode (and than spreading one).
  const kShort = 64;

  class Module {
    constructor(instance) {
      this.exports = instance.exports;
      this.view = new Uint16Array(0);
      // The decimal separator the window reads and writes, set at start.
      this.separator = '.';
      // The module's stack pointer between calls: each call returns it
      // there, and no call is made from inside another (the fields'
      // functions never call back), so a trapped call is undone by putting
      // it back there.
      this.stackBase = instance.exports.__stack_pointer.value;
      // Where the admission rule's texts go, and for how many units
      // (dmsconv_admission_room); none yet.
      this.admissionPointer = 0;
      this.admissionRoom = 0;
    }

    // The module's memory as UTF-16 units, made again only when the memory
    // has grown (which detaches the old buffer, and a view of a detached
    // buffer has no units).
    memory16() {
      if (this.view.length === 0)
        this.view = new Uint16Array(this.exports.memory.buffer);
      return this.view;
    }

    // The text of the `length` units from `pointer` on.
    read(pointer, length) {
      const memory = this.memory16();
      const first = pointer >>> 1;
      let text = '';
      if (length <= kShort) {
        for (let n = 0; n < length; ++n)
          text += String.fromCharCode(memory[first + n]);
        return text;
      }
      for (let n = 0; n < length; n += kSlice)
        text += String.fromCharCode.apply(null, memory.subarray(first + n, first + Math.min(length, n + kSlice)));
      return text;
    }

    // Copies `text` to the units from `pointer` on.
    write(pointer, text) {
      const memory = this.memory16();
      const first = pointer >>> 1;
      for (let n = 0; n < text.length; ++n)
        memory[first + n] = text.charCodeAt(n);
    }

    failureLine() {
      const length = this.exports.dmsconv_failure_length();
      const bytes = new Uint8Array(this.exports.memory.buffer, this.exports.dmsconv_failure(), length);
      return new TextDecoder().decode(bytes).replace(/\n$/, '');
    }

    // After `error`, thrown by a call into the module: a failure inside the
    // module traps, and then its stack is put back and the failure's one-line
    // report returned.
    recovered(error) {
      if (!(error instanceof WebAssembly.RuntimeError))
        throw error;
      this.exports.__stack_pointer.value = this.stackBase;
      return this.failureLine();
    }

    // Runs the handler of Command<handler + 1> as a click. Returns null when
    // it completes, else the line that reports its failure.
    click(handler) {
      try {
        if (!this.exports.dmsconv_click(handler))
          return null;
      } catch (error) {
        return this.recovered(error);
      }
      return this.failureLine();
    }

    // How much of `inserted` goes in when a user replaces the units
    // [start, end) of field `field`'s text `current`: a prefix of `inserted`.
    admitted(field, current, start, end, inserted) {
      const length = current.length + inserted.length;
      if (length > this.admissionRoom) {
        this.admissionPointer = this.exports.dmsconv_admission_room(length);
        this.admissionRoom = length;
      }
      // One call into the module per question: the rule is asked on a key
      // press, and every crossing costs more than the rule does.
      this.write(this.admissionPointer, current);
      this.write(this.admissionPointer + 2 * current.length, inserted);
      return inserted.slice(0, this.exports.dmsconv_admitted(field, current.length, inserted.length, start, end));
    }
  }

  // The module carried inline as text (the single file's copy: gzip, in
  // base64), as a Response that unpacks it while it is compiled.
  function unpacked(text) {
    const packed = atob(text.trim());
    const bytes = new Uint8Array(packed.length);
    for (let n = 0; n < packed.length; ++n)
      bytes[n] = packed.charCodeAt(n);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream, { headers: { 'Content-Type': 'application/wasm' } });
  }

  // Instantiates the module, with its texts in `fields` and numbers read and
  // written with `separator`. `source` is the module's bytes; a Response (or
  // a promise of one) that delivers them as application/wasm, compiled while
  // it streams in; or the module carried inline as text, gzip-compressed in
  // base64, unpacked as it is compiled.
  async function load(source, fields, separator) {
    let module = null;
    const imports = {
      dmsconv: {
        field_read: (field, pointer, capacity) => {
          const text = fields.text(field);
          if (text.length <= capacity)
            module.write(pointer, text);
          return text.length;
        },
        field_write: (field, pointer, length) => {
          try {
            fields.setText(field, module.read(pointer, length));
            return 1;
          } catch (error) {
            return 0;
          }
        },
      },
    };
    const bytes = typeof source === 'string' ? unpacked(source) : await source;
    const { instance } = typeof Response !== 'undefined' && bytes instanceof Response
      ? await WebAssembly.instantiateStreaming(bytes, imports)
      : await WebAssembly.instantiate(bytes, imports);
    module = new Module(instance);
    instance.exports._initialize();
    module.separator = String.fromCharCode(instance.exports.dmsconv_start(separator.charCodeAt(0)));
    return module;
  }

  // `languages` without the entries that are no language tag, which Intl
  // would reject whole: "C" and "POSIX" (a browser started under the C
  // locale reports them), "*", "x-invalid".
  function languageTags(languages) {
    const tags = [];
    for (const language of languages || []) {
      try {
        tags.push(...Intl.getCanonicalLocales(String(language)));
      } catch (error) {
        // not a language tag: the next one may be
      }
    }
    return tags;
  }

  // The browser's preferred languages, most preferred first.
  function browserLanguages() {
    return navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  }

  // The decimal separator, written with Latin digits, of the first of
  // `languages` the browser knows; English's where none is usable. Each
  // list's answer is worked out once, and kept for the next visit: the first
  // number format a page makes loads the browser's number-format data, some
  // 15-30 ms on a desktop and four times that on a slow phone, which a
  // returning visitor's page would otherwise spend before its first paint.
  const separators = new Map();
  function decimalSeparator(languages) {
    const tags = languageTags(languages);
    const key = tags.join(',');
    if (!separators.has(key))
      separators.set(key, rememberedSeparator(key) || rememberSeparator(key, separatorOf(tags)));
    return separators.get(key);
  }

  // The last answer, kept in the page's storage for the next visit with
  // the same languages in the same browser (whose number-format data may
  // change with its version), or '' where there is none or no storage.
  const kStored = 'dmsconv decimal separator';
  function rememberedSeparator(key) {
    try {
      const stored = JSON.parse(localStorage.getItem(kStored));
      return stored && stored.languages === key && stored.browser === navigator.userAgent
        && typeof stored.separator === 'string' && stored.separator.length === 1 ? stored.separator : '';
    } catch (error) {
      return '';
    }
  }

  function rememberSeparator(key, separator) {
    try {
      localStorage.setItem(kStored, JSON.stringify({ languages: key, browser: navigator.userAgent, separator }));
    } catch (error) {
      // no storage (a private window, a policy): worked out again next time
    }
    return separator;
  }

  function separatorOf(tags) {
    try {
      const format = new Intl.NumberFormat(tags.length ? tags : ['en'], { numberingSystem: 'latn' });
      const part = format.formatToParts(0.5).find((p) => p.type === 'decimal');
      return part ? part.value : '.';
    } catch (error) {
      return '.';
    }
  }

  // In a page, the browser's separator is worked out in a task of its own
  // as soon as the loader has run. The page carries the loader before its
  // style sheet, so on a slow link that task runs while the page waits for
  // the style sheet, and the module does not wait for it after the window
  // is shown.
  if (typeof document === 'object' && typeof navigator === 'object')
    setTimeout(() => decimalSeparator(browserLanguages()));

  // On a visit that no service worker answers (a first visit), the page is
  // marked as loading until its load event, and the site's style sheet
  // holds its pictures back until then: on a slow link the module and
  // page.js, without which no button converts, have the link to themselves.
  // A visit the worker answers takes the pictures from its cache at once.
  if (typeof document === 'object' && typeof addEventListener === 'function' && !answeredByWorker()) {
    const page = document.documentElement;
    page.classList.add('dmsconv-loading');
    addEventListener('load', () => page.classList.remove('dmsconv-loading'), { once: true });
  }

  function answeredByWorker() {
    try {
      return Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
    } catch (error) {
      return false; // no workers here (a private window in some browsers)
    }
  }

  const api = { load, decimalSeparator, browserLanguages };
  if (typeof module === 'object' && module.exports)
    module.exports = api;
  else
    root.Dmsconv = api;
})(typeof self !== 'undefined' ? self : this);
