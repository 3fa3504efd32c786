#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's load in headless Chromium, served from 127.0.0.1, against its
floor: the same index.html without its scripts and without the module's
preload (nothing else changed), which shows the same 58 controls with the
same style sheet and pictures, and so costs what the design costs and no
more. The floor is written by this program into its copy of the site.

Two figures for each form of the page (the site's index.html, and the
single file dmsconv.html, which carries its module and pictures inline),
both against the floor's first contentful paint:

 - the first contentful paint;
 - the first click that converts: a click can come only once the window is
   seen and converts only once the module is ready, so the later of the
   page's first paint and its ready mark, plus the click's own time.

The floor's load event is no floor: it can fire before the first paint,
once the camouflage picture has arrived but before it is decoded.

The server sends the text files and the module gzip-compressed, as common
static hosts do. Two profiles: the desktop (no throttling) and a phone
(Chromium's processor throttled 4 times, the network at 150 ms latency,
1.6 Mbit/s down and 750 kbit/s up, and a 360 x 780 screen at device scale
2, where the page and the floor take the phone arrangement). In each profile the floor and both forms
are loaded in turn (the profile set once for all of them), the order
turning every round, with the browser's cache
and the service worker bypassed; one round warms the browser up and is not
counted; medians of RUNS rounds. The bytes each load transferred (on the
wire, and decoded) are printed beside the floor's.

Pages named after RUNS (files in SITE_DIRECTORY) are measured beside the
others, for trying a change side by side; they have no goal.

Exits with 1 when a goal is missed, 2 when the load could not be measured.

    load-bench.py SITE_DIRECTORY [RUNS [PAGE...]]"""

import gzip
import http.server
import os
import re
import shutil
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# (profile, form): (first paint, first click that converts), each at most
# this many times the floor's first paint.
GOALS = {
    ("desktop", "the site"): (1.02, 1.10),
    ("desktop", "the single file"): (1.10, 1.15),
    ("phone", "the site"): (1.05, 1.25),
    ("phone", "the single file"): (1.15, 1.50),
}
FORMS = {"the site": "index.html", "the single file": "dmsconv.html"}
FLOOR = "floor.html"

# Chromium's DevTools emulation of each profile: the processor's slowdown,
# the network's latency (ms) and throughput (bytes a second; -1: none), and
# the screen (None: the browser's window): the phone's is narrower than the
# window, so the page and the floor alike take the phone arrangement.
PROFILES = {
    "desktop": {"cpu": 1, "latency": 0, "down": -1, "up": -1, "screen": None},
    "phone": {"cpu": 4, "latency": 150, "down": 1_600_000 // 8, "up": 750_000 // 8,
              "screen": {"width": 360, "height": 780, "deviceScaleFactor": 2, "mobile": True}},
}

# What the server compresses, as static hosts do: text and the module.
TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".js": "text/javascript; charset=utf-8", ".svg": "image/svg+xml",
         ".webmanifest": "application/manifest+json", ".json": "application/json",
         ".wasm": "application/wasm", ".jpg": "image/jpeg", ".png": "image/png"}
COMPRESSED = {".html", ".css", ".js", ".svg", ".webmanifest", ".json", ".wasm"}
GZIP_LEVEL = 6  # zlib's default, which servers compressing on the fly use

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

# Waits for the load to end (the first paint, the load event and, for a
# page that converts, its ready mark); then clicks, and reports the times
# and the bytes transferred.
MEASURE = """
const done = arguments[arguments.length - 1];
const convert = arguments[0];
const paint = () => (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime;
const navigation = () => performance.getEntriesByType('navigation')[0];
const last = () => Math.max(...[navigation(), ...performance.getEntriesByType('resource')].map((e) => e.responseEnd));
const bytes = () => {
  const sum = [0, 0, 0];
  for (const entry of [navigation(), ...performance.getEntriesByType('resource')]) {
    sum[0] += entry.transferSize;
    sum[1] += entry.encodedBodySize;
    sum[2] += entry.decodedBodySize;
  }
  return sum;
};
const finish = () => {
  if (!convert) { done({paint: paint(), bytes: bytes(), last: last()}); return; }
  const boxes = {a: '23', b: '30', c: '15', d: '0', a2: '38', b2: '0', c2: '0', d2: '0'};
  for (const [id, text] of Object.entries(boxes)) document.getElementById(id).value = text;
  const start = performance.now();
  document.getElementById('Command1').click();
  const click = performance.now() - start;
  if (document.getElementById('e').value === '') { done(null); return; }
  done({paint: paint(), click: Math.max(paint(), window.__readyAt) + click, bytes: bytes(), last: last()});
};
const wait = () => (paint() !== undefined && (!convert || window.__readyAt !== undefined)
                    && navigation().loadEventEnd > 0) ? finish() : setTimeout(wait, 5);
wait();
"""


def write_floor(root: str) -> None:
    """The floor: index.html without its script elements and the module's
    preload, nothing else changed."""
    with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
        page = f.read()
    floor, scripts = re.subn(r"<script\b[^>]*>.*?</script>\n?", "", page, flags=re.S)
    floor, preloads = re.subn(r'<link rel="preload"[^>]*href="dmsconv\.wasm[?"][^>]*>\n?', "", floor)
    if scripts == 0 or preloads != 1:
        raise RuntimeError(f"the floor: found {scripts} scripts and {preloads} preloads of the module in index.html")
    with open(os.path.join(root, FLOOR), "w", encoding="utf-8") as f:
        f.write(floor)


def make_server(root: str) -> http.server.ThreadingHTTPServer:
    bodies = {}  # path: (type, body, gzipped)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            name = self.path.split("?")[0].lstrip("/") or "index.html"
            path = os.path.join(root, name)
            extension = os.path.splitext(name)[1]
            if ".." in name.split("/") or not os.path.isfile(path) or extension not in TYPES:
                self.send_error(404)
                return
            if path not in bodies:
                with open(path, "rb") as f:
                    body = f.read()
                bodies[path] = body, (gzip.compress(body, GZIP_LEVEL, mtime=0) if extension in COMPRESSED else None)
            body, packed = bodies[path]
            self.send_response(200)
            self.send_header("Content-Type", TYPES[extension])
            if packed is not None and "gzip" in self.headers.get("Accept-Encoding", ""):
                body = packed
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    return server


def apply_profile(driver, profile: dict) -> None:
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": profile["cpu"]})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": profile["latency"],
        "downloadThroughput": profile["down"], "uploadThroughput": profile["up"]})
    if profile["screen"]:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", profile["screen"])
    else:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def kilobytes(sums) -> str:
    return f"{sums[0] / 1024:.1f} KB on the wire ({sums[1] / 1024:.1f} KB of bodies), {sums[2] / 1024:.1f} KB decoded"


def main() -> int:
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    extra = {name: name for name in sys.argv[3:]}
    pages = {"the floor": FLOOR, **FORMS, **extra}
    started = time.monotonic()
    figures = {(profile, page): [] for profile in PROFILES for page in pages}
    transferred = {}
    with tempfile.TemporaryDirectory() as work:
        root = os.path.join(work, "root")
        shutil.copytree(site, root)
        write_floor(root)
        server = make_server(root)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        print(f"web load: served from 127.0.0.1, text files and the module gzip-compressed "
              f"(Content-Encoding: gzip, level {GZIP_LEVEL}), the pictures as they are")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         f"--user-data-dir={os.path.join(work, 'profile')}", "--lang=el-GR",
                         "--window-size=1024,768"):
            options.add_argument(argument)
        # The page's language, for its decimal comma (in headless mode the
        # browser takes it from here, not from --lang).
        options.add_experimental_option("prefs", {"intl.accept_languages": "el-GR,el"})
        driver = None
        try:
            driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
            driver.set_script_timeout(120)
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": READY_PROBE})
            base = f"http://127.0.0.1:{server.server_port}/"
            order = list(pages)
            for profile, settings in PROFILES.items():
                apply_profile(driver, settings)
                for run in range(runs + 1):
                    for name in order[run % len(order):] + order[:run % len(order)]:
                        driver.get("about:blank")
                        driver.get(base + pages[name])
                        result = driver.execute_async_script(MEASURE, name != "the floor")
                        if result is None:
                            print(f"web load: {name} ({pages[name]}): the click did not convert")
                            return 2
                        # A throttled link cannot have delivered the bytes sooner than its throughput allows.
                        if settings["down"] > 0 and result["last"] < 0.9 * 1000 * result["bytes"][0] / settings["down"]:
                            print(f"web load: {profile}: the network's emulation did not hold for {pages[name]}")
                            return 2
                        if run > 0:  # the first round warms the browser up
                            figures[(profile, name)].append(result)
                            transferred[name] = result["bytes"]
                apply_profile(driver, PROFILES["desktop"])
        except Exception as error:  # pylint: disable=broad-except
            print(f"web load: could not measure: {error}")
            return 2
        finally:
            if driver is not None:
                driver.quit()
            server.shutdown()

    for name, page in pages.items():
        print(f"web load, bytes, {name} ({page}): {kilobytes(transferred[name])}")
    missed = False
    for profile in PROFILES:
        floor = statistics.median(r["paint"] for r in figures[(profile, "the floor")])
        print(f"web load, {profile}, the floor's first paint: {floor:.1f} ms (median of {runs})")
        for name in pages:
            if name == "the floor":
                continue
            goals = GOALS.get((profile, name))
            for index, what in enumerate(("first paint", "first click that converts")):
                value = statistics.median(r["paint" if index == 0 else "click"] for r in figures[(profile, name)])
                ratio = value / floor
                line = f"web load, {profile}, {name}, {what}: {value:.1f} ms, {ratio:.2f} x the floor's first paint"
                if goals is None:
                    print(line)
                    continue
                met = ratio <= goals[index]
                missed = missed or not met
                print(f"{line} (goal <= {goals[index]:.2f} x): {'MET' if met else 'MISSED'}")
    print(f"web load: {runs} rounds in each profile, {time.monotonic() - started:.0f} s")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
