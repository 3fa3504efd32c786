// SPDX-License-Identifier: GPL-3.0-or-later
// Wires the page that web/MakePage.cpp prints to the module: the eight
// buttons to their handlers, every way of putting text into a box to the
// admission rule, the keypad's decimal key to the window's separator, and the
// spoken texts to the browser's language. No layout and no conversion here.
(function () {
  'use strict';

  const languages = Dmsconv.browserLanguages();

  // Greek when the browser's languages name Greek before English, as the
  // desktop windows choose their translation.
  function greekSpoken() {
    for (const language of languages) {
      const primary = String(language).toLowerCase().split('-')[0];
      if (primary === 'en')
        return false;
      if (primary === 'el')
        return true;
    }
    return false;
  }

  function applySpokenTexts() {
    if (!greekSpoken())
      return;
    for (const element of document.querySelectorAll('[data-label-el]')) {
      element.setAttribute('aria-label', element.dataset.labelEl);
      element.lang = 'el';
    }
    for (const element of document.querySelectorAll('[data-el]')) {
      element.textContent = element.dataset.el;
      element.lang = 'el';
    }
  }

  // Says in the page's status line, in the language the spoken texts use,
  // why the buttons cannot convert: `reason` names a pair of data attributes
  // of the line, its English and its Greek text.
  function showStatus(reason) {
    const line = document.getElementById('dmsconv-status');
    if (!line)
      return;
    const greek = greekSpoken();
    line.lang = greek ? 'el' : 'en';
    line.textContent = line.dataset[reason + (greek ? 'El' : 'En')];
  }

  const boxes = [];
  // The same boxes in the Tab order, which is the document's.
  const boxesInTabOrder = Array.from(document.querySelectorAll('input[data-field]'));
  for (const box of boxesInTabOrder)
    boxes[Number(box.dataset.field)] = box;

  const fields = {
    text: (field) => boxes[field].value,
    setText: (field, text) => {
      boxes[field].value = text;
      // A handler's write is whole, whatever the box's limit; later typing
      // starts from it.
      remember(boxes[field]);
    },
  };

  let module = null;

  // What each box held after the last change that passed the rule, for the
  // input paths that cannot be stopped beforehand (an input method's text,
  // and in some engines autofill and a script's insertion).
  const accepted = new WeakMap();
  function remember(box) {
    accepted.set(box, box.value);
  }

  // The change the rule has just let through before it happened, as
  // { before, after }: the input event that follows finds it done and need
  // not ask the rule again.
  const passed = new WeakMap();

  // Replaces the selection of `box` by `text` as the user's own edit, so that
  // it can be undone; it passes the rule again on the way in.
  function insertAsUser(box, text) {
    if (!document.execCommand('insertText', false, text)) {
      box.setRangeText(text, box.selectionStart, box.selectionEnd, 'end');
      remember(box);
    }
  }

  function insertedText(event) {
    if (event.data !== null && event.data !== undefined)
      return event.data;
    if (event.dataTransfer)
      return event.dataTransfer.getData('text/plain');
    return '';
  }

  // Only the user's own input inserts text, never an event a script made up
  // (the page's own, or an extension's): such an event inserts nothing
  // itself, and acting on it would put text into a box that nobody typed.
  // (The check after a change, onInput, runs on any event: it can only take
  // out what the rule refuses.)
  function fromUser(event) {
    return module !== null && event.isTrusted;
  }

  const isHighSurrogate = (unit) => unit >= 0xd800 && unit <= 0xdbff;
  const isLowSurrogate = (unit) => unit >= 0xdc00 && unit <= 0xdfff;

  // Firefox types a character outside the Basic Multilingual Plane (an
  // emoji) as two insertions of one UTF-16 half each. The rule lets no half
  // in alone, so the first half waits here for the second, and the two go
  // through the rule as the one character they are.
  const firstHalves = new WeakMap();

  function onBeforeInput(event) {
    const box = event.target;
    passed.delete(box);
    if (!fromUser(event) || !event.inputType.startsWith('insert') || event.isComposing
        || event.inputType === 'insertCompositionText')
      return;
    const offered = insertedText(event);
    if (event.inputType === 'insertText' && isOtherSeparator(offered) && phoneArrangement()) {
      event.preventDefault();
      insertAsUser(box, module.separator);
      return;
    }
    let inserted = offered;
    const firstHalf = firstHalves.get(box);
    firstHalves.delete(box);
    if (firstHalf && isLowSurrogate(inserted.charCodeAt(0)))
      inserted = firstHalf + inserted;
    if (inserted.length === 1 && isHighSurrogate(inserted.charCodeAt(0))) {
      event.preventDefault();
      firstHalves.set(box, inserted);
      return;
    }
    const before = box.value;
    const start = box.selectionStart;
    const end = box.selectionEnd;
    const admitted = module.admitted(boxes.indexOf(box), before, start, end, inserted);
    if (admitted === offered) {
      passed.set(box, { before, after: before.slice(0, start) + offered + before.slice(end) });
      return;
    }
    event.preventDefault();
    if (admitted.length > 0)
      insertAsUser(box, admitted);
  }

  // After a change that could not be stopped beforehand: what changed is
  // the part between the text's unchanged beginning and end, and it goes
  // through the same rule, in place.
  function onInput(event) {
    const box = event.target;
    if (!module || event.isComposing)
      return;
    const before = accepted.has(box) ? accepted.get(box) : box.defaultValue;
    const after = box.value;
    const change = passed.get(box);
    passed.delete(box);
    if (change && change.before === before && change.after === after) {
      remember(box);
      return;
    }
    let start = 0;
    while (start < before.length && start < after.length && before[start] === after[start])
      ++start;
    // Two characters that share their first half differ in their second:
    // the change starts with the whole character.
    if (start > 0 && isHighSurrogate(after.charCodeAt(start - 1)))
      --start;
    let tail = 0;
    while (tail < before.length - start && tail < after.length - start
           && before[before.length - 1 - tail] === after[after.length - 1 - tail])
      ++tail;
    if (tail > 0 && isLowSurrogate(after.charCodeAt(after.length - tail)))
      --tail;
    const inserted = after.slice(start, after.length - tail);
    // Taking text out needs no rule: what goes in is a prefix of nothing.
    const admitted = inserted.length > 0
      ? module.admitted(boxes.indexOf(box), before, start, before.length - tail, inserted) : '';
    if (admitted !== inserted) {
      box.value = before.slice(0, start) + admitted + before.slice(before.length - tail);
      box.setSelectionRange(start + admitted.length, start + admitted.length);
    }
    remember(box);
  }

  // A script's insertion into a box (document.execCommand('insertText') from
  // a script running in the page) passes the rule on the call itself, before
  // the engine takes the text: no event on the box can see its line breaks.
  // Every engine turns them into spaces first: Chromium and Firefox fire no
  // beforeinput for the call, WebKit's carries the spaces already, and the
  // input event after it finds them in the box (Firefox's alone still has
  // the break in its data), where a space is text like any other. So the
  // call is wrapped, on this page's document only, and it does anything
  // only while one of the boxes has the focus.
  const engineExecCommand = document.execCommand;
  document.execCommand = function (command, showUI, value) {
    const field = boxes.indexOf(this.activeElement);
    if (module && field >= 0 && String(command).toLowerCase() === 'inserttext') {
      const box = boxes[field];
      const text = value === undefined || value === null ? '' : String(value);
      value = module.admitted(field, box.value, box.selectionStart, box.selectionEnd, text);
      if (value.length === 0 && text.length > 0)
        return true; // nothing of it fits: the box stays as it is
    }
    return engineExecCommand.call(this, command, showUI, value);
  };

  // The keypad's decimal key types the window's separator, whatever the
  // keyboard layout puts on it.
  function onKeyDown(event) {
    if (event.key === 'Enter')
      onEnter(event);
    if (!fromUser(event) || event.code !== 'NumpadDecimal' || event.ctrlKey || event.altKey || event.metaKey)
      return;
    event.preventDefault();
    insertAsUser(event.target, module.separator);
  }

  // Which arrangement stands is the style sheet's choice (a media query),
  // read here: the phone's lays the window out as a grid.
  function phoneArrangement() {
    return getComputedStyle(document.getElementById('Form1')).display === 'grid';
  }

  // A phone's decimal pad has one separator key, and it follows the phone's
  // region, not the page's language: the window's separator may have no key.
  // In the phone arrangement either separator typed on its own goes in as
  // the window's, as the keypad's decimal key does on a desktop.
  const isOtherSeparator = (text) => (text === '.' || text === ',') && text !== module.separator;

  // A phone keyboard has no Tab key. In the phone arrangement its Enter key
  // moves on to the next text box in the Tab order, and from the last one
  // closes the keyboard; it converts nothing, as Enter in a text box of the
  // window does nothing.
  function onEnter(event) {
    if (!event.isTrusted || event.isComposing || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey
        || !phoneArrangement())
      return;
    event.preventDefault();
    const next = boxesInTabOrder[boxesInTabOrder.indexOf(event.target) + 1];
    if (next)
      next.focus();
    else
      event.target.blur();
  }

  function onClick(event) {
    if (!module)
      return;
    const failure = module.click(Number(event.currentTarget.dataset.handler));
    if (failure)
      console.error(failure);
  }

  // The module: the single file's inline copy, or the site's file, at the
  // address the page preloads it from (which names the page's release).
  function moduleSource() {
    const inline = document.getElementById('dmsconv-module');
    if (inline)
      return inline.textContent;
    const preload = document.querySelector('link[rel="preload"][href^="dmsconv.wasm"]');
    return fetch(preload ? preload.href : 'dmsconv.wasm');
  }

  async function start() {
    // The module is asked for first: it downloads and compiles while the
    // boxes and buttons are wired and the spoken texts put in.
    const loading = typeof WebAssembly === 'object'
      ? Dmsconv.load(moduleSource(), fields, Dmsconv.decimalSeparator(languages)) : null;
    for (const box of boxes) {
      remember(box);
      box.addEventListener('beforeinput', onBeforeInput);
      box.addEventListener('input', onInput);
      // An input method's text is known only once it is committed.
      box.addEventListener('compositionend', onInput);
      box.addEventListener('keydown', onKeyDown);
    }
    for (const button of document.querySelectorAll('button[data-handler]'))
      button.addEventListener('click', onClick);
    applySpokenTexts();
    if (!loading) {
      // Switched off (iOS Lockdown Mode, a policy): the boxes keep the
      // limits the page gives them, and the line says why nothing converts.
      showStatus('unsupported');
      return;
    }
    module = await loading;
    // The rule counts characters from here on; the page's own limits count
    // UTF-16 units, and stood in for it until now.
    for (const box of boxes)
      box.removeAttribute('maxlength');
    document.documentElement.dataset.ready = 'true';
    // The site (not the single file) keeps working offline.
    if (!document.getElementById('dmsconv-module') && 'serviceWorker' in navigator)
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('dmsconv: offline use unavailable:', error.message));
  }

  start().catch((error) => {
    module = null;
    showStatus('failed');
    console.error('dmsconv: the module did not load:', error.message);
  });
})();
