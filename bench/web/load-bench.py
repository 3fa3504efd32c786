#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's load in headless Chromium, served from 127.0.0.1, beside a
minimal page with the same background picture and one line of text: the
time to first paint, and the time until a click converts (the page's module
ready, plus the click itself) against the time until the minimal page has
loaded. Both forms of the page are measured: the site's index.html, and the
single file dmsconv.html, which carries its module and pictures inline. Each page is loaded RUNS times, alternating, with the browser's
cache and the service worker bypassed; medians, MET or MISSED against at
most 1.10 times the minimal page.

    load-bench.py SITE_DIRECTORY [RUNS]"""

import functools
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

GOAL = 1.10

# Installed before any of the page's own scripts: notes when the page marks
# itself ready, without code in the page for being measured.
READY_PROBE = """
new MutationObserver((changes, observer) => {
  if (document.documentElement && document.documentElement.dataset.ready === 'true') {
    window.__readyAt = performance.now();
    observer.disconnect();
  }
}).observe(document, {attributes: true, subtree: true, attributeFilter: ['data-ready']});
"""

MEASURE = """
const done = arguments[arguments.length - 1];
const convert = arguments[0];
const paint = () => (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime;
const finish = () => {
  const loaded = performance.getEntriesByType('navigation')[0].loadEventEnd;
  if (!convert) { done([paint(), loaded]); return; }
  const boxes = {a: '23', b: '30', c: '15', d: '0', a2: '38', b2: '0', c2: '0', d2: '0'};
  for (const [id, text] of Object.entries(boxes)) document.getElementById(id).value = text;
  const start = performance.now();
  document.getElementById('Command1').click();
  const click = performance.now() - start;
  if (document.getElementById('e').value === '') { done(null); return; }
  done([paint(), window.__readyAt + click]);
};
const wait = () => (paint() !== undefined && (!convert || window.__readyAt !== undefined)
                    && performance.getEntriesByType('navigation')[0].loadEventEnd > 0) ? finish() : setTimeout(wait, 5);
wait();
"""

MINIMAL = """<!DOCTYPE html>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<html lang="el"><head><meta charset="utf-8"><title>minimal</title>
<style>body { margin: 0; } div { width: 696px; height: 548px; margin: 0 auto;
background: url("camouflage.jpg") no-repeat; font: 24px sans-serif; }</style></head>
<body><div>ΒΕΡΤΙΜΟΣ - GPS</div></body></html>
"""


def main() -> int:
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as work:
        root = os.path.join(work, "root")
        shutil.copytree(site, root)
        with open(os.path.join(root, "minimal.html"), "w", encoding="utf-8") as f:
            f.write(MINIMAL)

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
                         "--window-size=1024,768"):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": READY_PROBE})
            base = f"http://127.0.0.1:{server.server_port}/"
            figures = {"page": [], "single file": [], "minimal": []}
            for run in range(runs + 2):
                for name, url, convert in (("page", base + "index.html", True),
                                           ("single file", base + "dmsconv.html", True),
                                           ("minimal", base + "minimal.html", False)):
                    driver.get("about:blank")
                    driver.get(url)
                    result = driver.execute_async_script(MEASURE, convert)
                    if result is None:
                        print("web load: the click did not convert")
                        return 1
                    if run >= 2:  # the first loads warm the browser up
                        figures[name].append(result)
        finally:
            driver.quit()
            server.shutdown()

    missed = False
    for form in ("page", "single file"):
        for index, what in ((0, "first contentful paint"), (1, "first click that converts (minimal page: loaded)")):
            page = statistics.median(r[index] for r in figures[form])
            minimal = statistics.median(r[index] for r in figures["minimal"])
            ratio = page / minimal
            missed = missed or ratio > GOAL
            print(f"web load, {form}, {what}: {page:.1f} ms, minimal page {minimal:.1f} ms, {ratio:.2f} x "
                  f"(goal <= {GOAL:.2f} x, median of {runs}): {'MET' if ratio <= GOAL else 'MISSED'}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
