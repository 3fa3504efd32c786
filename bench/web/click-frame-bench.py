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
click's work lets it. Before every click the boxes get the example again, so that every
click of a button does the same work. The two pages alternate in ROUNDS
rounds of CLICKS clicks per button, each page loaded again for each
round; medians per button, MET or MISSED
against at most 1.05 times the floor. Exits 1 when a goal is missed, 2 when
nothing could be measured.

    click-frame-bench.py SITE_DIRECTORY [ROUNDS [CLICKS]]"""

import functools
import http.server
import json
import os
import re
import shutil
import statistics
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service

GOAL = 1.05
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

# Gives the boxes the example, and notes the time from the next click event
# to the next frame; `window.__click` holds it, with every box's text after
# the click.
ARM = BOXES + """
arguments[0].forEach((text, field) => { boxes[field].value = text; });
window.__click = null;
window.addEventListener('click', (event) => {
  const start = event.timeStamp;
  requestAnimationFrame(() => {
    window.__click = {ms: performance.now() - start, texts: boxes.map((box) => box.value)};
  });
}, {capture: true, once: true});
const box = document.getElementById(arguments[1]).getBoundingClientRect();
return [box.left + box.width / 2, box.top + box.height / 2];
"""

WAIT = """
const done = arguments[arguments.length - 1];
const wait = () => (window.__click ? done(window.__click) : setTimeout(wait, 1));
wait();
"""

# Notes every text a script puts into a box from here on, in order.
CAPTURE = BOXES + """
window.__writes = [];
const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
boxes.forEach((box, field) => Object.defineProperty(box, 'value', {
  configurable: true,
  get() { return value.get.call(this); },
  set(text) { window.__writes.push([field, String(text)]); value.set.call(this, text); },
}));
"""

CAPTURED = BOXES + """
for (const box of boxes) delete box.value;
return window.__writes;
"""

READY = """
const done = arguments[arguments.length - 1];
const wait = () => (document.documentElement.dataset.ready === 'true' ? done(true) : setTimeout(wait, 5));
wait();
"""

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
    page = re.sub(r"<script\b[^>]*>.*?</script>\s*", "", page, flags=re.DOTALL | re.IGNORECASE)
    page = re.sub(r"<link\b[^>]*\.wasm\b[^>]*>\s*", "", page, flags=re.IGNORECASE)
    return page.replace("</head>", '<script src="floor.js" defer></script>\n</head>', 1)


def click(driver, button: str, before_click: str = "") -> dict:
    """One trusted click of `button` on the example: the time to the next
    frame, and the boxes' texts then. `before_click` runs once the boxes
    hold the example."""
    x, y = driver.execute_script(ARM, EXAMPLE, button)
    if before_click:
        driver.execute_script(before_click)
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                               {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
    return driver.execute_async_script(WAIT)


def main() -> int:
    site = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    clicks = int(sys.argv[3]) if len(sys.argv) > 3 else 6
    with tempfile.TemporaryDirectory() as work:
        root = os.path.join(work, "root")
        shutil.copytree(site, root)

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=root))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         f"--user-data-dir={os.path.join(work, 'profile')}", "--lang=el-GR",
                         "--window-size=1024,768", "--disable-frame-rate-limit", "--disable-gpu-vsync"):
            options.add_argument(argument)
        # The page's language, for its decimal comma (in headless mode the
        # browser takes it from here, not from --lang).
        options.add_experimental_option("prefs", {"intl.accept_languages": "el-GR,el"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.set_script_timeout(10)
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            base = f"http://127.0.0.1:{server.server_port}/"

            # What each button's handler writes on the example, write by write.
            driver.get(base + "index.html")
            driver.execute_async_script(READY)
            writes, after = {}, {}
            for button in BUTTONS:
                after[button] = click(driver, button, CAPTURE)["texts"]
                writes[button] = driver.execute_script(CAPTURED)
                if not writes[button]:
                    print(f"web click to frame: {button} wrote nothing on the example", file=sys.stderr)
                    return 2
            with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
                page = f.read()
            with open(os.path.join(root, "floor.html"), "w", encoding="utf-8") as f:
                f.write(floor_page(page))
            with open(os.path.join(root, "floor.js"), "w", encoding="utf-8") as f:
                f.write(FLOOR_SCRIPT % json.dumps(writes))

            times = {side: {button: [] for button in BUTTONS} for side in ("page", "floor")}
            for _ in range(rounds):
                for side, url in (("page", "index.html"), ("floor", "floor.html")):
                    driver.get("about:blank")
                    driver.get(base + url)
                    driver.execute_async_script(READY)
                    for button in BUTTONS:
                        # The first click of each button after a load is not
                        # counted: it finds the engine's code not yet optimized.
                        for count in range(clicks + 1):
                            result = click(driver, button)
                            if result["texts"] != after[button]:
                                print(f"web click to frame: {button} on the {side} left "
                                      f"{result['texts']}, not {after[button]}", file=sys.stderr)
                                return 2
                            if count > 0:
                                times[side][button].append(result["ms"])
        except WebDriverException as error:
            print(f"web click to frame: could not measure: {error.msg}", file=sys.stderr)
            return 2
        finally:
            driver.quit()
            server.shutdown()

    missed = False
    for button in BUTTONS:
        page = statistics.median(times["page"][button])
        floor = statistics.median(times["floor"][button])
        ratio = page / floor
        missed = missed or ratio > GOAL
        print(f"web click to frame, {button}: page {page:.2f} ms, floor {floor:.2f} ms, {ratio:.2f} x "
              f"(goal <= {GOAL:.2f} x, median of {rounds * clicks}): {'MET' if ratio <= GOAL else 'MISSED'}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
