# SPDX-License-Identifier: GPL-3.0-or-later
"""A small synchronous driver for Debian's Firefox ESR over WebDriver BiDi,
which Firefox speaks itself (no geckodriver), through Debian's websocket-client
(python3-websocket). It offers the subset of Selenium's WebDriver that the
browser tests use, so that their code stays the same for either engine:

    driver = FirefoxDriver("el-GR", profile_dir)
    driver.get(url)
    driver.execute_script("return arguments[0] + 1;", 1)
    driver.execute_async_script("arguments[arguments.length - 1](42);")
    box = driver.find_element("id", "a")
    box.click()                         # a trusted pointer click
    box.send_keys(Keys.CONTROL, "v")    # Selenium's Keys: WebDriver key codepoints
    driver.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
    driver.get_log("browser")           # [{"level": "SEVERE", "message": ...}, ...]
    driver.set_viewport(360, 740, 3)
    driver.quit()

Firefox runs headless in a process group of its own, with its stderr in
PROFILE_DIR/firefox-stderr.log; quit(), a failed start or the end of the
interpreter kills the whole group, and Linux kills Firefox when the Python
process dies (PR_SET_PDEATHSIG, for a driver made in the main thread).
Every wait has a timeout; once Firefox or its socket is gone, every call
raises at once."""

import contextlib
import json
import math
import os
import re
import signal
import socket
import struct
import subprocess
import threading
import time
import unicodedata
import weakref

try:
    import websocket  # Debian's python3-websocket (websocket-client)
except ImportError as error:  # pragma: no cover - told plainly
    raise ImportError("firefox_bidi needs websocket-client: apt-get install python3-websocket "
                      "(and run under Debian's /usr/bin/python3)") from error

FIREFOX = "/usr/bin/firefox-esr"

__all__ = ["FirefoxDriver", "Element", "WebDriverException", "JavascriptException", "TimeoutException",
           "NoSuchElementException", "StaleElementReferenceException", "BrowserGoneException", "FIREFOX",
           "BASE_PREFS", "key_actions"]


# ---- errors, named as Selenium's


class WebDriverException(Exception):
    """A command failed; `error` is the BiDi error code where there is one."""

    def __init__(self, message: str, error: str = "", stacktrace: str = ""):
        super().__init__(message)
        self.msg = message
        self.error = error
        self.stacktrace = stacktrace


class JavascriptException(WebDriverException):
    """The script threw; the message is the JavaScript one ("Error: boom")."""


class TimeoutException(WebDriverException):
    pass


class NoSuchElementException(WebDriverException):
    pass


class StaleElementReferenceException(WebDriverException):
    """The element is gone from the page (BiDi's "no such node")."""


class BrowserGoneException(WebDriverException):
    """Firefox exited or its socket closed."""


# ---- preferences

# What stops first-run pages, updates, telemetry and background network, and
# what makes the page testable. The remote agent adds its own recommended
# preferences on top (remote.prefs.recommended).
BASE_PREFS = {
    # first run and start page
    "browser.shell.checkDefaultBrowser": False,
    "browser.shell.skipDefaultBrowserCheck": True,
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "about:blank",
    "startup.homepage_welcome_url.additional": "",
    "startup.homepage_override_url": "",
    "browser.aboutwelcome.enabled": False,
    "trailhead.firstrun.didSeeAboutWelcome": True,
    "browser.newtabpage.enabled": False,
    "browser.newtab.preload": False,
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.newtabpage.activity-stream.feeds.section.topstories": False,
    "browser.newtabpage.activity-stream.feeds.snippets": False,
    "browser.newtabpage.activity-stream.feeds.topsites": False,
    "browser.newtabpage.activity-stream.telemetry": False,
    "browser.newtabpage.activity-stream.feeds.telemetry": False,
    "browser.tabs.warnOnClose": False,
    "browser.warnOnQuit": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.sessionstore.max_resumed_crashes": -1,
    "toolkit.startup.max_resumed_crashes": -1,
    "browser.uitour.enabled": False,
    "browser.discovery.enabled": False,
    "browser.messaging-system.whatsNewPanel.enabled": False,
    "extensions.pocket.enabled": False,
    "identity.fxaccounts.enabled": False,
    "signon.rememberSignons": False,
    "dom.disable_open_during_load": False,
    "dom.max_script_run_time": 0,
    "dom.max_chrome_script_run_time": 0,
    "dom.ipc.reportProcessHangs": False,
    "hangmonitor.timeout": 0,
    # updates
    "app.update.auto": False,
    "app.update.enabled": False,
    "app.update.checkInstallTime": False,
    "app.update.disabledForTesting": True,
    "app.update.service.enabled": False,
    "app.update.staging.enabled": False,
    "extensions.update.enabled": False,
    "extensions.update.autoUpdateDefault": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.blocklist.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "extensions.systemAddon.update.url": "",
    "browser.search.update": False,
    "media.gmp-manager.url": "",
    "media.gmp-manager.updateEnabled": False,
    "media.gmp-gmpopenh264.enabled": False,
    "media.gmp-widevinecdm.enabled": False,
    # telemetry and studies
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.dataSubmissionPolicyBypassNotification": True,
    "datareporting.healthreport.uploadEnabled": False,
    "datareporting.usage.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "",
    "toolkit.telemetry.shutdownPingSender.enabled": False,
    "toolkit.telemetry.firstShutdownPing.enabled": False,
    "toolkit.telemetry.newProfilePing.enabled": False,
    "toolkit.telemetry.updatePing.enabled": False,
    "toolkit.telemetry.bhrPing.enabled": False,
    "toolkit.crashreporter.enabled": False,
    "browser.crashReports.unsubmittedCheck.enabled": False,
    "browser.ping-centre.telemetry": False,
    "app.normandy.enabled": False,
    "app.normandy.api_url": "",
    "app.shield.optoutstudies.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "nimbus.rollouts.enabled": False,
    "browser.tabs.crashReporting.sendReport": False,
    # background network
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "services.sync.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.passwords.enabled": False,
    "browser.safebrowsing.provider.google.updateURL": "",
    "browser.safebrowsing.provider.google4.updateURL": "",
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "privacy.trackingprotection.enabled": False,
    "privacy.trackingprotection.pbmode.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "captivedetect.canonicalURL": "",
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.predictor.enabled": False,
    "network.http.speculative-parallel-limit": 0,
    "network.trr.mode": 5,
    "browser.region.network.url": "",
    "browser.region.update.enabled": False,
    "browser.search.geoip.url": "",
    "geo.provider.network.url": "",
    "geo.provider.use_geoclue": False,
    "browser.topsites.contile.enabled": False,
    "browser.urlbar.suggest.quicksuggest.sponsored": False,
    "browser.urlbar.suggest.quicksuggest.nonsponsored": False,
    "browser.urlbar.quicksuggest.enabled": False,
    "browser.contentblocking.report.lockwise.enabled": False,
    "browser.vpn_promo.enabled": False,
    "browser.backup.enabled": False,
    "browser.backup.scheduled.enabled": False,
    "extensions.abuseReport.enabled": False,
    "security.OCSP.enabled": 0,
    "security.remote_settings.crlite_filters.enabled": False,
    "security.remote_settings.intermediates.enabled": False,
    "dom.push.connection.enabled": False,
    "dom.push.serverURL": "",
    # testing
    "dom.events.testing.asyncClipboard": True,  # navigator.clipboard without a prompt
    "focusmanager.testmode": True,  # focus events as in a focused window
}


def _pref_line(name: str, value) -> str:
    if not isinstance(value, (bool, int, str)):
        raise TypeError(f"preference {name}: {value!r} is not a bool, an int or a string")
    return f"user_pref({json.dumps(name)}, {json.dumps(value)});\n"


def write_user_js(profile_dir: str, prefs: dict) -> str:
    """Writes prefs (None values left out) to PROFILE_DIR/user.js; returns its path."""
    path = os.path.join(profile_dir, "user.js")
    with open(path, "w", encoding="utf-8") as f:
        f.write("// Written by tests/web/firefox_bidi.py\n")
        for name, value in prefs.items():
            if value is not None:
                f.write(_pref_line(name, value))
    return path


# ---- keys

NULL_KEY = "\ue000"
# Selenium's Keys: SHIFT, CONTROL, ALT, META and their right-hand twins.
MODIFIER_KEYS = frozenset("\ue008\ue009\ue00a\ue03d\ue050\ue051\ue052\ue053")


def _is_webdriver_key(value: str) -> bool:
    return 0xE000 <= ord(value[0]) <= 0xF8FF


def _key_values(text: str):
    """Splits text into what each key action types: a code point, with the
    marks, joiners, variation selectors, skin tones and tags that belong to it
    (a simple grapheme cluster), and regional indicators in pairs (a flag).
    The WebDriver keys (U+E000...) stand alone."""
    values = []
    for ch in text:
        cp = ord(ch)
        if values and not _is_webdriver_key(values[-1]) and not _is_webdriver_key(ch):
            last = values[-1]
            joins = (unicodedata.category(ch) in ("Mn", "Me", "Mc") or ch == "\u200d"
                     or 0xFE00 <= cp <= 0xFE0F or 0x1F3FB <= cp <= 0x1F3FF or 0xE0020 <= cp <= 0xE007F
                     or last[-1] == "\u200d")
            flag = 0x1F1E6 <= cp <= 0x1F1FF and len(last) == 1 and 0x1F1E6 <= ord(last) <= 0x1F1FF
            if joins or flag:
                values[-1] = last + ch
                continue
        values.append(ch)
    return values


def key_actions(*keys) -> list:
    """Selenium's send_keys as BiDi key actions: each character down and up; a
    modifier pressed stays down until pressed again, Keys.NULL or the end."""
    text = "".join(str(key) for key in keys)
    actions, down = [], []
    for value in _key_values(text):
        if value == NULL_KEY:
            actions += [{"type": "keyUp", "value": key} for key in reversed(down)]
            down = []
        elif value in MODIFIER_KEYS:
            if value in down:
                down.remove(value)
                actions.append({"type": "keyUp", "value": value})
            else:
                down.append(value)
                actions.append({"type": "keyDown", "value": value})
        else:
            actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
    actions += [{"type": "keyUp", "value": key} for key in reversed(down)]
    return actions


# ---- the connection


class _Connection:
    """One WebSocket to Firefox's BiDi server: a reader thread files the
    replies by id and hands the events to on_event."""

    def __init__(self, url: str, timeout: float, on_event, alive):
        self.url = url
        self.on_event = on_event
        self.alive = alive
        self.ws = websocket.create_connection(url, timeout=timeout, suppress_origin=True,
                                              enable_multithread=True)
        # Reads block (the reader thread waits for whatever comes); a send
        # that Firefox does not take in `timeout` fails (SO_SNDTIMEO).
        self.ws.settimeout(None)
        with contextlib.suppress(OSError, AttributeError):
            self.ws.sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDTIMEO,
                                    struct.pack("ll", int(timeout), int(timeout % 1 * 1e6)))
        self.cond = threading.Condition()
        self.replies = {}
        self.pending = set()  # the ids still awaited: a late answer to a timed-out command is dropped
        self.next_id = 0
        self.closed = None  # why, once closed
        self.thread = threading.Thread(target=self._read, name="firefox-bidi-reader", daemon=True)
        self.thread.start()

    def _read(self):
        why = "the connection closed"
        try:
            while True:
                text = self.ws.recv()
                if not text:
                    break
                message = json.loads(text)
                if message.get("type") == "event":
                    try:
                        self.on_event(message.get("method"), message.get("params", {}))
                    except Exception:  # an event handler's slip is no reason to stop reading
                        pass
                    continue
                with self.cond:
                    if message.get("id") in self.pending:
                        self.replies[message["id"]] = message
                        self.cond.notify_all()
        except Exception as error:
            why = f"the connection closed ({type(error).__name__}: {error})"
        finally:
            with self.cond:
                self.closed = self.closed or why
                self.cond.notify_all()

    def command(self, method: str, params: dict, timeout: float) -> dict:
        with self.cond:
            if self.closed:
                raise BrowserGoneException(f"{method}: Firefox is gone: {self.closed}")
            self.next_id += 1
            ident = self.next_id
            self.pending.add(ident)
        try:
            try:
                self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
            except Exception as error:
                raise BrowserGoneException(f"{method}: cannot send to Firefox: {error}") from error
            deadline = time.monotonic() + timeout
            with self.cond:
                while ident not in self.replies:
                    if self.closed:
                        raise BrowserGoneException(f"{method}: Firefox is gone: {self.closed}")
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise TimeoutException(f"{method}: no answer from Firefox in {timeout:g} s")
                    if not self.alive():
                        raise BrowserGoneException(f"{method}: Firefox exited")
                    self.cond.wait(min(left, 0.25))
                reply = self.replies.pop(ident)
        finally:
            with self.cond:
                self.pending.discard(ident)
                self.replies.pop(ident, None)
        if reply.get("type") == "error":
            error = reply.get("error", "unknown error")
            message = f"{method}: {error}: {reply.get('message', '')}"
            if error == "no such element":
                raise NoSuchElementException(message, error, reply.get("stacktrace", ""))
            if error == "no such node":
                raise StaleElementReferenceException(message, error, reply.get("stacktrace", ""))
            if error == "timeout":
                raise TimeoutException(message, error, reply.get("stacktrace", ""))
            raise WebDriverException(message, error, reply.get("stacktrace", ""))
        return reply.get("result", {})

    def close(self):
        with self.cond:
            self.closed = self.closed or "closed by quit()"
            self.cond.notify_all()
        for step in (self.ws.abort, self.ws.shutdown):
            try:
                step()
            except Exception:
                pass
        self.thread.join(2)


# ---- the process


try:  # resolved here, not in the forked child
    import ctypes
    _prctl = ctypes.CDLL(None, use_errno=True).prctl
except (ImportError, OSError, AttributeError):
    _prctl = None


def _die_with_parent():
    """In the child before exec: SIGKILL when the parent thread dies, even by
    SIGKILL (Linux's PR_SET_PDEATHSIG). Set only for a driver made in the main
    thread, since the signal comes when the thread that forked ends."""
    _prctl(1, signal.SIGKILL, 0, 0, 0)


def _kill_group(process: subprocess.Popen, grace: float = 5.0):
    """Ends Firefox and everything it started: SIGTERM to its process group,
    then SIGKILL; never waits longer than grace + a few seconds."""
    pgid = process.pid
    if process.poll() is None:
        try:
            os.killpg(pgid, signal.SIGTERM)
        except (ProcessLookupError, PermissionError):
            pass
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            pass
    try:
        os.killpg(pgid, signal.SIGKILL)  # stragglers too: content processes, crash helpers
    except (ProcessLookupError, PermissionError):
        pass
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        pass


_LISTENING = re.compile(rb"WebDriver BiDi listening on (ws://[^\s]+)")

_LEVELS = {"error": "SEVERE", "warn": "WARNING", "warning": "WARNING", "info": "INFO", "log": "INFO",
           "debug": "DEBUG", "trace": "DEBUG"}


class _SwitchTo:
    def __init__(self, driver):
        self._driver = driver

    @property
    def active_element(self):
        return self._driver.execute_script("return document.activeElement;")


class Element:
    """A DOM element of the page, by its BiDi shared id."""

    def __init__(self, driver, shared_id: str, node: dict | None = None):
        self._driver = driver
        self.id = shared_id
        self._node = node or {}

    def __repr__(self):
        name = self._node.get("localName", "?")
        ident = (self._node.get("attributes") or {}).get("id")
        return f"<Element {name}{'#' + ident if ident else ''} {self.id}>"

    def __eq__(self, other):
        return isinstance(other, Element) and other.id == self.id

    def __hash__(self):
        return hash(self.id)

    def _js(self, body: str, *args):
        return self._driver.execute_script(body, self, *args)

    def click(self):
        """A real, trusted mouse click at the element's centre, scrolled into
        view first where that centre is outside the viewport."""
        self._js("const e = arguments[0], r = e.getBoundingClientRect();"
                 "const x = r.left + r.width / 2, y = r.top + r.height / 2;"
                 "if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight)"
                 "  e.scrollIntoView({block: 'center', inline: 'center', behavior: 'instant'});")
        origin = {"type": "element", "element": {"sharedId": self.id}}
        self._driver.perform_actions([{
            "type": "pointer", "id": "firefox-bidi-mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": 0, "y": 0, "origin": origin},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}])

    def send_keys(self, *keys):
        """Focuses the element unless it has the focus already (the caret at the
        end of its text, as Selenium puts it), then types keys as real keys."""
        self._js("const e = arguments[0];"
                 "if (e.getRootNode().activeElement !== e) {"
                 "  e.focus();"
                 "  if (typeof e.setSelectionRange === 'function' && typeof e.value === 'string') {"
                 "    try { e.setSelectionRange(e.value.length, e.value.length); } catch (_) {}"
                 "  }"
                 "}")
        self._driver.send_keys_to_active(*keys)


class FirefoxDriver:
    """Firefox ESR, headless, over WebDriver BiDi: a Selenium-like subset.

    language: a BCP 47 tag ("el-GR"): navigator.languages == [language]
        (intl.accept_languages), and, with regional_locale, the default locale
        of Intl and toLocaleString too (LC_ALL=el_GR.UTF-8 for Firefox with
        intl.regional_prefs.use_os_locales; Debian's Firefox has only the
        en-US interface, so intl.locale.requested alone leaves Intl at en-US).
    profile_dir: a directory of the caller's (a temporary one), where user.js
        goes with BASE_PREFS, the language's and `prefs` (these win; a None
        value drops one of BASE_PREFS); Firefox's stderr goes to
        firefox-stderr.log there.
    size: the viewport in CSS pixels (browsingContext.setViewport).
    timeout: for each command; script_timeout for scripts (as Selenium's, the
        async callback's limit too); page_load_timeout for get() and refresh().
    args: more arguments for firefox-esr."""

    def __init__(self, language: str, profile_dir: str, size=(1024, 768), prefs: dict | None = None,
                 binary: str = FIREFOX, timeout: float = 30.0, start_timeout: float = 60.0,
                 script_timeout: float = 30.0, page_load_timeout: float = 60.0, args=None,
                 regional_locale: bool = True):
        self.language = language
        self.profile_dir = os.path.abspath(profile_dir)
        self.timeout = timeout
        self.script_timeout = script_timeout
        self.page_load_timeout = page_load_timeout
        self.switch_to = _SwitchTo(self)
        self._log = []
        self._log_lock = threading.Lock()
        self._quit = False
        self._conn = None
        self._context = None
        self.process = None
        self.bidi_url = None
        self.capabilities = {}

        os.makedirs(self.profile_dir, exist_ok=True)
        all_prefs = dict(BASE_PREFS)
        all_prefs.update({"intl.accept_languages": language, "intl.locale.requested": language,
                          "intl.regional_prefs.use_os_locales": bool(regional_locale)})
        all_prefs.update(prefs or {})
        write_user_js(self.profile_dir, all_prefs)

        self.log_path = os.path.join(self.profile_dir, "firefox-stderr.log")
        self._stderr_log = open(self.log_path, "ab")
        env = dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1", MOZ_CRASHREPORTER_SHUTDOWN="1",
                   MOZ_DISABLE_AUTO_SAFE_MODE="1", MOZ_HEADLESS="1")
        if regional_locale:
            # Firefox reads the tag from the variable; no generated glibc locale is needed.
            env["LC_ALL"] = language.replace("-", "_") + ".UTF-8"
        # The headless window stays 1366x768 whatever --window-size says; the
        # viewport, set below, may be larger.
        command = [binary, "--headless", "--no-remote", "--profile", self.profile_dir,
                   "--remote-debugging-port=0"] + list(args or [])
        started = time.monotonic()
        try:
            in_main_thread = threading.current_thread() is threading.main_thread()
            self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self._stderr_log,
                                            stderr=subprocess.PIPE, env=env, start_new_session=True,
                                            preexec_fn=_die_with_parent if _prctl and in_main_thread else None,
                                            close_fds=True)
        except OSError as error:
            self._stderr_log.close()
            raise WebDriverException(f"cannot start {binary}: {error}") from error
        # The group goes down with this object, or at the interpreter's exit, at the latest.
        self._finalizer = weakref.finalize(self, _kill_group, self.process, 0.5)
        listening = threading.Event()
        self._stderr_thread = threading.Thread(target=self._read_stderr, args=(listening,),
                                               name="firefox-stderr", daemon=True)
        self._stderr_thread.start()
        try:
            while not listening.wait(0.1):
                if self.process.poll() is not None:
                    raise BrowserGoneException(f"Firefox exited ({self.process.returncode}) before its BiDi "
                                               f"server listened:\n{self._log_tail()}")
                if time.monotonic() - started > start_timeout:
                    raise TimeoutException(f"Firefox did not say 'WebDriver BiDi listening' in {start_timeout:g} s:"
                                           f"\n{self._log_tail()}")
            self._conn = _Connection(self.bidi_url + "/session", timeout, self._on_event, self._alive)
            self.capabilities = self.command("session.new", {"capabilities": {}})["capabilities"]
            tree = self.command("browsingContext.getTree", {"maxDepth": 0})
            # The tab that Firefox opens at its start never gets the focus in
            # headless mode (document.hasFocus() false), and so no keyboard
            # activation of buttons and checkboxes (Enter, Space): a tab
            # opened over BiDi has it; the first one goes.
            self._context = self.command("browsingContext.create", {"type": "tab"})["context"]
            for context in tree.get("contexts", []):
                self.command("browsingContext.close", {"context": context["context"]})
            self.command("session.subscribe", {"events": ["log.entryAdded"]})
            self.set_viewport(*size)
        except BaseException:
            self.quit()
            raise
        self.start_seconds = time.monotonic() - started

    # ---- plumbing

    def _read_stderr(self, listening: threading.Event):
        try:
            for line in iter(self.process.stderr.readline, b""):
                if not listening.is_set():
                    found = _LISTENING.search(line)
                    if found:
                        self.bidi_url = found.group(1).decode().rstrip("/")
                        listening.set()
                try:
                    self._stderr_log.write(line)
                    self._stderr_log.flush()
                except ValueError:  # closed by quit()
                    pass
        except Exception:
            pass

    def _log_tail(self, lines: int = 30) -> str:
        try:
            with open(self.log_path, "rb") as f:
                return b"".join(f.readlines()[-lines:]).decode("utf-8", "replace")
        except OSError:
            return ""

    def _alive(self) -> bool:
        return self.process is not None and self.process.poll() is None

    def _on_event(self, method: str, params: dict):
        if method == "log.entryAdded":
            text = params.get("text")
            if text is None:
                text = " ".join(str(self._from_remote(arg, {})) for arg in params.get("args", []))
            frames = (params.get("stackTrace") or {}).get("callFrames") or []
            entry = {"level": _LEVELS.get(params.get("level"), str(params.get("level")).upper()),
                     "message": text,
                     "source": "console-api" if params.get("type") == "console" else params.get("type"),
                     "timestamp": params.get("timestamp"),
                     "url": frames[0].get("url") if frames else None,
                     "line": frames[0].get("lineNumber") if frames else None}
            with self._log_lock:
                self._log.append(entry)

    def command(self, method: str, params: dict | None = None, timeout: float | None = None) -> dict:
        """Any BiDi command; returns its result, raises WebDriverException."""
        if self._conn is None:
            raise BrowserGoneException(f"{method}: no connection to Firefox")
        return self._conn.command(method, params or {}, self.timeout if timeout is None else timeout)

    # ---- values, both ways

    def _to_local(self, value):
        if value is None:
            return {"type": "null"}
        if isinstance(value, Element):
            return {"sharedId": value.id}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, int):
            if abs(value) > 2 ** 53:
                return {"type": "bigint", "value": str(value)}
            return {"type": "number", "value": value}
        if isinstance(value, float):
            if math.isnan(value):
                return {"type": "number", "value": "NaN"}
            if math.isinf(value):
                return {"type": "number", "value": "Infinity" if value > 0 else "-Infinity"}
            if value == 0 and math.copysign(1, value) < 0:
                return {"type": "number", "value": "-0"}
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self._to_local(item) for item in value]}
        if isinstance(value, dict):
            return {"type": "object", "value": [[str(k), self._to_local(v)] for k, v in value.items()]}
        if isinstance(value, (set, frozenset)):
            return {"type": "set", "value": [self._to_local(item) for item in value]}
        raise TypeError(f"cannot pass {type(value).__name__} to a script: {value!r}")

    def _from_remote(self, remote: dict, seen: dict):
        kind = remote.get("type")
        if "value" not in remote and remote.get("internalId") in seen:
            return seen[remote["internalId"]]  # a second reference to one object
        value = remote.get("value")
        if kind in ("undefined", "null"):
            return None
        if kind in ("string", "boolean"):
            return value
        if kind == "number":
            return {"NaN": math.nan, "-0": -0.0, "Infinity": math.inf, "-Infinity": -math.inf}.get(value, value) \
                if isinstance(value, str) else value
        if kind == "bigint":
            return int(value)
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            out = []
            if "internalId" in remote:
                seen[remote["internalId"]] = out
            out.extend(self._from_remote(item, seen) for item in value or [])
            return out
        if kind in ("object", "map"):
            out = {}
            if "internalId" in remote:
                seen[remote["internalId"]] = out
            for key, item in value or []:
                if isinstance(key, dict):
                    key = self._from_remote(key, seen)
                    key = key if isinstance(key, (str, int, float, bool, type(None))) else str(key)
                out[key] = self._from_remote(item, seen)
            return out
        if kind == "node":
            if remote.get("sharedId"):
                return Element(self, remote["sharedId"], value)
            return None
        if kind == "window":
            return {"context": (value or {}).get("context")}
        if kind == "date":
            return value
        if kind == "regexp":
            return f"/{value.get('pattern', '')}/{value.get('flags', '')}" if isinstance(value, dict) else value
        if kind in ("function", "symbol"):
            return None  # as JSON.stringify leaves them
        return {}  # error, promise, typed arrays, weak collections, proxies, generators: no own value

    def _call(self, declaration: str, args, timeout: float, user_activation: bool = True):
        result = self.command("script.callFunction", {
            "functionDeclaration": declaration,
            "arguments": [self._to_local(arg) for arg in args],
            "target": {"context": self._context},
            "awaitPromise": True,
            "userActivation": user_activation,
            "serializationOptions": {"maxDomDepth": 0},
        }, timeout)
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            text = details.get("text") or "script error"
            frames = (details.get("stackTrace") or {}).get("callFrames") or []
            where = "".join(f"\n  at {f.get('functionName') or '<anonymous>'} ({f.get('url')}:"
                            f"{f.get('lineNumber')}:{f.get('columnNumber')})" for f in frames)
            if text.startswith("ScriptTimeout: "):
                raise TimeoutException(text[len("ScriptTimeout: "):], "script timeout", where)
            raise JavascriptException(f"JavaScript: {text}", "javascript error", where)
        return self._from_remote(result.get("result", {"type": "undefined"}), {})

    # ---- Selenium's subset

    def execute_script(self, body: str, *args):
        """Runs body as a function's body with `arguments`, in the page; awaits
        a promise it returns; gives back the value as Python."""
        return self._call("function () {\n" + body + "\n}", args, self.script_timeout + 5)

    def execute_async_script(self, body: str, *args):
        """As Selenium's: the last of `arguments` is the callback that ends the
        script with its value; a throw, or no call in script_timeout, raises."""
        ms = int(self.script_timeout * 1000)
        declaration = (
            "function () {\n"
            "  const args = Array.prototype.slice.call(arguments);\n"
            "  return new Promise((resolve, reject) => {\n"
            "    const timer = setTimeout(() => reject(Object.assign(\n"
            f"      new Error('script timeout: no callback in {ms} ms'), {{name: 'ScriptTimeout'}})), {ms});\n"
            "    args.push((value) => { clearTimeout(timer); resolve(value); });\n"
            "    (function () {\n" + body + "\n    }).apply(this, args);\n"
            "  });\n"
            "}")
        return self._call(declaration, args, self.script_timeout + 5)

    def get(self, url: str):
        self.command("browsingContext.navigate", {"context": self._context, "url": url, "wait": "complete"},
                     self.page_load_timeout)

    def refresh(self):
        self.command("browsingContext.reload", {"context": self._context, "wait": "complete"},
                     self.page_load_timeout)

    @property
    def current_url(self) -> str:
        tree = self.command("browsingContext.getTree", {"root": self._context, "maxDepth": 0})
        return tree["contexts"][0]["url"]

    def find_element(self, by: str, value: str) -> Element:
        if by != "id":
            raise ValueError(f"find_element: only by id, not {by!r}")
        element = self.execute_script("return document.getElementById(arguments[0]);", value)
        if not isinstance(element, Element):
            raise NoSuchElementException(f"no element with {by} {value!r}", "no such element")
        return element

    def perform_actions(self, sources: list, timeout: float | None = None):
        """input.performActions with these sources, then input.releaseActions."""
        try:
            self.command("input.performActions", {"context": self._context, "actions": sources}, timeout)
        except WebDriverException:
            if self._conn is not None and not self._conn.closed:
                try:
                    self.command("input.releaseActions", {"context": self._context}, 5)
                except WebDriverException:
                    pass
            raise
        self.command("input.releaseActions", {"context": self._context})

    def send_keys_to_active(self, *keys):
        """Types keys into whatever has the focus, as Selenium's send_keys does."""
        actions = key_actions(*keys)
        if actions:
            self.perform_actions([{"type": "key", "id": "firefox-bidi-keyboard", "actions": actions}],
                                 self.timeout + 0.05 * len(actions))

    def get_log(self, kind: str = "browser") -> list:
        """The console entries since the last call: [{"level", "message", ...}]."""
        if kind != "browser":
            raise ValueError(f"get_log: only 'browser' is kept, not {kind!r}")
        # A round trip through the page's process: what it logged before has
        # reached this side by the answer.
        self.command("script.evaluate", {"expression": "0", "target": {"context": self._context},
                                         "awaitPromise": False})
        with self._log_lock:
            entries, self._log = self._log, []
        return entries

    def set_viewport(self, width: int, height: int, device_pixel_ratio: float = 1):
        self.command("browsingContext.setViewport", {"context": self._context,
                                                     "viewport": {"width": int(width), "height": int(height)},
                                                     "devicePixelRatio": device_pixel_ratio})

    def quit(self):
        """Closes the browser and ends its process group; never hangs."""
        if self._quit:
            return
        self._quit = True
        if self._conn is not None:
            if not self._conn.closed and self._alive():
                try:
                    self._conn.command("browser.close", {}, 5)
                except WebDriverException:
                    pass
            self._conn.close()
        if self.process is not None:
            if self.process.poll() is None:
                try:
                    self.process.wait(5)  # browser.close quits Firefox by itself
                except subprocess.TimeoutExpired:
                    pass
            _kill_group(self.process, 3)
            self._finalizer.detach()
            self._stderr_thread.join(3)
            try:
                self.process.stderr.close()
            except Exception:
                pass
        try:
            self._stderr_log.close()
        except Exception:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.quit()
