# SPDX-License-Identifier: GPL-3.0-or-later
"""The three browser engines the page is tested in, behind one Page, so that
tests/web/browser-test.py states each check once for all of them:

 - chromium: Debian's Chromium, headless, through Selenium and chromedriver,
   with the DevTools protocol for what WebDriver cannot do (an input
   method's text, device metrics, forced colours, installability);
 - firefox: Debian's Firefox ESR, headless, over WebDriver BiDi
   (tests/web/firefox_bidi.py);
 - webkit: WebKitGTK's MiniBrowser through WebKitWebDriver and Selenium, on
   a private Xvfb display (tests/web/webkit_driver.py).

What an engine cannot do raises Skip with the reason, and the test that
needed it is reported as skipped, never as passed.

The test's own server (Site) serves the built site on 127.0.0.1 and logs
every request. It also serves the same page under /variant/...: with a
script of the test's own run before the page's, which gives the browser
another language list, or takes WebAssembly away, as a browser set up so
would."""

import argparse
import base64
import contextlib
import hashlib
import http.server
import json
import os
import shutil
import tempfile
import threading
import time
import traceback
import urllib.parse

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.keys import Keys
except ImportError:
    webdriver = None
    Keys = None

ENGINES = ("chromium", "firefox", "webkit")
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"


class Skip(Exception):
    """A check this engine cannot make, with the reason."""


def expect(actual, expected, what: str):
    if actual != expected:
        raise AssertionError(f"{what}: {actual!r}, expected {expected!r}")


class Tally:
    """Runs checks one by one, each reported in one line (ok with its time,
    skip with the reason, FAIL with the traceback), and counts them."""

    def __init__(self):
        self.failures = self.skips = 0
        self.started = time.monotonic()

    def run(self, label: str, body, recover):
        """body(); after a failure, recover() readies the page for the next."""
        started = time.monotonic()
        try:
            body()
            print(f"ok   {label} ({time.monotonic() - started:.1f} s)")
        except Skip as reason:
            self.skips += 1
            print(f"skip {label}: {reason}")
        except Exception:
            self.failures += 1
            print(f"FAIL {label}\n{traceback.format_exc()}")
            recover()

    def in_session(self, engine: str, language: str, root: str, label: str, body, phone: bool = False):
        """body(page, site): the site in `root` served, and its page open in
        `engine` under `language` (with a fresh profile); a failure of the
        session itself counted and reported under `label`."""
        with tempfile.TemporaryDirectory() as profile:
            site = Site(root)
            page = None
            try:
                page = start(engine, language, profile, phone)
                page.open(site.url + "index.html")
                body(page, site)
            except Exception:
                self.failures += 1
                print(f"FAIL {label}: the session\n{traceback.format_exc()}")
            finally:
                if page is not None:
                    page.quit()
                site.stop()

    def summary(self, test_name: str) -> int:
        """The closing line; the exit status."""
        print(f"{test_name}: {self.failures} failed, {self.skips} skipped, "
              f"{time.monotonic() - self.started:.0f} s")
        return 1 if self.failures else 0


# ---- the server

# What the test's script does before the page's own scripts run.
VARIANT_SCRIPTS = {
    "languages": ("(function (list) {\n"
                  "  const frozen = Object.freeze(list.slice());\n"
                  "  Object.defineProperty(Navigator.prototype, 'languages', {configurable: true, get: () => frozen});\n"
                  "  Object.defineProperty(Navigator.prototype, 'language', {configurable: true,"
                  " get: () => frozen[0]});\n"
                  "})(%s);\n"),
    "no-webassembly": "delete globalThis.WebAssembly;\n",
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

            def do_GET(self):
                parts = urllib.parse.urlsplit(self.path)
                if parts.path.startswith("/variant/"):
                    # /variant/KEY/FILE: the site's FILE, the page with the
                    # setup script before its own; no service worker.
                    _, _, key, name = parts.path.split("/", 3)
                    if name in ("", "index.html", "dmsconv.html"):
                        # The setup inline, first in the head, and allowed
                        # by its hash in the page's own policy (the single
                        # file's allows no script by its address).
                        with open(os.path.join(root, name or "index.html"), encoding="utf-8") as f:
                            page = f.read()
                        setup = site.setup_script(key)
                        digest = base64.b64encode(hashlib.sha256(setup.encode("utf-8")).digest()).decode()
                        page = page.replace("script-src ", f"script-src 'sha256-{digest}' ", 1)
                        return self.send_text(page.replace("<script>", f"<script>{setup}</script>\n<script>", 1),
                                              "text/html")
                    if name == "sw.js":
                        return self.send_error(404)
                    self.path = "/" + name
                return super().do_GET()

            def send_text(self, text: str, mime: str):
                body = text.encode("utf-8")
                self.send_response(200)
                self.send_header("Content-Type", mime + "; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

        Handler.extensions_map = dict(Handler.extensions_map, **{".wasm": "application/wasm",
                                                                 ".webmanifest": "application/manifest+json"})
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.stopped = False

    @staticmethod
    def setup_script(key: str) -> str:
        kind, _, value = key.partition("=")
        if kind == "languages":
            return VARIANT_SCRIPTS["languages"] % json.dumps(json.loads(urllib.parse.unquote(value)))
        return VARIANT_SCRIPTS[kind]

    def variant_url(self, languages=None, no_webassembly=False, page="index.html") -> str:
        if no_webassembly:
            key = "no-webassembly"
        else:
            key = "languages=" + urllib.parse.quote(json.dumps(languages), safe="")
        return f"{self.url}variant/{key}/{page}"

    def stop(self):
        if not self.stopped:
            self.stopped = True
            self.server.shutdown()
            self.server.server_close()


# ---- the page, in any engine


class Page:
    """The page in one engine: `d` is its Selenium-like driver."""

    engine = ""
    # Whether Tab from the last control goes on to the browser's own
    # controls, and from them back to the page.
    tab_returns_from_chrome = True
    chrome_focus_note = tab_note = ""
    device_scales = (1, 2)
    device_scale_note = ""

    def __init__(self, driver):
        self.d = driver

    def open(self, url: str, ready: bool = True):
        self.d.get(url)
        self.loaded()
        if ready:
            self.wait("document.documentElement.dataset.ready === 'true'")

    def loaded(self):
        """After each load: what the engine needs in the new document."""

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

    def console(self) -> list:
        """The console's lines since the last call."""
        return [entry["message"] for entry in self.d.get_log("browser")]

    def recover(self, url: str):
        """After a failed check: the page afresh, for the next one."""
        with contextlib.suppress(Exception):
            self.reset_viewport()
            self.open(url)

    # What not every engine can do.

    def insert_text(self, text: str):
        """Text into the focused box as the engine inserts a keyboard's."""
        self.d.switch_to.active_element.send_keys(text)

    def commit_composition(self, text: str):
        raise Skip("no input method can be driven")

    def paste(self, name: str, text: str):
        """`text` on the clipboard, then Ctrl+V into box `name`."""
        raise Skip("no clipboard to write")

    def set_viewport(self, width: int, height: int, device_scale: int = 1):
        raise NotImplementedError

    def reset_viewport(self):
        self.set_viewport(1024, 768, 1)

    def forced_colours(self):
        raise Skip("forced colours cannot be emulated")

    def installability_errors(self):
        raise Skip("no installability report")

    def require_service_worker(self):
        pass

    @contextlib.contextmanager
    def under_c_locale(self):
        """A second browser started under the C locale, as `d`."""
        raise Skip("the engine reports a language tag under the C locale (en-US)")
        yield

    def quit(self):
        with contextlib.suppress(Exception):
            self.d.quit()


class ChromiumPage(Page):
    engine = "chromium"

    def __init__(self, language: str, profile: str):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         f"--user-data-dir={profile}", f"--lang={language}", "--window-size=1024,768"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        super().__init__(webdriver.Chrome(service=Service(CHROMEDRIVER), options=options))
        self.cdp = self.d.execute_cdp_cmd

    def insert_text(self, text: str):
        # WebDriver types no character outside the Basic Multilingual Plane
        # in Chromium; the protocol's insertion is the keyboard's own path.
        if any(0xD800 <= ord(ch) <= 0xDFFF for ch in text):
            raise Skip("the DevTools protocol carries no lone surrogate")
        self.cdp("Input.insertText", {"text": text})

    def commit_composition(self, text: str):
        self.cdp("Input.imeSetComposition", {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.cdp("Input.insertText", {"text": text})

    def paste(self, name: str, text: str):
        origin = urllib.parse.urlsplit(self.d.current_url)
        self.cdp("Browser.grantPermissions", {"origin": f"{origin.scheme}://{origin.netloc}",
                                              "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        box = self.element(name)
        box.click()
        self.js("return navigator.clipboard.writeText(arguments[0]);", text)
        box.send_keys(Keys.CONTROL, "v")

    def set_viewport(self, width: int, height: int, device_scale: int = 1):
        self.cdp("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                        "deviceScaleFactor": device_scale,
                                                        "mobile": width < 696})
        # A phone's viewport is laid out afresh at load, as on a phone.
        self.d.refresh()
        self.loaded()
        self.wait("document.documentElement.dataset.ready === 'true'")

    def reset_viewport(self):
        self.cdp("Emulation.clearDeviceMetricsOverride", {})
        self.d.refresh()
        self.wait("document.documentElement.dataset.ready === 'true'")

    @contextlib.contextmanager
    def forced_colours(self):
        self.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "forced-colors", "value": "active"}]})
        try:
            yield
        finally:
            self.cdp("Emulation.setEmulatedMedia", {"features": []})

    def installability_errors(self):
        return self.cdp("Page.getInstallabilityErrors", {}).get("installabilityErrors", [])


class FirefoxPage(Page):
    engine = "firefox"

    def __init__(self, language: str, profile: str, phone: bool = False):
        from firefox_bidi import FirefoxDriver
        self.language = language
        self.profile = profile
        # A phone's scrollbars lie over the page and take none of its width.
        prefs = {"ui.useOverlayScrollbars": 1} if phone else None
        super().__init__(FirefoxDriver(language, profile, size=(1024, 768), prefs=prefs))

    def insert_text(self, text: str):
        # Each key action is one character; a half of one is its own.
        self.d.send_keys_to_active(text)

    def paste(self, name: str, text: str):
        box = self.element(name)
        box.click()
        self.js("return navigator.clipboard.writeText(arguments[0]);", text)
        box.send_keys(Keys.CONTROL, "v")

    def set_viewport(self, width: int, height: int, device_scale: int = 1):
        self.d.set_viewport(width, height, device_scale)

    @contextlib.contextmanager
    def forced_colours(self):
        # Firefox takes forced colours from a preference read at its start
        # (the colours of the document are the system's, always): a second
        # browser shows the same page so, for the time of the check.
        from firefox_bidi import FirefoxDriver
        url = self.d.current_url
        profile = os.path.join(self.profile, "forced-colours")
        forced = FirefoxDriver(self.language, profile, size=(1024, 768),
                               prefs={"browser.display.document_color_use": 2})
        normal, self.d = self.d, forced
        try:
            self.open(url)
            yield
        finally:
            self.d = normal
            forced.quit()
            shutil.rmtree(profile, ignore_errors=True)


class WebKitPage(Page):
    engine = "webkit"
    tab_returns_from_chrome = False
    chrome_focus_note = "MiniBrowser's own address bar may keep the focus when the page opens"
    tab_note = "MiniBrowser keeps Tab inside its web view, which goes round to the page's first control"
    device_scales = (1,)
    device_scale_note = "WebKitGTK takes its scale for the whole browser at start (GDK_SCALE)"

    def __init__(self, language: str, profile: str):
        from webkit_driver import WebKitSession
        self.session = WebKitSession(language, size=(1024, 768))
        super().__init__(self.session.driver)

    def loaded(self):
        self.session.capture_console()

    def console(self) -> list:
        return self.session.console()

    def insert_text(self, text: str):
        # An element's send_keys splits a character outside the BMP into two
        # keys that type nothing; WebDriver's actions carry it whole.
        if any(0xD800 <= ord(ch) <= 0xDFFF for ch in text):
            raise Skip("WebKitWebDriver's actions carry no lone surrogate")
        self.session.type_text(text)

    def paste(self, name: str, text: str):
        # A script may write the clipboard only in a real click's handler.
        self.session.set_clipboard(text)
        box = self.element(name)
        box.click()
        box.send_keys(Keys.CONTROL, "v")

    def set_viewport(self, width: int, height: int, device_scale: int = 1):
        inner = self.session.set_viewport(width, height)
        expect(inner[0], width, "the window's viewport width")

    def require_service_worker(self):
        if not self.js("return 'serviceWorker' in navigator;"):
            raise Skip("MiniBrowser offers no service worker")

    @contextlib.contextmanager
    def under_c_locale(self):
        # WebKitGTK takes its languages from the C library's locale, and
        # under C.UTF-8 reports "C", which Intl rejects.
        from webkit_driver import WebKitSession
        session = WebKitSession("en-US", size=(1024, 768),
                                env={"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": ""})
        normal, self.d = self.d, session.driver
        try:
            yield
        finally:
            self.d = normal
            session.quit()

    def quit(self):
        self.session.quit()


def missing(engine: str):
    """Why `engine` cannot run here, or None."""
    if webdriver is None:
        return "python3-selenium not installed (tools/debian-packages-web.txt)"
    if engine == "chromium":
        absent = [path for path in (CHROMIUM, CHROMEDRIVER) if not os.path.exists(path)]
        return f"{' '.join(absent)} not installed (tools/debian-packages-web.txt)" if absent else None
    if engine == "firefox":
        if not os.path.exists(FIREFOX):
            return f"{FIREFOX} not installed (tools/debian-packages-web.txt)"
        try:
            import websocket  # noqa: F401
        except ImportError:
            return "python3-websocket not installed (tools/debian-packages-web.txt)"
        return None
    from webkit_driver import available
    return available()


def command_line(kind: str, options):
    """The arguments of the test web.KIND.ENGINE: --engine and `options`,
    all required. None, after one line saying why, where the engine cannot
    run here (the test then exits with 77, skipped)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True, choices=ENGINES)
    for option in options:
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    reason = missing(args.engine)
    if reason:
        print(f"web.{kind}.{args.engine}: skipped: {reason}")
        return None
    return args


def start(engine: str, language: str, profile: str, phone: bool = False) -> Page:
    """The page in `engine`; `phone`: with a phone's overlay scrollbars where
    the engine has them only when asked (Firefox; Chromium's mobile
    emulation brings its own)."""
    if phone and engine == "firefox":
        return FirefoxPage(language, profile, phone=True)
    return {"chromium": ChromiumPage, "firefox": FirefoxPage, "webkit": WebKitPage}[engine](language, profile)
