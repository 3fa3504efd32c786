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

The server sends the text files and the module gzip-compressed, and
`Cache-Control: max-age=600` with every file, as common static hosts do.
Two profiles: the desktop (no throttling) and a phone (Chromium's processor
throttled 4 times, the network at 150 ms latency, 1.6 Mbit/s down and 750
kbit/s up, and a 360 x 780 screen at device scale 2, where the page and the
floor take the phone arrangement). Two phases in each profile:

 - the first visit: the floor and both forms loaded in turn, with the
   browser's cache and the service worker bypassed, and the page's storage
   emptied before each load;
 - the repeat visit, which is how a returning user loads the site every
   day: the site answered by its service worker from its cache, against
   the floor from the browser's HTTP cache, where its files are as fresh
   (the floor and the floor with the module from an origin of their own,
   which the site's worker does not answer); each visited once before the
   rounds.

The order of the pages turns every round; one round warms the browser up
and is not counted. Each figure is paired with the floor's first paint of
the same round, and its ratio's interval bootstrapped (bench/web/verdict.py):
MET, MISSED or UNDECIDED. A phase takes at least RUNS rounds, and more while
a verdict is UNDECIDED, for at most DMSCONV_WEB_LOAD_BOUND seconds (150 by
default). The bytes each first load transferred (on the wire, and decoded)
are printed beside the floor's.

Two more pages stand beside the floor, with no goal, each the floor with
one thing more that the design demands, done by the browser alone:

 - on the first visit, the floor asking the browser for the locale's
   decimal separator (Intl.NumberFormat, whose first use loads the
   browser's number data), in a task of its own from the head as the site's
   loader asks it: its first paint shows how much of the site's figures
   that alone costs;
 - in both phases, the floor fetching, compiling and instantiating the
   module (the site's preload, and WebAssembly.instantiateStreaming from
   the end of the body, with imports that do nothing): the later of its first
   paint and the module's instance is the soonest any page that converts
   with this module could take a click, to set beside the site's first
   click.

Pages named after RUNS (files in SITE_DIRECTORY) are measured beside the
others on the first visit, for trying a change side by side; they have no
goal.

Exits with 1 when a goal is MISSED or UNDECIDED, 2 when the load could not
be measured.

    load-bench.py SITE_DIRECTORY [RUNS [PAGE...]]"""

import base64
import gzip
import hashlib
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

import verdict

# (profile, phase, form): (first paint, first click that converts), each
# at most this many times the floor's first paint in the same phase.
PHASES = ("first visit", "repeat visit")
GOALS = {
    ("desktop", "first visit", "the site"): (1.02, 1.10),
    ("desktop", "first visit", "the single file"): (1.10, 1.15),
    ("phone", "first visit", "the site"): (1.05, 1.25),
    ("phone", "first visit", "the single file"): (1.15, 1.50),
    ("desktop", "repeat visit", "the site"): (1.05, 1.10),
    ("phone", "repeat visit", "the site"): (1.05, 1.10),
}
WHATS = ("first paint", "first click that converts")
FORMS = {"the site": "index.html", "the single file": "dmsconv.html"}
FLOOR = "floor.html"
FLOOR_LOCALE = "floor-locale.html"
LOCALE_NAME = "the floor with the locale's separator"
FLOOR_MODULE = "floor-module.html"
MODULE_NAME = "the floor with the module"
MODULE_PROBE = ("WebAssembly.instantiateStreaming(fetch('{url}'), {{dmsconv: {{field_read: () => 0, "
                "field_write: () => 1}}}}).then(() => {{ document.documentElement.dataset.ready = 'true'; }});")
# The floors with one thing more: (what is measured, as in ratio_pairs).
EXTRA_FLOORS = {LOCALE_NAME: "first paint", MODULE_NAME: "module ready"}
LOCALE_PROBE = ("setTimeout(() => new Intl.NumberFormat(navigator.languages, {numberingSystem: 'latn'})"
                ".formatToParts(0.5));")
# Each profile and phase takes rounds while a verdict is UNDECIDED, for at
# most this long (bench/web/verdict.py).
BOUND_SECONDS = int(os.environ.get("DMSCONV_WEB_LOAD_BOUND", "150"))
# What a popular static host sends with every file. The first visits bypass
# the browser's cache; the repeat visits find the floor's files there,
# fresh, as the site's are fresh in its worker's cache.
CACHE_CONTROL = "Cache-Control: max-age=600"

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
const ready = arguments[1];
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
  if (!convert) {
    done({paint: paint(), ready: Math.max(paint(), window.__readyAt || 0), bytes: bytes(), last: last()});
    return;
  }
  const boxes = {a: '23', b: '30', c: '15', d: '0', a2: '38', b2: '0', c2: '0', d2: '0'};
  for (const [id, text] of Object.entries(boxes)) document.getElementById(id).value = text;
  const start = performance.now();
  document.getElementById('Command1').click();
  const click = performance.now() - start;
  if (document.getElementById('e').value === '') { done(null); return; }
  done({paint: paint(), click: Math.max(paint(), window.__readyAt) + click, bytes: bytes(), last: last()});
};
const wait = () => (paint() !== undefined && (!(convert || ready) || window.__readyAt !== undefined)
                    && navigation().loadEventEnd > 0) ? finish() : setTimeout(wait, 5);
wait();
"""


def write_floor(root: str) -> None:
    """The floor: index.html without its script elements and the module's
    preload, nothing else changed; and the floors with one thing more."""
    with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
        page = f.read()
    scriptless, scripts = re.subn(r"<script\b[^>]*>.*?</script>\n?", "", page, flags=re.S)
    preload = r'<link rel="preload"[^>]*href="(dmsconv\.wasm[?"][^"]*)"[^>]*>\n?'
    module = re.search(preload, scriptless)
    floor, preloads = re.subn(preload, "", scriptless)
    if scripts == 0 or preloads != 1:
        raise RuntimeError(f"the floor: found {scripts} scripts and {preloads} preloads of the module in index.html")
    with open(os.path.join(root, FLOOR), "w", encoding="utf-8") as f:
        f.write(floor)
    # The same with the locale's question before the style sheet; and with
    # the module's preload where the site's page has it and the module
    # instantiated from the end of the body (a script there runs once the
    # style sheet has come, as page.js does); each allowed by its hash in the
    # page's policy.
    with open(os.path.join(root, FLOOR_LOCALE), "w", encoding="utf-8") as f:
        f.write(with_script(floor, LOCALE_PROBE, '<link rel="stylesheet"'))
    with open(os.path.join(root, FLOOR_MODULE), "w", encoding="utf-8") as f:
        f.write(with_script(scriptless, MODULE_PROBE.format(url=module.group(1)), "</body>"))


def with_script(page: str, script: str, marker: str) -> str:
    """`page` with `script` inline before `marker`."""
    digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode("ascii")
    out, policies = re.subn(r"script-src 'self'", f"script-src 'self' 'sha256-{digest}'", page)
    element = f"<script>{script}</script>\n"
    if policies != 1 or out.count(marker) != 1:
        raise RuntimeError(f"the floor: found {policies} policies and {out.count(marker)} of {marker!r}")
    return out.replace(marker, element + marker)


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
            self.send_header(*CACHE_CONTROL.split(": "))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            # A load cut short by the next one closes its connections
            # mid-answer: nothing to report.
            if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
                super().handle_error(request, client_address)

    return Server(("127.0.0.1", 0), Handler)


def apply_profile(driver, profile: dict) -> None:
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": profile["cpu"]})
    driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": profile["latency"],
        "downloadThroughput": profile["down"], "uploadThroughput": profile["up"]})
    if profile["screen"]:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", profile["screen"])
    else:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def ratio_pairs(pairs, what: str):
    """(the page's figure, the floor's first paint) for each round."""
    key = {"first paint": "paint", "module ready": "ready"}.get(what, "click")
    return [(page[key], floor["paint"]) for page, floor in pairs]


def kilobytes(sums) -> str:
    return f"{sums[0] / 1024:.1f} KB on the wire ({sums[1] / 1024:.1f} KB of bodies), {sums[2] / 1024:.1f} KB decoded"


def start_browser(work: str):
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
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(120)
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": READY_PROBE})
    return driver


def load(driver, url: str, convert: bool, settings: dict, first_visit: bool = False, ready: bool = False):
    """One load of `url`: its figures, or a line saying why there are none.
    A page that converts is clicked once ready; with `ready`, a page that
    does not is waited for until it marks itself ready. A first visit finds nothing the page kept on an earlier one (the
    separator it keeps in its storage)."""
    driver.get("about:blank")
    if first_visit:
        origin = "/".join(url.split("/")[:3])
        driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "local_storage"})
    driver.get(url)
    result = driver.execute_async_script(MEASURE, convert, ready)
    if result is None:
        return f"{url}: the click did not convert"
    # A throttled link cannot have delivered the bytes sooner than its throughput allows.
    if settings["down"] > 0 and result["last"] < 0.9 * 1000 * result["bytes"][0] / settings["down"]:
        return f"the network's emulation did not hold for {url}"
    return result


def main() -> int:
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    extra = {name: name for name in sys.argv[3:]}
    started = time.monotonic()
    # (profile, phase, page): [(figures, the floor's figures of the same round)]
    pairs = {}
    transferred = {}
    with tempfile.TemporaryDirectory() as work:
        root = os.path.join(work, "root")
        shutil.copytree(site, root)
        write_floor(root)
        # The floor's repeat visits come from an origin of their own, where
        # the site's service worker does not answer them.
        servers = [make_server(root), make_server(root)]
        for server in servers:
            threading.Thread(target=server.serve_forever, daemon=True).start()
        base, floor_base = (f"http://127.0.0.1:{server.server_port}/" for server in servers)
        print(f"web load: served from 127.0.0.1 with {CACHE_CONTROL}, text files and the module gzip-compressed "
              f"(Content-Encoding: gzip, level {GZIP_LEVEL}), the pictures as they are; at least {runs} rounds, "
              f"more while a verdict is UNDECIDED, for at most {BOUND_SECONDS} s a profile and phase")
        driver = None
        try:
            driver = start_browser(work)
            for profile, settings in PROFILES.items():
                for phase in PHASES:
                    cold = phase == "first visit"
                    pages = ({"the floor": FLOOR, LOCALE_NAME: FLOOR_LOCALE, MODULE_NAME: FLOOR_MODULE,
                              **FORMS, **extra} if cold
                             else {"the floor": FLOOR, MODULE_NAME: FLOOR_MODULE, "the site": "index.html"})
                    urls = {name: (base if cold or name not in ("the floor", MODULE_NAME) else floor_base) + page
                            for name, page in pages.items()}
                    apply_profile(driver, PROFILES["desktop"])
                    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": cold})
                    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": cold})
                    if not cold:
                        # The first visits: the site's worker installed and in
                        # control, the floor's files in the HTTP cache.
                        driver.get(urls["the site"])
                        driver.execute_async_script(
                            "navigator.serviceWorker.ready.then(() => arguments[0]());")
                        driver.get(urls["the floor"])
                        driver.get(urls[MODULE_NAME])
                    apply_profile(driver, settings)
                    phase_started = time.monotonic()
                    order = list(pages)
                    for name in pages:
                        if name != "the floor":
                            pairs[(profile, phase, name)] = []
                    run = 0
                    while True:
                        round_figures = {}
                        for name in order[run % len(order):] + order[:run % len(order)]:
                            result = load(driver, urls[name], name not in ("the floor", *EXTRA_FLOORS), settings, cold,
                                          name == MODULE_NAME)
                            if isinstance(result, str):
                                print(f"web load: {profile}, {phase}: {result}")
                                return 2
                            round_figures[name] = result
                            if cold:
                                transferred[(profile, name)] = result["bytes"]
                        if run > 0:  # the first round warms the browser up
                            for name in pages:
                                if name != "the floor":
                                    pairs[(profile, phase, name)].append((round_figures[name],
                                                                          round_figures["the floor"]))
                        run += 1
                        if run > runs and (time.monotonic() - phase_started > BOUND_SECONDS or all(
                                verdict.decided(ratio_pairs(pairs[(profile, phase, name)], what), goal)
                                for name in pages if (profile, phase, name) in GOALS
                                for what, goal in zip(WHATS, GOALS[(profile, phase, name)]))):
                            break
            apply_profile(driver, PROFILES["desktop"])
        except Exception as error:  # pylint: disable=broad-except
            print(f"web load: could not measure: {error}")
            return 2
        finally:
            if driver is not None:
                driver.quit()
            for server in servers:
                server.shutdown()

    # Each profile's bytes apart: they count what came by the load event,
    # and whether the pictures had come by then differs with the profile
    # (the site holds them back until it; on the phone's link the floor's
    # are sometimes asked for only after it).
    for profile in PROFILES:
        for name, page in {"the floor": FLOOR, **FORMS, **extra}.items():
            print(f"web load, bytes, {profile}, {name} ({page}): {kilobytes(transferred[(profile, name)])}")
    failed = False
    for profile in PROFILES:
        for phase in PHASES:
            names = [name for (p, f, name) in pairs if (p, f) == (profile, phase)]
            floor = statistics.median(f["paint"] for _, f in pairs[(profile, phase, names[0])])
            print(f"web load, {profile}, {phase}, the floor's first paint: {floor:.1f} ms "
                  f"(median of {len(pairs[(profile, phase, names[0])])})")
            for name in names:
                goals = GOALS.get((profile, phase, name))
                for index, what in enumerate((EXTRA_FLOORS[name],) if name in EXTRA_FLOORS else WHATS):
                    these = ratio_pairs(pairs[(profile, phase, name)], what)
                    value = statistics.median(p for p, _ in these)
                    line = f"web load, {profile}, {phase}, {name}, {what}: {value:.1f} ms"
                    if goals is None:
                        print(f"{line}, {verdict.ratio(these):.3f} x the floor's first paint")
                        continue
                    print(f"{line}; against the floor's first paint, {verdict.describe(these, goals[index])}")
                    failed = failed or verdict.verdict(these, goals[index]) != "MET"
    print(f"web load: {time.monotonic() - started:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
