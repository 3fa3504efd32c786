#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Typing in the page as a user feels it, in headless Chromium, served from
127.0.0.1: the time from a trusted key press in a text box to the next frame
(the first requestAnimationFrame callback after the keydown event, timed from
the event's timeStamp), beside a floor page. The floor is the same page
without its scripts and without its module: the same controls, with plain
`<input maxlength>` boxes that the browser alone limits. What is left
between the two is what the admission rule (run in the module on every
beforeinput), the phone's Enter key and the separator key cost a key press.

The cases, each from an idle page with the box focused and its caret at the
end of its text unless the case says otherwise:

 - a digit into an empty box (`a`), on a desktop's screen;
 - a digit into a box one character short of its limit (`f`);
 - Backspace there, and Delete with the caret at the start;
 - a digit typed over the whole text selected, which replaces it;
 - Ctrl+V pasting two digits (copied once, by Ctrl+C, into the browser's
   clipboard) into an empty box, and into one one short of its limit;
 - Ctrl+Z undoing a digit that a script inserted just before as an edit,
   and Ctrl+Y redoing it once undone;
 - Ctrl+X cutting the whole text of a box one short of its limit;
 - two digits dragged in from outside the page and dropped on an empty box
   (timed from the drop event, not a key);
 - on a phone's screen (360 x 780, the phone arrangement): a digit into an
   empty box; Enter, which in the page moves on to the next box and in the
   floor does nothing; and the full stop, which the page (under el-GR, a
   decimal comma) types as the window's comma and the floor types as it is;
 - an input method (a phone's keyboard types through one, as do those of
   Chinese, Japanese and Korean) on the phone's screen: a digit composed in
   an empty box, timed from its compositionupdate event (the text is not
   yet the box's own, and the page lets it be); and the digit committed,
   timed from compositionend, where the page runs the admission rule on
   what the input method put in.

Each press is a key down and up through the DevTools protocol, which reaches
the page through the browser's input path as a user's does (Ctrl+C, Ctrl+V,
Ctrl+X, Ctrl+Y and Ctrl+Z carry the editing command a desktop's key binding gives them);
the drop is the protocol's drag events, as a drag from another program
arrives; the input method is the protocol's Input.imeSetComposition, and
Input.insertText for the commit. Frames are not
held to a display's refresh (devtools.start_chromium). The page and the
floor are open side by side, each in a window of its own, and take turns
press by press, each going first in every other pair; they swap windows
from batch to batch. Each page's press is paired with the floor's beside it,
and the ratio's interval bootstrapped (bench/web/verdict.py): MET, MISSED or
UNDECIDED against at most 1.05 times the floor. A case takes PRESSES pairs,
then batches of more while UNDECIDED or short of MINIMUM_PAIRS, until
DMSCONV_WEB_TYPING_BOUND seconds (60 by default) for that case; the pairs a
verdict took are printed with it. Exits 1 when a goal is MISSED or
UNDECIDED, 2 when nothing could be measured.

    typing-bench.py SITE_DIRECTORY [PRESSES]"""

import json
import os
import re
import statistics
import sys
import tempfile
import time


import verdict
from devtools import (FAILURES, DevTools, close_all, copy_site, failure_line, serve_isolated, start_chromium,
                      without_scripts)

GOAL = 1.05
WARM_UP = 4
BATCH = 40
# No verdict ends a case before this many pairs (bench/web/verdict.py).
MINIMUM_PAIRS = 200
BOUND_SECONDS = int(os.environ.get("DMSCONV_WEB_TYPING_BOUND", "60"))
PHONE = {"width": 360, "height": 780, "deviceScaleFactor": 2, "mobile": True}

# The keys, as the DevTools protocol's key events give them.
KEYS = {
    "5": {"key": "5", "code": "Digit5", "windowsVirtualKeyCode": 53, "text": "5"},
    "Enter": {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"},
    ".": {"key": ".", "code": "Period", "windowsVirtualKeyCode": 190, "text": "."},
    "Backspace": {"key": "Backspace", "code": "Backspace", "windowsVirtualKeyCode": 8},
    "Delete": {"key": "Delete", "code": "Delete", "windowsVirtualKeyCode": 46},
    "Ctrl+C": {"key": "c", "code": "KeyC", "windowsVirtualKeyCode": 67, "modifiers": 2, "commands": ["copy"]},
    "Ctrl+V": {"key": "v", "code": "KeyV", "windowsVirtualKeyCode": 86, "modifiers": 2, "commands": ["paste"]},
    "Ctrl+Z": {"key": "z", "code": "KeyZ", "windowsVirtualKeyCode": 90, "modifiers": 2, "commands": ["undo"]},
    "Ctrl+Y": {"key": "y", "code": "KeyY", "windowsVirtualKeyCode": 89, "modifiers": 2, "commands": ["redo"]},
    "Ctrl+X": {"key": "x", "code": "KeyX", "windowsVirtualKeyCode": 88, "modifiers": 2, "commands": ["cut"]},
}
# What the paste and the drop bring.
CLIPBOARD = "12"

# (name, screen, box, its text before the press (None: one short of its
# limit), key, "drop", "compose" or "commit", where the caret stands: "end", "start" or "all"
# (the whole text selected), "edit": at the end, after a script's insertion
# of a digit as an edit the user can undo, or "undone": that edit undone, to
# be redone)
CASES = [
    ("a digit into an empty box", None, "a", "", "5", "end"),
    ("a digit into a box one short of its limit", None, "f", None, "5", "end"),
    ("Backspace in a box one short of its limit", None, "f", None, "Backspace", "end"),
    ("Delete at the start of a box one short of its limit", None, "f", None, "Delete", "start"),
    ("a digit over the whole text selected", None, "f", None, "5", "all"),
    ("Ctrl+V into an empty box", None, "a", "", "Ctrl+V", "end"),
    ("Ctrl+V into a box one short of its limit", None, "f", None, "Ctrl+V", "end"),
    ("Ctrl+Z after an edit", None, "f", "1", "Ctrl+Z", "edit"),
    ("Ctrl+Y after an undone edit", None, "f", "1", "Ctrl+Y", "undone"),
    ("Ctrl+X with the whole text selected", None, "f", None, "Ctrl+X", "all"),
    ("a drop on an empty box", None, "a", "", "drop", "end"),
    ("phone, a digit into an empty box", PHONE, "a", "", "5", "end"),
    ("phone, Enter", PHONE, "a", "1", "Enter", "end"),
    ("phone, the separator key", PHONE, "f", "1", ".", "end"),
    ("phone, an input method composing a digit", PHONE, "a", "", "compose", "end"),
    ("phone, an input method committing a digit", PHONE, "a", "", "commit", "end"),
]
# The event each kind of press is timed from.
EVENTS = {"drop": "drop", "compose": "compositionupdate", "commit": "compositionend"}

# Gives BOX its text (and says so with an input event), focuses it with the caret where CARET says, and
# arranges for `window.__press` to settle with the time from the next EVENT
# (keydown or drop) to the next frame, the box's text and the focused
# element's id then; returns once the frame that shows the text is done.
ARM = """(async () => {
const box = document.getElementById(BOX);
box.value = TEXT;
// Announced, as a script that sets a box's text does: the page then starts
// the press from the text the box holds, as it does after a user's edit.
box.dispatchEvent(new Event('input'));
box.focus();
const end = box.value.length;
if (CARET === 'start')
  box.setSelectionRange(0, 0);
else if (CARET === 'all')
  box.setSelectionRange(0, end);
else
  box.setSelectionRange(end, end);
if (CARET === 'edit' || CARET === 'undone')
  document.execCommand('insertText', false, '5');
if (CARET === 'undone')
  document.execCommand('undo');
window.__press = new Promise((settle) => {
  window.addEventListener(EVENT, (event) => {
    const start = event.timeStamp;
    requestAnimationFrame(() => settle({ms: performance.now() - start, text: box.value,
                                        focus: document.activeElement.id}));
  }, {capture: true, once: true});
});
await new Promise((settle) => requestAnimationFrame(() => setTimeout(settle)));
})()"""

READY = """new Promise((settle) => {
  const wait = () => (document.readyState === 'complete'
                      && (document.documentElement.dataset.ready === 'true' || !document.querySelector('script'))
                      ? setTimeout(settle, 300) : setTimeout(wait, 5));
  wait();
})"""


def keys(tools: DevTools, key: str):
    fields = KEYS[key]
    for command in [tools.send("Input.dispatchKeyEvent", type="keyDown", **fields),
                    tools.send("Input.dispatchKeyEvent", type="keyUp",
                               **{k: v for k, v in fields.items() if k not in ("text", "commands")})]:
        tools.reply(command)


def drop(tools: DevTools, box: str):
    """CLIPBOARD dragged in from another program and dropped on BOX."""
    x, y = tools.evaluate(f"(() => {{ const r = document.getElementById({json.dumps(box)}).getBoundingClientRect();"
                          " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    data = {"items": [{"mimeType": "text/plain", "data": CLIPBOARD}], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        tools.reply(tools.send("Input.dispatchDragEvent", type=kind, x=x, y=y, data=data))


def compose(tools: DevTools, text: str):
    """An input method's composition of `text`, not yet committed."""
    tools.reply(tools.send("Input.imeSetComposition", text=text, selectionStart=len(text), selectionEnd=len(text)))


def commit(tools: DevTools, text: str):
    """The input method commits its composition as `text`."""
    tools.reply(tools.send("Input.insertText", text=text))


def press(tools: DevTools, box: str, text: str, key: str, caret: str) -> dict:
    tools.evaluate(ARM.replace("BOX", json.dumps(box)).replace("TEXT", json.dumps(text))
                   .replace("CARET", json.dumps(caret)).replace("EVENT", json.dumps(EVENTS.get(key, "keydown"))))
    if key == "drop":
        drop(tools, box)
    elif key in ("compose", "commit"):
        compose(tools, "5")
        if key == "commit":
            commit(tools, "5")
    else:
        keys(tools, key)
    result = tools.evaluate("window.__press")
    if key == "compose":
        commit(tools, "5")  # no composition left open for the next press
    return result


def copy_to_clipboard(tools: DevTools):
    """CLIPBOARD into the browser's clipboard, as a user copies it."""
    tools.evaluate(ARM.replace("BOX", json.dumps("a")).replace("TEXT", json.dumps(CLIPBOARD))
                   .replace("CARET", json.dumps("all")).replace("EVENT", json.dumps("keydown")))
    keys(tools, "Ctrl+C")
    tools.evaluate("window.__press")


def main() -> int:
    site = sys.argv[1]
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 80
    with tempfile.TemporaryDirectory() as work:
        root = copy_site(site, work)
        with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
            page = f.read()
        with open(os.path.join(root, "floor.html"), "w", encoding="utf-8") as f:
            f.write(without_scripts(page))
        limit = int(re.search(r'<input id="f"[^>]*maxlength="(\d+)"', page).group(1))
        server = serve_isolated(root)
        driver = start_chromium(work)
        base = f"http://127.0.0.1:{server.server_port}/"
        address = driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
        windows = []
        results = []
        try:
            for url in ("index.html", "floor.html"):
                if windows:
                    driver.switch_to.new_window("window")
                driver.get(base + url)
                windows.append((driver.current_window_handle, DevTools(address, base + url)))
                windows[-1][1].evaluate(READY)

            def load(order, screen):
                """The pages in the windows in `order`, on `screen`: {side: tools}."""
                for (handle, tools), url in zip(windows, order):
                    driver.switch_to.window(handle)
                    if screen:
                        tools.reply(tools.send("Emulation.setDeviceMetricsOverride", **screen))
                    else:
                        tools.reply(tools.send("Emulation.clearDeviceMetricsOverride"))
                    driver.get(base + url)
                    tools.evaluate(READY)
                return {("page" if url == "index.html" else "floor"): tools for (_, tools), url in zip(windows, order)}

            for name, screen, box, text, key, caret in CASES:
                text = "1" * (limit - 1) if text is None else text
                times = {"page": [], "floor": []}
                started = time.monotonic()
                batch = 0
                while True:
                    order = ("index.html", "floor.html") if batch % 2 == 0 else ("floor.html", "index.html")
                    tabs = load(order, screen)
                    if key == "Ctrl+V":
                        copy_to_clipboard(tabs["floor"])
                    count = presses // 2 if batch < 2 else BATCH // 2
                    for n in range(count + WARM_UP):
                        for side in ("page", "floor") if n % 2 == 0 else ("floor", "page"):
                            result = press(tabs[side], box, text, key, caret)
                            if n == 0 and batch == 0:
                                print(f"web typing, {name}: the {side}'s box {box} then held {result['text']!r}, "
                                      f"the focus in {result['focus']!r}")
                            if n >= WARM_UP:
                                times[side].append(result["ms"])
                    batch += 1
                    pairs = list(zip(times["page"], times["floor"]))
                    if batch >= 2 and (verdict.decided(pairs, GOAL, MINIMUM_PAIRS) or time.monotonic() - started > BOUND_SECONDS):
                        break
                results.append((name, times, pairs))
        except FAILURES as error:
            print(f"web typing: {failure_line(error)}", file=sys.stderr)
            return 2
        finally:
            close_all(windows, driver, server)

    failed = False
    for name, times, pairs in results:
        failed = failed or verdict.verdict(pairs, GOAL) != "MET"
        print(f"web typing, {name}: page {statistics.median(times['page']):.2f} ms, "
              f"floor {statistics.median(times['floor']):.2f} ms, {verdict.describe(pairs, GOAL)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
