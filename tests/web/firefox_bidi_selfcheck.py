#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The smoke test of tests/web/firefox_bidi.py: Firefox ESR driven over
WebDriver BiDi against a small page served by `python3 -m http.server` on
127.0.0.1. Scripts and values both ways, trusted clicks and keys (Greek, an
emoji, Tab, Shift+Tab, Enter, the keypad's decimal key, Ctrl+V), the
language, the viewport, the console, a preference, a crash and the quit.

    python3 tests/web/firefox_bidi_selfcheck.py

Exit status 77 (skipped) where firefox-esr or python3-websocket is missing."""

import os
import sys

if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
    try:
        import websocket  # noqa: F401
    except ImportError:  # another Python than Debian's (pyenv): run under Debian's, which has the package
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)

import contextlib
import signal
import socket
import subprocess
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    import firefox_bidi as fb
except ImportError as error:
    print(f"firefox_bidi self-check: skipped: {error}")
    sys.exit(77)

try:
    from selenium.webdriver.common.keys import Keys
except ImportError:  # the WebDriver key codepoints that Selenium's Keys names
    class Keys:
        NULL = "\ue000"
        TAB = "\ue004"
        ENTER = "\ue007"
        SHIFT = "\ue008"
        CONTROL = "\ue009"
        SPACE = "\ue00d"
        DECIMAL = "\ue028"

PAGE = """<!DOCTYPE html>
<html lang="el"><head><meta charset="utf-8"><title>firefox_bidi</title></head>
<body>
<input id="t" autocomplete="off"> <input id="u" autocomplete="off"> <input id="v" autocomplete="off">
<button id="b" type="button">B</button>
<div style="height: 3000px"></div>
<button id="far" type="button">far below</button>
<script>
window.events = [];
for (const type of ['click', 'keydown', 'focusin']) {
  document.addEventListener(type, (e) => {
    events.push({type: e.type, id: e.target.id || e.target.localName, trusted: e.isTrusted,
                 key: e.key || null, code: e.code || null, x: e.clientX ?? null, y: e.clientY ?? null});
  }, true);
}
document.documentElement.dataset.ready = 'true';
</script>
</body></html>
"""

results = []


def check(what: str, actual, expected):
    ok = actual == expected
    results.append(ok)
    print(f"{'ok  ' if ok else 'FAIL'} {what}" + ("" if ok else f": {actual!r}, expected {expected!r}"))
    return ok


def events(driver, type_=None):
    got = driver.execute_script("const e = window.events; window.events = []; return e;")
    return [e for e in got if type_ is None or e["type"] == type_]


def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def http_server(root: str):
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port)], cwd=root,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 10
        while True:
            with contextlib.suppress(OSError), socket.create_connection(("127.0.0.1", port), 0.5):
                break
            if time.monotonic() > deadline or server.poll() is not None:
                raise RuntimeError("python3 -m http.server did not start")
            time.sleep(0.05)
        yield f"http://127.0.0.1:{port}/"
    finally:
        server.terminate()
        server.wait(5)


def firefox_pids(profile: str):
    out = subprocess.run(["pgrep", "-f", profile], capture_output=True, text=True).stdout.split()
    return [pid for pid in out if int(pid) != os.getpid()]


def run_checks(driver, url: str):
    driver.get(url)
    check("current_url after get", driver.current_url, url)
    check("page ready", driver.execute_script("return document.documentElement.dataset.ready;"), "true")

    # ---- values both ways
    greek, emoji = "Γεωγραφικό μήκος", "\U0001F600"
    check("string round trip (Greek, emoji)", driver.execute_script("return arguments[0];", greek + emoji),
          greek + emoji)
    check("an emoji is two UTF-16 units in the page", driver.execute_script("return arguments[0].length;", emoji), 2)
    check("strings made in the page", driver.execute_script("return 'Ωμέγα ' + String.fromCodePoint(0x1F600);"),
          "Ωμέγα " + emoji)
    check("numbers", driver.execute_script("return [1, -2, 0.5, 1e21, 2 ** 53, arguments[0] * 2];", 1.25),
          [1, -2, 0.5, 1e21, 2 ** 53, 2.5])
    special = driver.execute_script("return [NaN, -0, Infinity, -Infinity];")
    check("special numbers", [str(v) for v in special], ["nan", "-0.0", "inf", "-inf"])
    check("special numbers as arguments",
          driver.execute_script("return arguments[0].map((x) => Object.is(x, -0) ? '-0' : String(x));",
                                [float("nan"), -0.0, float("inf")]), ["NaN", "-0", "Infinity"])
    check("lists, dicts, None, booleans",
          driver.execute_script("return {list: arguments[0], dict: arguments[1], none: arguments[2], t: true,"
                                " u: undefined, nested: {a: [1, {b: [null, 'β']}]}};",
                                [1, "two", [3]], {"κλειδί": "τιμή", "n": 1}, None),
          {"list": [1, "two", [3]], "dict": {"κλειδί": "τιμή", "n": 1}, "none": None, "t": True, "u": None,
           "nested": {"a": [1, {"b": [None, "β"]}]}})
    check("no return is None", driver.execute_script("1 + 1;"), None)
    check("a returned promise is awaited",
          driver.execute_script("return new Promise((r) => setTimeout(() => r('later'), 50));"), "later")
    try:
        driver.execute_script("throw new TypeError('ουπς ' + arguments[0]);", "boom")
        check("an exception raises", "no exception", "JavascriptException")
    except fb.JavascriptException as error:
        check("an exception raises, with the JS message", "TypeError: ουπς boom" in str(error), True)
    box = driver.find_element("id", "t")
    check("an element comes back as an element", isinstance(box, fb.Element), True)
    check("an element goes in as an argument", driver.execute_script("return arguments[0].id;", box), "t")
    check("an element returned is the same element", driver.execute_script("return document.getElementById('t');"),
          box)
    check("elements in a list", [e.get_attribute("id") for e in driver.find_elements("css selector", "input")],
          ["t", "u", "v"])
    try:
        driver.find_element("id", "nowhere")
        check("a missing element raises", "no exception", "NoSuchElementException")
    except fb.NoSuchElementException:
        check("a missing element raises", True, True)

    # ---- asynchronous scripts
    check("execute_async_script",
          driver.execute_async_script("const done = arguments[arguments.length - 1];"
                                      "setTimeout(() => done({sum: arguments[0] + arguments[1]}), 100);", 2, 3),
          {"sum": 5})
    driver.script_timeout, t0 = 1, time.monotonic()
    try:
        driver.execute_async_script("/* never calls back */")
        check("execute_async_script without a callback times out", "no exception", "TimeoutException")
    except fb.TimeoutException:
        check("execute_async_script without a callback: TimeoutException after script_timeout",
              round(time.monotonic() - t0), 1)
    driver.script_timeout = 30
    try:
        driver.execute_async_script("throw new Error('async boom');")
        check("execute_async_script throws", "no exception", "JavascriptException")
    except fb.JavascriptException as error:
        check("execute_async_script throws", "async boom" in str(error), True)

    # ---- a real click
    events(driver)
    driver.find_element("id", "b").click()
    clicks = events(driver, "click")
    check("click: one click event on the button", [(e["id"], e["trusted"]) for e in clicks], [("b", True)])
    driver.find_element("id", "far").click()
    clicks = events(driver, "click")
    check("click: a button below the fold is scrolled to and clicked", [(e["id"], e["trusted"]) for e in clicks],
          [("far", True)])
    check("click: the page scrolled", driver.execute_script("return scrollY > 1000;"), True)
    driver.execute_script("scrollTo(0, 0);")

    # ---- keys
    box = driver.find_element("id", "t")
    box.click()
    box.send_keys("12,5")
    check("send_keys '12,5'", box.get_attribute("value"), "12,5")
    check("the keys were trusted", all(e["trusted"] for e in events(driver, "keydown")), True)
    box.send_keys(" αβγ Ωμέγα ", emoji)
    check("send_keys Greek and an emoji (appended)", box.get_attribute("value"), "12,5 αβγ Ωμέγα " + emoji)
    check("active element", driver.switch_to.active_element, box)
    other = driver.find_element("id", "u")
    other.send_keys("ok")
    check("send_keys focuses an element without the focus",
          [driver.execute_script("return document.activeElement.id;"), other.get_attribute("value")], ["u", "ok"])
    driver.execute_script("document.getElementById('t').focus();")
    events(driver)
    driver.switch_to.active_element.send_keys(Keys.TAB)
    check("Tab moves the focus on", driver.execute_script("return document.activeElement.id;"), "u")
    driver.switch_to.active_element.send_keys(Keys.TAB)
    check("Tab again", driver.execute_script("return document.activeElement.id;"), "v")
    driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
    check("Shift+Tab moves the focus back", driver.execute_script("return document.activeElement.id;"), "u")
    driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
    check("Shift+Tab again", driver.execute_script("return document.activeElement.id;"), "t")
    keys = [(e["key"], e["code"]) for e in events(driver, "keydown")]
    check("Tab and Shift+Tab as keydown events",
          keys, [("Tab", "Tab"), ("Tab", "Tab"), ("Shift", "ShiftLeft"), ("Tab", "Tab"), ("Shift", "ShiftLeft"),
                 ("Tab", "Tab")])
    # The shift is released after each call: a letter then is lower case.
    box.send_keys(Keys.SHIFT, "a", Keys.NULL, "a")
    check("Shift stays down until Keys.NULL, then is released", box.get_attribute("value")[-2:], "Aa")
    driver.execute_script("document.getElementById('b').focus();")
    events(driver)
    driver.switch_to.active_element.send_keys(Keys.ENTER)
    got = events(driver)
    check("Enter on a button: keydown Enter and a trusted click",
          [(e["type"], e["key"] if e["type"] == "keydown" else e["trusted"]) for e in got],
          [("keydown", "Enter"), ("click", True)])
    driver.switch_to.active_element.send_keys(Keys.SPACE)
    check("Space on a button clicks it", [e["type"] for e in events(driver)], ["keydown", "click"])
    decimal = driver.find_element("id", "v")
    decimal.send_keys("0", Keys.DECIMAL, "5")
    got = [e for e in events(driver, "keydown") if e["code"] == "NumpadDecimal"]
    check("Keys.DECIMAL: keydown with code NumpadDecimal, key '.'", [(e["code"], e["key"]) for e in got],
          [("NumpadDecimal", ".")])
    check("Keys.DECIMAL types '.' in a plain text box", decimal.get_attribute("value"), "0.5")
    # Ctrl+V pastes what navigator.clipboard.writeText wrote.
    paste = "Καλημέρα 3,14 " + emoji
    driver.execute_script("return navigator.clipboard.writeText(arguments[0]);", paste)
    check("navigator.clipboard.readText", driver.execute_script("return navigator.clipboard.readText();"), paste)
    target = driver.find_element("id", "u")
    driver.execute_script("arguments[0].value = '';", target)
    target.click()
    target.send_keys(Keys.CONTROL, "v")
    check("Ctrl+V pastes the clipboard", target.get_attribute("value"), paste)

    # ---- the console
    driver.get_log("browser")
    driver.execute_script("console.error('dmsconv: ' + arguments[0]); console.log('plain');", "κάτι failed")
    driver.execute_script("setTimeout(() => { throw new Error('uncaught later'); }, 0);")
    time.sleep(0.2)
    log = driver.get_log("browser")
    check("console.error in get_log", [e["level"] for e in log if e["message"] == "dmsconv: κάτι failed"],
          ["SEVERE"])
    check("console.log in get_log", [e["level"] for e in log if e["message"] == "plain"], ["INFO"])
    check("an uncaught error in get_log", any("uncaught later" in e["message"] and e["level"] == "SEVERE"
                                              for e in log), True)
    check("get_log clears", driver.get_log("browser"), [])
    # A policy violation: Firefox words it "Content-Security-Policy: ...",
    # not as Chromium's "Refused to ... Content Security Policy".
    driver.execute_script("const m = document.createElement('meta'); m.httpEquiv = 'Content-Security-Policy';"
                          "m.content = \"script-src 'none'\"; document.head.append(m);"
                          "const s = document.createElement('script'); s.textContent = 'window.ran = 1;';"
                          "document.body.append(s);")
    check("a policy violation in get_log", [e["message"].split(":")[0] for e in driver.get_log("browser")],
          ["Content-Security-Policy"])

    # ---- the viewport
    check("viewport at start", driver.execute_script("return [innerWidth, innerHeight, devicePixelRatio];"),
          [1024, 768, 1])
    driver.set_viewport(360, 740, 3)
    check("set_viewport(360, 740, 3)", driver.execute_script("return [innerWidth, innerHeight, devicePixelRatio];"),
          [360, 740, 3])
    driver.refresh()
    check("refresh keeps the viewport",
          driver.execute_script("return [innerWidth, devicePixelRatio, document.documentElement.dataset.ready];"),
          [360, 3, "true"])
    driver.set_viewport(1024, 768, 1)
    check("viewport back", driver.execute_script("return [innerWidth, devicePixelRatio];"), [1024, 1])
    driver.set_viewport(1600, 1200)
    check("a viewport larger than the headless window (1366x768)",
          driver.execute_script("return [innerWidth, innerHeight];"), [1600, 1200])
    driver.set_viewport(1024, 768)


def language_checks(driver, language: str, sep: str):
    check(f"{language}: navigator.languages", driver.execute_script("return navigator.languages;"), [language])
    check(f"{language}: decimal of Intl.NumberFormat(navigator.languages)",
          driver.execute_script("return new Intl.NumberFormat(navigator.languages).formatToParts(0.5)"
                                ".find((p) => p.type === 'decimal').value;"), sep)
    check(f"{language}: the default locale of Intl, and toLocaleString",
          driver.execute_script("return [Intl.NumberFormat().resolvedOptions().locale, (0.5).toLocaleString()];"),
          [language, f"0{sep}5"])


def main() -> int:
    if not os.path.exists(fb.FIREFOX):
        print(f"firefox_bidi self-check: skipped: {fb.FIREFOX} not installed (apt-get install firefox-esr)")
        return 77
    version = subprocess.run([fb.FIREFOX, "--version"], capture_output=True, text=True).stdout.strip()
    print(f"     {version}")
    with tempfile.TemporaryDirectory(prefix="firefox-bidi-") as tmp:
        site = os.path.join(tmp, "site")
        os.makedirs(site)
        with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
            f.write(PAGE)
        with http_server(site) as base:
            url = base + "index.html"
            for language, sep in (("el-GR", ","), ("en-US", ".")):
                profile = os.path.join(tmp, "profile-" + language)
                t0 = time.monotonic()
                driver = fb.FirefoxDriver(language, profile)
                print(f"     {language}: started in {time.monotonic() - t0:.1f} s")
                try:
                    driver.get(url)
                    language_checks(driver, language, sep)
                    if language == "el-GR":
                        run_checks(driver, url)
                except Exception:
                    results.append(False)
                    print(f"FAIL {language}\n{traceback.format_exc()}")
                finally:
                    t1 = time.monotonic()
                    driver.quit()
                    driver.quit()  # a second quit does nothing
                    print(f"     {language}: quit in {time.monotonic() - t1:.1f} s,"
                          f" start + quit {time.monotonic() - t0:.1f} s")
                check(f"{language}: no firefox process left", firefox_pids(profile), [])

            # What a start and a quit take, on their own.
            times = []
            for run in range(3):
                profile = os.path.join(tmp, f"profile-time-{run}")
                t0 = time.monotonic()
                fb.FirefoxDriver("en-US", profile).quit()
                times.append(time.monotonic() - t0)
            print(f"     start + quit: {', '.join(f'{t:.1f}' for t in times)} s")

            # A preference turns WebAssembly off.
            for wasm in (True, False):
                profile = os.path.join(tmp, f"profile-wasm-{wasm}")
                with fb.FirefoxDriver("en-US", profile, prefs={"javascript.options.wasm": wasm}) as driver:
                    driver.get(url)
                    check(f"javascript.options.wasm={str(wasm).lower()}: typeof WebAssembly",
                          driver.execute_script("return typeof WebAssembly;"), "object" if wasm else "undefined")
                check("no firefox process left", firefox_pids(profile), [])

            # Firefox dies under the driver: the next call raises at once.
            profile = os.path.join(tmp, "profile-crash")
            driver = fb.FirefoxDriver("en-US", profile)
            try:
                driver.get(url)
                os.killpg(driver.process.pid, signal.SIGKILL)
                t0 = time.monotonic()
                try:
                    driver.execute_script("return 1;")
                    check("a call after Firefox died raises", "no exception", "BrowserGoneException")
                except fb.WebDriverException as error:
                    took = time.monotonic() - t0
                    check("a call after Firefox died raises BrowserGoneException",
                          type(error).__name__, "BrowserGoneException")
                    check(f"... quickly ({took:.2f} s)", took < 2, True)
            finally:
                t0 = time.monotonic()
                driver.quit()
                check("quit after a crash returns at once", time.monotonic() - t0 < 5, True)
            check("no firefox process left after the crash", firefox_pids(profile), [])

            # A failed start leaves nothing behind and says why.
            profile = os.path.join(tmp, "profile-fail")
            try:
                fb.FirefoxDriver("en-US", profile, binary="/bin/false", start_timeout=10)
                check("a failed start raises", "no exception", "BrowserGoneException")
            except fb.WebDriverException as error:
                check("a failed start raises BrowserGoneException", type(error).__name__, "BrowserGoneException")
            check("no process left after a failed start", firefox_pids(profile), [])

    passed, failed = results.count(True), results.count(False)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
