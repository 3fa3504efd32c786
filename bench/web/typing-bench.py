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
end of its text:

 - a digit into an empty box (`a`), on a desktop's screen;
 - a digit into a box one character short of its limit (`f`);
 - on a phone's screen (360 x 780, the phone arrangement): a digit into an
   empty box; Enter, which in the page moves on to the next box and in the
   floor does nothing; and the full stop, which the page (under el-GR, a
   decimal comma) types as the window's comma and the floor types as it is.

Each press is a key down and up through the DevTools protocol, which reaches
the page through the browser's input path as a user's does. Frames are not
held to a display's refresh (devtools.start_chromium). The page and the
floor are open side by side, each in a window of its own, and take turns
press by press, each going first in every other pair; they swap windows
from batch to batch. Each page's press is paired with the floor's beside it,
and the ratio's interval bootstrapped (bench/web/verdict.py): MET, MISSED or
UNDECIDED against at most 1.05 times the floor. A case takes at least
PRESSES pairs, then batches of more while UNDECIDED, until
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
BOUND_SECONDS = int(os.environ.get("DMSCONV_WEB_TYPING_BOUND", "60"))
PHONE = {"width": 360, "height": 780, "deviceScaleFactor": 2, "mobile": True}

# The keys, as the DevTools protocol's key events give them.
KEYS = {
    "5": {"key": "5", "code": "Digit5", "windowsVirtualKeyCode": 53, "text": "5"},
    "Enter": {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13, "text": "\r"},
    ".": {"key": ".", "code": "Period", "windowsVirtualKeyCode": 190, "text": "."},
    "Backspace": {"key": "Backspace", "code": "Backspace", "windowsVirtualKeyCode": 8},
}

# (name, screen, box, its text before the press (None: one short of its
# limit), key)
CASES = [
    ("a digit into an empty box", None, "a", "", "5"),
    ("a digit into a box one short of its limit", None, "f", None, "5"),
    ("Backspace in a box one short of its limit", None, "f", None, "Backspace"),
    ("phone, a digit into an empty box", PHONE, "a", "", "5"),
    ("phone, Enter", PHONE, "a", "1", "Enter"),
    ("phone, the separator key", PHONE, "f", "1", "."),
]

# Gives BOX its text, focuses it with the caret at the end, and arranges for
# `window.__press` to settle with the time from the next keydown to the next
# frame, the box's text and the focused element's id then; returns once the
# frame that shows the text is done.
ARM = """(async () => {
const box = document.getElementById(BOX);
box.value = TEXT;
box.focus();
box.setSelectionRange(box.value.length, box.value.length);
window.__press = new Promise((settle) => {
  window.addEventListener('keydown', (event) => {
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


def press(tools: DevTools, box: str, text: str, key: str) -> dict:
    tools.evaluate(ARM.replace("BOX", json.dumps(box)).replace("TEXT", json.dumps(text)))
    fields = KEYS[key]
    for command in [tools.send("Input.dispatchKeyEvent", type="keyDown", **fields),
                    tools.send("Input.dispatchKeyEvent", type="keyUp",
                               **{k: v for k, v in fields.items() if k != "text"})]:
        tools.reply(command)
    return tools.evaluate("window.__press")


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

            for name, screen, box, text, key in CASES:
                text = "1" * (limit - 1) if text is None else text
                times = {"page": [], "floor": []}
                started = time.monotonic()
                batch = 0
                while True:
                    order = ("index.html", "floor.html") if batch % 2 == 0 else ("floor.html", "index.html")
                    tabs = load(order, screen)
                    count = presses // 2 if batch < 2 else BATCH // 2
                    for n in range(count + WARM_UP):
                        for side in ("page", "floor") if n % 2 == 0 else ("floor", "page"):
                            result = press(tabs[side], box, text, key)
                            if n == 0 and batch == 0:
                                print(f"web typing, {name}: the {side}'s box {box} then held {result['text']!r}, "
                                      f"the focus in {result['focus']!r}")
                            if n >= WARM_UP:
                                times[side].append(result["ms"])
                    batch += 1
                    pairs = list(zip(times["page"], times["floor"]))
                    if batch >= 2 and (verdict.decided(pairs, GOAL) or time.monotonic() - started > BOUND_SECONDS):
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
