#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A click in the page as a user feels it, in headless Chromium, served from
127.0.0.1: for each of the eight buttons, the time from the click event to
the next frame (the first requestAnimationFrame callback after it), beside
a floor page. The floor is a copy of the same page without its scripts and
without its module, whose buttons write from plain JavaScript exactly the
texts, into exactly the boxes, that the real page's handlers wrote on the
same example (captured from the real page first, write by write). What is
left between the two is what the module and its loader cost a click.

Each click is a trusted one: a mouse press and release at the button's
centre through the DevTools protocol, which reaches the page through the
browser's input path as a user's does, hit test and focus included; its
time starts at the click event's timeStamp, the time the browser took the
release, so the passage to the page's process counts too. Frames are not
held to a display's refresh here (--disable-frame-rate-limit,
--disable-gpu-vsync): on a screen the next frame waits a further 0 to 16.7
ms for the refresh, at random and the same for both pages, which would
drown the difference sought; without it the frame starts as soon as the
click's work lets it. Before every click the boxes get the example again,
and the frame that shows it is let finish, so that every click of a button
does the same work from an idle page. The two pages are open side by side,
each in a window of its own (and each in the other's for the second half
of the clicks), and take turns click by click, each going first in every
other pair, so that both meet the same load from the machine's other work;
at least CLICKS counted clicks per button and page (after a few that warm
the engine up), medians per button, against at most 1.05 times the floor.
Each page's click is paired with the floor's
beside it, and the ratio's interval bootstrapped (bench/web/verdict.py):
MET, MISSED or UNDECIDED. A button whose verdict is UNDECIDED, or that
has fewer than MINIMUM_PAIRS pairs, takes
MORE_CLICKS more on each page, both windows' halves again, until
DMSCONV_WEB_CLICK_BOUND seconds of clicks (300 by default). Exits 1 when a
goal is MISSED or UNDECIDED, 2 when nothing could be measured.

    click-frame-bench.py SITE_DIRECTORY [CLICKS]"""

import json
import os
import statistics
import sys
import tempfile
import time


import verdict
from devtools import (FAILURES, DevTools, close_all, copy_site, failure_line, serve_isolated, start_chromium,
                      without_scripts)

GOAL = 1.05
WARM_UP = 4
# While a button's verdict is UNDECIDED, it takes this many more clicks on
# each page, until BOUND_SECONDS of clicks in all.
MORE_CLICKS = 80
# No verdict ends a button's clicks before this many pairs (bench/web/verdict.py).
MINIMUM_PAIRS = 200
BOUND_SECONDS = int(os.environ.get("DMSCONV_WEB_CLICK_BOUND", "300"))
BUTTONS = [f"Command{n}" for n in range(1, 9)]

# Every box's text before a click, by its field index (logic::Field: a b c d
# a2 b2 c2 d2 e w f f2 g h i j g2 h2 i2 j2 e2(0) e2(1)), in the page's
# decimal comma: both conversions convert it.
EXAMPLE = ["23", "30", "15", "0,5", "38", "0", "0", "0", "", "", "180,2", "12,3456",
           "", "", "", "", "", "", "", "", "2", "1`"]

BOXES = """
const boxes = [];
for (const box of document.querySelectorAll('input[data-field]')) boxes[Number(box.dataset.field)] = box;
"""

# Gives the boxes the example (EXAMPLE_JSON), and arranges for
# `window.__click` to settle with the time from the next click event to the
# next frame and every box's text then; returns BUTTON's centre, once the
# frame that shows the example is done, so that each click starts from an
# idle page, as a user's does.
ARM = """(async () => {""" + BOXES + """
EXAMPLE_JSON.forEach((text, field) => { boxes[field].value = text; });
window.__click = new Promise((settle) => {
  window.addEventListener('click', (event) => {
    const start = event.timeStamp;
    requestAnimationFrame(() => settle({ms: performance.now() - start, texts: boxes.map((box) => box.value)}));
  }, {capture: true, once: true});
});
const box = document.getElementById(BUTTON).getBoundingClientRect();
await new Promise((settle) => requestAnimationFrame(() => setTimeout(settle)));
return [box.left + box.width / 2, box.top + box.height / 2];
})()"""

# Notes every text a script puts into a box from here on, in order.
CAPTURE = """(() => {""" + BOXES + """
window.__writes = [];
const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
boxes.forEach((box, field) => Object.defineProperty(box, 'value', {
  configurable: true,
  get() { return value.get.call(this); },
  set(text) { window.__writes.push([field, String(text)]); value.set.call(this, text); },
}));
})()"""

CAPTURED = """(() => {""" + BOXES + """
for (const box of boxes) delete box.value;
return window.__writes;
})()"""

# Settles once the page is ready for clicks, and then quiet for a while: the
# site's page registers its service worker and the engine compiles the
# module further in the background after it is ready.
READY = """new Promise((settle) => {
  const wait = () => (document.documentElement.dataset.ready === 'true' ? setTimeout(settle, 300) : setTimeout(wait, 5));
  wait();
})"""

# The floor's buttons: each writes its texts, from a table, into the boxes.
# A file of its own, as the page's content security policy runs no inline
# script.
FLOOR_SCRIPT = """// SPDX-License-Identifier: GPL-3.0-or-later
(function () {
  const writes = %s;
  const boxes = [];
  for (const box of document.querySelectorAll('input[data-field]')) boxes[Number(box.dataset.field)] = box;
  for (const button of document.querySelectorAll('button[data-handler]')) {
    const texts = writes[button.id];
    button.addEventListener('click', () => {
      for (const [field, text] of texts) boxes[field].value = text;
    });
  }
  document.documentElement.dataset.ready = 'true';
})();
"""


def floor_page(page: str) -> str:
    """The page without its scripts and without the module's preload,
    running floor.js instead, as the page runs its own scripts."""
    return without_scripts(page).replace("</head>", '<script src="floor.js" defer></script>\n</head>', 1)


def click(tools: DevTools, button: str, before_click: str = "") -> dict:
    """One trusted click of `button` on the example: the time to the next
    frame, and the boxes' texts then. `before_click` runs once the boxes
    hold the example."""
    x, y = tools.evaluate(ARM.replace("EXAMPLE_JSON", json.dumps(EXAMPLE)).replace("BUTTON", json.dumps(button)))
    if before_click:
        tools.evaluate(before_click)
    for command in [tools.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
                    for kind in ("mousePressed", "mouseReleased")]:
        tools.reply(command)
    return tools.evaluate("window.__click")


def main() -> int:
    site = sys.argv[1]
    clicks = int(sys.argv[2]) if len(sys.argv) > 2 else 160
    with tempfile.TemporaryDirectory() as work:
        root = copy_site(site, work)
        server = serve_isolated(root)
        driver = start_chromium(work)
        windows = []
        try:
            base = f"http://127.0.0.1:{server.server_port}/"
            address = driver.capabilities["goog:chromeOptions"]["debuggerAddress"]

            # Two windows, each with its driver's handle and a DevTools connection.
            windows = []

            def open_window(url: str):
                driver.get(base + url)
                windows.append((driver.current_window_handle, DevTools(address, base + url)))
                windows[-1][1].evaluate(READY)

            # What each button's handler writes on the example, write by write.
            open_window("index.html")
            writes, after = {}, {}
            for button in BUTTONS:
                after[button] = click(windows[0][1], button, CAPTURE)["texts"]
                writes[button] = windows[0][1].evaluate(CAPTURED)
                if not writes[button]:
                    print(f"web click to frame: {button} wrote nothing on the example", file=sys.stderr)
                    return 2
            with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
                page = f.read()
            with open(os.path.join(root, "floor.html"), "w", encoding="utf-8") as f:
                f.write(floor_page(page))
            with open(os.path.join(root, "floor.js"), "w", encoding="utf-8") as f:
                f.write(FLOOR_SCRIPT % json.dumps(writes))
            # The floor in a window of its own beside the page's, so that the
            # two can take turns click by click.
            driver.switch_to.new_window("window")
            open_window("floor.html")

            times = {side: {button: [] for button in BUTTONS} for side in ("page", "floor")}
            started = time.monotonic()
            undecided = list(BUTTONS)
            count = clicks // 2
            while undecided:
                # The first window's clicks came out a few per cent slower
                # than the second's with the same page in both: each page has
                # each window for half of the clicks.
                for half in (0, 1):
                    urls = ("floor.html", "index.html") if half else ("index.html", "floor.html")
                    if half or times["page"][BUTTONS[0]]:
                        for (handle, tools), url in zip(windows, urls):
                            driver.switch_to.window(handle)
                            driver.get(base + url)
                            tools.evaluate(READY)
                    tabs = dict(zip(("page", "floor") if half == 0 else ("floor", "page"), (w[1] for w in windows)))
                    for button in undecided:
                        # The first clicks of each button after a load are
                        # not counted: they find the engine's code not yet
                        # optimized.
                        for n in range(count + WARM_UP):
                            for side in ("page", "floor") if n % 2 == 0 else ("floor", "page"):
                                result = click(tabs[side], button)
                                if result["texts"] != after[button]:
                                    print(f"web click to frame: {button} on the {side} left "
                                          f"{result['texts']}, not {after[button]}", file=sys.stderr)
                                    return 2
                                if n >= WARM_UP:
                                    times[side][button].append(result["ms"])
                undecided = [button for button in undecided
                             if not verdict.decided(list(zip(times["page"][button], times["floor"][button])), GOAL,
                                                        MINIMUM_PAIRS)]
                if time.monotonic() - started > BOUND_SECONDS:
                    break
                count = MORE_CLICKS // 2
        except FAILURES as error:
            print(f"web click to frame: {failure_line(error)}", file=sys.stderr)
            return 2
        finally:
            close_all(windows, driver, server)

    failed = False
    for button in BUTTONS:
        pairs = list(zip(times["page"][button], times["floor"][button]))
        failed = failed or verdict.verdict(pairs, GOAL) != "MET"
        print(f"web click to frame, {button}: page {statistics.median(times['page'][button]):.2f} ms, "
              f"floor {statistics.median(times['floor'][button]):.2f} ms, {verdict.describe(pairs, GOAL)}")
    print(f"web click to frame: {time.monotonic() - started:.0f} s of clicks")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
