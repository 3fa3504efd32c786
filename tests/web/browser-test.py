#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window in a web browser, in Debian's Chromium (headless), driven by
Debian's Selenium and chromedriver, under el-GR and under en-US: the clicks
and clears, the limits and pastes, the keypad's decimal key, Enter and Space,
the Tab cycle, every control's box at device scale 1 and 2 and at a phone's
width, axe-core, the colours in forced-colours mode, an injected handler failure, the single file from file://,
a reload with the server gone (service worker), and no request after load.

    browser-test.py --site BUILD_WEB --make-page MAKE_PAGE --npm-dir DIR --source SOURCE

The site is served by a server of the test's own on 127.0.0.1, which logs
every request. Exit status 77 (skipped) only where Chromium, chromedriver or
Selenium is missing."""

import argparse
import contextlib
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.keys import Keys
except ImportError:
    webdriver = None

# The Tab cycle of the window, from `a` round to `w`.
TAB_CYCLE = ["a", "b", "c", "d", "e", "Command1", "f", "Command2", "g", "h", "i", "j", "g2", "h2", "i2", "j2",
             "f2", "Command3", "Command4", "Command5", "a2", "b2", "c2", "d2", "Command6", "Command7", "Command8",
             "e2(0)", "Picture1", "Picture2", "e2(1)", "w"]

UPPER_INPUTS = ["a", "b", "c", "d", "a2", "b2", "c2", "d2"]
LOWER_OUTPUTS = ["g", "h", "i", "j", "g2", "h2", "i2", "j2"]
TEXT_BOXES = UPPER_INPUTS + ["e", "w", "f", "f2"] + LOWER_OUTPUTS + ["e2(0)", "e2(1)"]

# What each clear button empties; every other box keeps its text.
CLEARS = {
    "Command3": ["f"],
    "Command4": ["f2"],
    "Command5": ["f", "f2"] + LOWER_OUTPUTS,
    "Command6": UPPER_INPUTS + ["e", "w"],
    "Command7": ["a", "b", "c", "d"],
    "Command8": ["a2", "b2", "c2", "d2"],
}

# Colour contrasts that the design fixes and axe-core flags, each with its
# ratio: none so far.
ALLOWED_CONTRAST = {}

# Each language: the browser's language, its decimal separator, and the
# spoken name of `a` in it.
LANGUAGES = {
    "el-GR": (",", "γεωγραφικό μήκος, μοίρες"),
    "en-US": (".", "longitude, degrees"),
}


class Site:
    """The static site on 127.0.0.1, every request logged."""

    def __init__(self, root: str):
        self.requests = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=root, **kwargs)

            def log_message(self, *args):
                site.requests.append(self.path)

        Handler.extensions_map = dict(Handler.extensions_map, **{".wasm": "application/wasm",
                                                                 ".webmanifest": "application/manifest+json"})
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def browser(language: str, profile: str, size=(1024, 768)):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={profile}", f"--lang={language}", f"--window-size={size[0]},{size[1]}"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


class Page:
    def __init__(self, driver):
        self.d = driver

    def open(self, url: str):
        self.d.get(url)
        self.wait("document.documentElement.dataset.ready === 'true'")

    def wait(self, condition: str, seconds: float = 20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.d.execute_script(f"return Boolean({condition});"):
                return
            time.sleep(0.05)
        raise AssertionError(f"timed out waiting for {condition}")

    def js(self, script: str, *args):
        return self.d.execute_script(script, *args)

    def element(self, name: str):
        return self.d.find_element("id", name)

    def value(self, name: str) -> str:
        return self.js("return document.getElementById(arguments[0]).value;", name)

    def values(self, names):
        return [self.value(name) for name in names]

    def set_values(self, texts: dict):
        """Sets texts as a handler's writes do, without the rule for typing."""
        self.js("for (const [id, text] of Object.entries(arguments[0])) document.getElementById(id).value = text;",
                texts)

    def type(self, name: str, text: str):
        box = self.element(name)
        box.click()
        box.send_keys(text)

    def console(self):
        return [entry["message"] for entry in self.d.get_log("browser")]


def expect(actual, expected, what: str):
    if actual != expected:
        raise AssertionError(f"{what}: {actual!r}, expected {expected!r}")


# ---- the tests; each takes the page, open and ready, and the language's
# decimal separator


def test_conversions_and_clears(page: Page, sep: str):
    for name, text in zip(UPPER_INPUTS, ["23", "30", "15", f"0{sep}5", "38", "0", "0", "0"]):
        page.type(name, text)
    page.element("Command1").click()
    expect(page.values(["e", "w"]), [f"23{sep}5043055555556", "38"], "upper panel converted")
    page.set_values({"f": f"180{sep}2", "f2": ""})
    page.element("Command2").click()
    expect(page.values(["f", "f2"] + LOWER_OUTPUTS),
           [f"180{sep}2", "0", "180", "11", "59", f"0{sep}999999999959073", "0", "0", "0", "0"],
           "lower panel converted (an empty latitude counts as 0)")
    # A rejected input is emptied, and the earlier results stay.
    page.set_values({"f": "400", "f2": "361"})
    page.element("Command2").click()
    expect(page.values(["f", "f2", "g"]), ["", "", "180"], "rejected lower inputs")
    for button, emptied in CLEARS.items():
        page.set_values({name: "x" + name for name in TEXT_BOXES})
        page.element(button).click()
        expect(page.values(TEXT_BOXES), ["" if name in emptied else "x" + name for name in TEXT_BOXES],
               f"{button} empties its fields and no other")


def test_limits_and_paste(page: Page, sep: str):
    page.set_values({"a": "", "b": "", "d": "", "w": ""})
    page.type("a", "12345")
    expect(page.value("a"), "123", "typing stops at a's limit of 3")
    page.element("b").click()
    page.d.execute_cdp_cmd("Input.insertText", {"text": "1\U0001F6009"})
    expect(page.value("b"), "1\U0001F600", "the limit counts characters, not UTF-16 units")
    # An input method's text, which cannot be stopped while it is composed, is
    # cut to the limit when it is committed.
    page.set_values({"b": ""})
    page.element("b").click()
    page.d.execute_cdp_cmd("Input.imeSetComposition", {"text": "12345", "selectionStart": 5, "selectionEnd": 5})
    page.d.execute_cdp_cmd("Input.insertText", {"text": "12345"})
    expect(page.value("b"), "12", "an input method's text is cut to b's limit of 2")
    # A paste through the clipboard: only its first line goes in.
    page.d.execute_cdp_cmd("Browser.grantPermissions", {"origin": page.d.current_url.split("/index")[0],
                                                         "permissions": ["clipboardReadWrite",
                                                                         "clipboardSanitizedWrite"]})
    page.element("d").click()
    page.js("return navigator.clipboard.writeText(arguments[0]);", f"0{sep}25\n")
    page.element("d").send_keys(Keys.CONTROL, "v")
    expect(page.value("d"), f"0{sep}25", "a paste ending in a line break")
    page.js("return navigator.clipboard.writeText(arguments[0]);", "9" * 30 + "\r\nnext")
    page.element("w").click()
    page.element("w").send_keys(Keys.CONTROL, "v")
    expect(page.value("w"), "9" * 30, "w takes any length, still only the first line")
    page.set_values({"d": ""})
    page.element("d").click()
    page.element("d").send_keys(Keys.CONTROL, "v")
    expect(page.value("d"), "9" * 17, "a paste is cut to the room left")


def test_keypad_decimal(page: Page, sep: str):
    page.set_values({"d": ""})
    page.element("d").click()
    page.element("d").send_keys("0", Keys.DECIMAL, "5")
    expect(page.value("d"), f"0{sep}5", "the keypad's decimal key types the separator")


def test_enter_and_space(page: Page, sep: str):
    page.set_values(dict(zip(UPPER_INPUTS, ["1", "30", "0", "0", "2", "15", "0", "0"])))
    page.set_values({"e": "", "w": ""})
    page.js("document.getElementById('Command1').focus();")
    page.element("Command1").send_keys(Keys.ENTER)
    expect(page.values(["e", "w"]), [f"1{sep}5", f"2{sep}25"], "Enter on Command1")
    page.js("document.getElementById('Command6').focus();")
    page.element("Command6").send_keys(Keys.SPACE)
    expect(page.values(["a", "e", "w"]), ["", "", ""], "Space on Command6")


def test_tab_cycle(page: Page, sep: str):
    # As on any page, Tab from the last control leaves the page for the
    # browser's own controls (no keyboard trap); the next Tab comes back to a.
    page.js("document.getElementById('a').focus();")
    seen = []
    for _ in range(len(TAB_CYCLE) + 1):
        page.d.switch_to.active_element.send_keys(Keys.TAB)
        seen.append(page.js("return document.activeElement === document.body ? 'out' : document.activeElement.id;"))
    expect(seen, TAB_CYCLE[1:] + ["out", "a"], "Tab goes round the table's order")
    page.js("document.getElementById('w').focus();")
    seen = []
    for _ in range(len(TAB_CYCLE) - 1):
        page.d.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
        seen.append(page.js("return document.activeElement.id;"))
    expect(seen, TAB_CYCLE[-2::-1], "Shift+Tab goes back the same way")
    expect(page.js("return document.querySelectorAll('[tabindex]:not([tabindex=\"0\"])').length;"), 0,
           "no positive tabindex")


MEASURE = """
const form = document.getElementById('Form1').getBoundingClientRect();
const boxes = {};
for (const id of arguments[0]) {
  const r = document.getElementById(id).getBoundingClientRect();
  boxes[id] = [r.left - form.left, r.top - form.top, r.width, r.height];
}
return {form: [form.left, form.width, form.height], boxes,
        scrollWidth: document.documentElement.scrollWidth, viewport: window.innerWidth};
"""


def check_boxes(page: Page, table: dict, scale: float, what: str):
    names = list(table["controls"])
    measured = page.js(MEASURE, names)
    expect([round(measured["form"][1], 1), round(measured["form"][2], 1)],
           [round(table["client"][0] * scale, 1), round(table["client"][1] * scale, 1)], f"{what}: client area")
    wrong = []
    for name in names:
        want = [v * scale for v in table["controls"][name]]
        got = measured["boxes"][name]
        if any(abs(g - w) > 0.51 for g, w in zip(got, want)):
            wrong.append(f"{name} {[round(v, 2) for v in got]} != {[round(v, 2) for v in want]}")
    if wrong:
        raise AssertionError(f"{what}: boxes differ from the table:\n  " + "\n  ".join(wrong))
    return measured


def test_boxes(page: Page, sep: str, table: dict):
    cdp = page.d.execute_cdp_cmd
    for scale_factor in (1, 2):
        cdp("Emulation.setDeviceMetricsOverride", {"width": 1024, "height": 768, "deviceScaleFactor": scale_factor,
                                                  "mobile": False})
        check_boxes(page, table, 1.0, f"device scale {scale_factor}")
    # A phone 360 pixels wide: the whole window scaled to the width, nothing
    # to scroll sideways.
    cdp("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True})
    page.d.refresh()
    page.wait("document.documentElement.dataset.ready === 'true'")
    scale = 360 / table["client"][0]
    measured = check_boxes(page, table, scale, "360 px wide")
    expect(measured["viewport"], 360, "the page lays out at the phone's width")
    expect(measured["scrollWidth"] <= 360, True, "no horizontal scrolling at 360 px")
    cdp("Emulation.clearDeviceMetricsOverride", {})
    page.d.refresh()
    page.wait("document.documentElement.dataset.ready === 'true'")


def test_spoken_texts(page: Page, sep: str, name_of_a: str):
    expect(page.js("return document.getElementById('a').getAttribute('aria-label');"), name_of_a,
           "the name of a in the browser's language")
    expect(page.js("return document.documentElement.lang;"), "el", "the page's language")
    expect(page.js("return document.getElementById('a').getAttribute('inputmode');"), "decimal", "inputmode")


COLOURS = """
const out = {};
for (const element of document.querySelectorAll('#Form1 > .label, #Form1 > .box')) {
  const style = getComputedStyle(element);
  out[element.id] = [style.color, style.backgroundColor];
}
return out;
"""


def test_forced_colours(page: Page, sep: str):
    # Windows' high contrast: the labels and boxes keep the colours the design
    # fixes for them (their text is legible on those backgrounds only).
    designed = page.js(COLOURS)
    page.d.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "forced-colors", "value": "active"}]})
    try:
        expect(page.js("return matchMedia('(forced-colors: active)').matches;"), True, "forced colours emulated")
        expect(page.js(COLOURS), designed, "colours in forced-colours mode")
    finally:
        page.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


def test_axe(page: Page, sep: str, axe_path: str):
    with open(axe_path, encoding="utf-8") as f:
        page.js(f.read())
    result = page.d.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document).then((r) => done(r.violations.map((v) => ({id: v.id, nodes: v.nodes.map("
        "(n) => ({target: n.target.join(' '), summary: n.failureSummary}))}))), (e) => done(String(e)));")
    problems = []
    for violation in result:
        for node in violation["nodes"]:
            if violation["id"] == "color-contrast" and node["target"] in ALLOWED_CONTRAST:
                continue
            problems.append(f"{violation['id']} {node['target']}: {node['summary']}")
    if problems:
        raise AssertionError("axe-core:\n  " + "\n  ".join(problems))


def test_injected_failure(page: Page, sep: str):
    page.console()  # what came before
    # The text box h2 refuses writes: Command2_Click fails at its write.
    page.set_values({"f": f"45{sep}5", "f2": f"38{sep}25", "g": "", "h2": "earlier"})
    page.js("const box = document.getElementById('h2');"
            "Object.defineProperty(box, 'value', {configurable: true, get: () => 'earlier',"
            " set: () => { throw new Error('refused'); }});")
    page.element("Command2").click()
    lines = [line for line in page.console() if "dmsconv" in line]
    expect(len(lines), 1, f"one console line for the failure ({lines})")
    expect("Command2_Click failed: cannot write a text box" in lines[0], True, f"the line names it: {lines[0]}")
    expect(page.values(["g", "j", "g2"]), ["45", "0", "38"], "writes before the failure stay")
    page.js("delete document.getElementById('h2').value;")
    # The page goes on: a clear and a conversion work.
    page.element("Command5").click()
    expect(page.values(["f", "g", "g2"]), ["", "", ""], "a click after the failure")
    page.set_values({"f": "12", "f2": "1"})
    page.element("Command2").click()
    expect(page.values(["g", "h2"]), ["12", "0"], "a conversion after the failure")


def test_no_request_after_load(page: Page, site: Site, sep: str):
    page.wait("navigator.serviceWorker.controller !== null")
    # Loading ends once the service worker is in control and the requests
    # have stopped. The browser's own check of the worker for an update,
    # which it makes a moment after each load (the worker's script, fetched
    # past every cache), is no request of the page's.
    before = -1
    while before != len(site.requests):
        before = len(site.requests)
        time.sleep(1)
    entries = page.js("return performance.getEntriesByType('resource').length;")
    test_conversions_and_clears(page, sep)
    page.element("Command6").click()
    expect([path for path in site.requests[before:] if path != "/sw.js"], [], "requests after load")
    expect(page.js("return performance.getEntriesByType('resource').length;"), entries,
           "resources fetched after load")


def test_offline_reload(page: Page, site: Site, sep: str):
    page.wait("navigator.serviceWorker.controller !== null")
    site.stop()
    page.d.refresh()
    page.wait("document.documentElement.dataset.ready === 'true'")
    page.set_values({"f": f"0{sep}5", "f2": "1"})
    page.element("Command2").click()
    expect(page.values(["g", "h"]), ["0", "30"], "converted offline")


def test_single_file(page: Page, sep: str, path: str):
    page.console()
    page.open("file://" + path)
    test_conversions_and_clears(page, sep)
    errors = [line for line in page.console() if "Content Security Policy" in line or "Refused" in line]
    expect(errors, [], "policy violations in the single file")


def install_axe(npm_dir: str, source: str) -> str:
    """axe-core at the version of the lock file, in npm_dir."""
    os.makedirs(npm_dir, exist_ok=True)
    wanted = os.path.join(source, "tests", "web", "package-lock.json")
    have = os.path.join(npm_dir, "package-lock.json")
    axe = os.path.join(npm_dir, "node_modules", "axe-core", "axe.min.js")
    with open(wanted, "rb") as f:
        lock = f.read()
    if not os.path.exists(axe) or not os.path.exists(have) or open(have, "rb").read() != lock:
        for name in ("package.json", "package-lock.json"):
            shutil.copyfile(os.path.join(source, "tests", "web", name), os.path.join(npm_dir, name))
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--ignore-scripts"], cwd=npm_dir, check=True,
                       stdout=subprocess.DEVNULL)
    return axe


def main() -> int:
    parser = argparse.ArgumentParser()
    for option in ("--site", "--make-page", "--npm-dir", "--source"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    missing = [path for path in (CHROMIUM, CHROMEDRIVER) if not os.path.exists(path)]
    if webdriver is None or missing:
        print(f"web.browser: skipped: {' '.join(missing) or 'python3-selenium'} not installed "
              "(tools/debian-packages-web.txt)")
        return 77
    table = json.loads(subprocess.run([args.make_page, "--boxes"], check=True, capture_output=True,
                                      text=True).stdout)
    axe = install_axe(args.npm_dir, args.source)
    single = os.path.abspath(os.path.join(args.site, "dmsconv.html"))

    failures = 0
    started = time.monotonic()
    for language, (sep, name_of_a) in LANGUAGES.items():
        tests = [
            ("spoken texts", lambda p, s: test_spoken_texts(p, s, name_of_a)),
            ("conversions and clears", test_conversions_and_clears),
            ("limits and paste", test_limits_and_paste),
            ("keypad decimal key", test_keypad_decimal),
            ("Enter and Space", test_enter_and_space),
            ("Tab cycle", test_tab_cycle),
            ("boxes against the table", lambda p, s: test_boxes(p, s, table)),
            ("axe-core", lambda p, s: test_axe(p, s, axe)),
            ("forced colours", test_forced_colours),
            ("injected handler failure", test_injected_failure),
            ("no request after load", None),
            ("reload offline", None),
            ("single file from file://", lambda p, s: test_single_file(p, s, single)),
        ]
        with tempfile.TemporaryDirectory() as profile:
            site = Site(args.site)
            driver = browser(language, profile)
            page = Page(driver)
            try:
                page.open(site.url + "index.html")
                expect(page.js("return document.activeElement.id;"), "a", "the focus at the start")
                for name, body in tests:
                    t0 = time.monotonic()
                    try:
                        if name == "no request after load":
                            test_no_request_after_load(page, site, sep)
                        elif name == "reload offline":
                            test_offline_reload(page, site, sep)
                        else:
                            body(page, sep)
                        print(f"ok   {language} {name} ({time.monotonic() - t0:.1f} s)")
                    except Exception:
                        failures += 1
                        print(f"FAIL {language} {name}\n{traceback.format_exc()}")
            finally:
                with contextlib.suppress(Exception):
                    driver.quit()
                with contextlib.suppress(Exception):
                    site.stop()
    print(f"web.browser: {failures} failed, {time.monotonic() - started:.0f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
