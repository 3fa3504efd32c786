# SPDX-License-Identifier: GPL-3.0-or-later
"""WebKitGTK, the engine of Safari, for the browser tests: Debian's MiniBrowser
(libwebkit2gtk-4.1-0) in automation mode, driven by Debian's Selenium
(python3-selenium) through Debian's WebKitWebDriver (webkit2gtk-driver), on a
private Xvfb display.

    from webkit_driver import available, WebKitSession
    reason = available()          # None, or why WebKit cannot run here
    with WebKitSession("el-GR") as session:
        session.driver.get(url)   # a Selenium WebDriver
        session.capture_console() # after each load: get_log() has no WebKit
        session.console()         # the console lines since then, or the last call
        session.set_viewport(360, 740)  # innerWidth x innerHeight
        session.type_text("1\U0001F6009")  # into the focused box, emoji too
        session.set_clipboard("0,25\n")     # then click a box, send Ctrl+V

Each session has a display, a driver and a browser of its own, and its own
language: LANG and LC_ALL name the language's UTF-8 locale, and WebKit takes
navigator.language, navigator.languages and Intl's default locale from the
C library's LC_CTYPE locale, which must therefore exist. Where the system
has not generated it, it is generated here (localedef, from the `locales`
package's sources) into a private folder that LOCPATH names; nothing of the
system changes. A locale that glibc lacks falls back to C: WebKit then says
en-US, and with C.UTF-8 it says "C", a tag that Intl rejects.

Packages (Debian 12 and 13): webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb
xauth locales python3-selenium. Only API that Selenium 4.8 (Debian 12) and
4.24 (Debian 13) share is used: WebKitGTKOptions and webdriver.Remote, with
WebKitWebDriver started here, so that its environment, its log and the end
of every process it starts are in this module's hands.

The driver runs under tools/with-x-server.sh, which gives it and the
browser their display. quit() (or leaving the with block) ends the browser,
the driver and the display, and then any process still left in their
sessions; so does the end of the Python process (atexit), and each server
gets SIGTERM from the kernel if the thread that started it dies first
(PR_SET_PDEATHSIG)."""

import atexit
import contextlib
import ctypes
import glob
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.request

try:
    from selenium import webdriver
    from selenium.webdriver.remote.remote_connection import RemoteConnection
except ImportError:
    webdriver = None
    RemoteConnection = object

WEBKITWEBDRIVER = "/usr/bin/WebKitWebDriver"
WITH_X_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "with-x-server.sh")
# The multiarch folder of libwebkit2gtk-4.1-0, the same on Debian 12 and 13
# (/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser on amd64).
MINIBROWSER_GLOBS = ("/usr/lib/*-linux-gnu*/webkit2gtk-4.1/MiniBrowser", "/usr/libexec/webkit2gtk-4.1/MiniBrowser")
LOCALE_SOURCES = "/usr/share/i18n/locales"
CHARMAP = "/usr/share/i18n/charmaps/UTF-8.gz"
START_TIMEOUT = 30.0
COMMAND_TIMEOUT = 120.0
GTK_CSS = "entry, button { padding: 0; margin: 0; min-width: 0; min-height: 0; border-width: 0; }\n"

CONSOLE_CAPTURE = """
if (!window.__dmsconvConsole) {
  window.__dmsconvConsole = [];
  const keep = (line) => window.__dmsconvConsole.push(line);
  for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[level];
    console[level] = function (...args) {
      keep(level.toUpperCase() + ' ' + args.map(String).join(' '));
      return original.apply(this, args);
    };
  }
  addEventListener('error', (e) => keep('JS ERROR ' + e.message));
  addEventListener('unhandledrejection', (e) => keep('JS ERROR Unhandled Promise Rejection: ' + e.reason));
  document.addEventListener('securitypolicyviolation',
    (e) => keep('Refused ' + e.effectiveDirective + ' ' + e.blockedURI));
}
"""

SET_CLIPBOARD = """
window.__dmsconvClipboardResult = null;
const button = document.createElement('button');
button.id = '__dmsconvClipboard';
button.textContent = 'clipboard';
button.style.cssText = 'position:fixed;left:0;top:0;z-index:2147483647;width:40px;height:20px;margin:0;';
const text = arguments[0];
button.addEventListener('click', (e) => {
  e.stopPropagation();
  navigator.clipboard.writeText(text).then(() => { window.__dmsconvClipboardResult = 'ok'; },
                                           (error) => { window.__dmsconvClipboardResult = String(error); });
});
document.body.appendChild(button);
"""

_live_sessions = set()
_locale_dir = None


def minibrowser():
    """The path of MiniBrowser, or None."""
    for pattern in MINIBROWSER_GLOBS:
        for path in sorted(glob.glob(pattern)):
            if os.access(path, os.X_OK):
                return path
    return None


def available():
    """None when WebKitGTK can be driven here; else why not, in one line."""
    missing = []
    if webdriver is None:
        missing.append("python3-selenium")
    elif not hasattr(webdriver, "WebKitGTKOptions"):
        missing.append("Selenium's WebKitGTK support (python3-selenium too old)")
    if not os.access(WEBKITWEBDRIVER, os.X_OK):
        missing.append(f"{WEBKITWEBDRIVER} (webkit2gtk-driver)")
    if minibrowser() is None:
        missing.append("MiniBrowser (libwebkit2gtk-4.1-0)")
    for tool, package in (("Xvfb", "xvfb"), ("xauth", "xauth")):
        if shutil.which(tool) is None:
            missing.append(f"{tool} ({package})")
    if shutil.which("localedef") is None or not os.path.exists(CHARMAP):
        missing.append("localedef and the locale sources (locales)")
    if missing:
        return "not installed: " + ", ".join(missing)
    return None


# ---- processes


def _die_with_parent():
    """In a child before exec: SIGTERM when the thread that started it ends."""
    with contextlib.suppress(Exception):
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _session_members(sid):
    """The processes of session sid (a session leader's pid)."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the name: state ppid pgrp session ...
        if int(fields[3]) == sid and fields[0] != "Z":
            pids.append(int(entry))
    return pids


def _end(process, grace=5.0):
    """Ends a process started as the leader of a session of its own, and
    then every process left in that session."""
    if process is None:
        return
    sid = process.pid
    if process.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                process.kill()
            process.wait()
    deadline = time.monotonic() + grace
    sig = signal.SIGTERM
    while True:
        left = _session_members(sid)
        if not left:
            return
        if time.monotonic() > deadline:
            sig = signal.SIGKILL
        for pid in left:
            with contextlib.suppress(ProcessLookupError, PermissionError):
                os.kill(pid, sig)
        time.sleep(0.1)


def _free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# ---- locales


def _installed_locales():
    try:
        out = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return set()
    return {name.lower().replace("utf-8", "utf8") for name in out.split()}


def _remove_locale_dir():
    if _locale_dir:
        shutil.rmtree(_locale_dir, ignore_errors=True)


def locale_environment(language):
    """The environment that makes WebKit speak language ("el-GR"): LANG and
    LC_ALL, and LOCPATH where the locale had to be generated here."""
    global _locale_dir
    parts = language.replace("_", "-").split("-")
    if len(parts) != 2 or not parts[0].isalpha() or not parts[1].isalpha():
        raise ValueError(f"a language and a territory, such as el-GR: {language!r}")
    name = f"{parts[0].lower()}_{parts[1].upper()}.UTF-8"
    env = {"LANG": name, "LC_ALL": name}
    if name.lower().replace("utf-8", "utf8") in _installed_locales():
        return env
    if _locale_dir is None:
        _locale_dir = tempfile.mkdtemp(prefix="dmsconv-locales.")
        atexit.register(_remove_locale_dir)
    target = os.path.join(_locale_dir, name)
    if not os.path.exists(os.path.join(target, "LC_CTYPE")):
        source = name.split(".")[0]
        if not os.path.exists(os.path.join(LOCALE_SOURCES, source)):
            raise RuntimeError(f"no locale source {LOCALE_SOURCES}/{source} (package locales)")
        result = subprocess.run(["localedef", "-i", source, "-f", "UTF-8", target], capture_output=True, text=True)
        if not os.path.exists(os.path.join(target, "LC_CTYPE")):
            raise RuntimeError(f"localedef {name} failed: {result.stderr.strip()}")
    env["LOCPATH"] = _locale_dir
    return env


# ---- the session


class _Connection(RemoteConnection):
    """Selenium's connection, whose commands wait 120 s at most (by
    default, for ever), this class's alone."""
    _timeout = COMMAND_TIMEOUT


def _quit_live_sessions():
    for session in list(_live_sessions):
        with contextlib.suppress(Exception):
            session.quit()


atexit.register(_quit_live_sessions)


class WebKitSession:
    """MiniBrowser on a display of its own, in language, its viewport
    size[0] x size[1] CSS pixels; scale 2 runs the whole browser at
    GDK_SCALE=2 (devicePixelRatio 2, the same CSS pixels); env adds
    variables to the browser's environment."""

    def __init__(self, language, size=(1024, 768), scale=1, env=None):
        self.language = language
        self.driver = None
        self._webdriver = None
        self._log = None
        self._work = tempfile.mkdtemp(prefix="dmsconv-webkit.")
        _live_sessions.add(self)
        try:
            reason = available()
            if reason:
                raise RuntimeError(f"WebKitGTK: {reason}")
            environment = self._environment(language, size, scale)
            environment.update(env or {})
            width = max(1280, int(size[0] * scale) + 256)
            height = max(1024, int(size[1] * scale) + 256)
            self._start_webdriver(environment, f"{width}x{height}x24")
            options = webdriver.WebKitGTKOptions()
            options.binary_location = minibrowser()
            # WebKitWebDriver runs the binary with these arguments alone: the
            # session fails ("Failed to match capabilities") without this one.
            options.add_argument("--automation")
            self.driver = webdriver.Remote(command_executor=_Connection(self.url), options=options)
            self.driver.set_script_timeout(30)
            self.set_viewport(*size)
        except BaseException:
            self.quit()
            raise

    # -- start

    def _environment(self, language, size, scale):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("LC_", "WAYLAND_", "DBUS_", "GDK_", "GTK_", "XDG_", "WEBKIT_", "JSC_"))
               and key not in ("LANG", "LANGUAGE", "LOCPATH", "DISPLAY", "XAUTHORITY")}
        env.update(locale_environment(language))
        env["LANGUAGE"] = env["LANG"].split(".")[0]
        for folder in ("runtime", "config", "cache", "data", "home"):
            os.mkdir(os.path.join(self._work, folder), 0o700)
        env.update(XDG_RUNTIME_DIR=os.path.join(self._work, "runtime"),
                   XDG_CONFIG_HOME=os.path.join(self._work, "config"),
                   XDG_CACHE_HOME=os.path.join(self._work, "cache"),
                   XDG_DATA_HOME=os.path.join(self._work, "data"),
                   HOME=os.path.join(self._work, "home"),
                   GDK_BACKEND="x11",
                   # No session bus (and so no bus started on demand, to
                   # outlive the session), no accessibility bus.
                   DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self._work, "no-bus"),
                   NO_AT_BRIDGE="1",
                   GDK_SCALE=str(scale))
        # MiniBrowser's toolbar keeps the window 447 px wide at least; with
        # its entry's and buttons' padding and least sizes taken away (GTK's
        # user style sheet, which the page's own controls do not use) the
        # least width is some 290 px, and a viewport of 320 px fits.
        os.mkdir(os.path.join(self._work, "config", "gtk-3.0"))
        with open(os.path.join(self._work, "config", "gtk-3.0", "gtk.css"), "w", encoding="utf-8") as f:
            f.write(GTK_CSS)
        return env

    def _start_webdriver(self, env, screen):
        for _ in range(3):
            port = _free_port()
            self._log = os.path.join(self._work, "webdriver.log")
            with open(self._log, "ab") as log:
                # The driver, and the browser it starts, on an X server of
                # their own (screen: WIDTHxHEIGHTxDEPTH), which ends with it.
                self._webdriver = subprocess.Popen(
                    [WITH_X_SERVER, "--screen", screen, WEBKITWEBDRIVER, f"--port={port}"], env=env,
                    stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                    preexec_fn=_die_with_parent)
            self.url = f"http://127.0.0.1:{port}"
            deadline = time.monotonic() + START_TIMEOUT
            while self._webdriver.poll() is None and time.monotonic() < deadline:
                try:
                    with urllib.request.urlopen(self.url + "/status", timeout=2) as response:
                        if response.status == 200:
                            return
                except OSError:
                    time.sleep(0.05)
            _end(self._webdriver)  # the port was taken, or it hangs: again
        raise RuntimeError("WebKitWebDriver did not start: " + self._read("webdriver.log"))

    def _read(self, name):
        with contextlib.suppress(OSError), open(os.path.join(self._work, name), encoding="utf-8",
                                                errors="replace") as f:
            return f.read()[-2000:]
        return ""

    # -- use

    def set_viewport(self, width, height, again=False):
        """Sizes the window so that the page's innerWidth x innerHeight is
        width x height; returns what they are then (a window has a least
        width, under which innerWidth stays above the width asked for)."""
        measure = "return [window.innerWidth, window.innerHeight];"
        inner = self.driver.execute_script(measure)
        sized = 0
        deadline = time.monotonic() + 10
        while inner != [width, height] and sized < 3 and time.monotonic() < deadline:
            rect = self.driver.get_window_size()
            outer = (rect["width"] + width - inner[0], rect["height"] + height - inner[1])
            # Just after a load on a busy machine the window's size and the
            # page's may come from two different moments, and the difference
            # asks for a window of no size at all, which the driver refuses:
            # measure both again.
            if min(outer) < 1:
                time.sleep(0.1)
            else:
                self.driver.set_window_size(*outer)
                sized += 1
            inner = self.driver.execute_script(measure)
        # Two frames, for the page to be painted at its new size.
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "requestAnimationFrame(() => requestAnimationFrame(() => done()));")
        # On a busy machine an earlier size can still land after the page
        # had the one asked for: then it is asked for once more.
        settled = self.driver.execute_script(measure)
        if settled != inner and not again:
            return self.set_viewport(width, height, again=True)
        return settled

    def capture_console(self):
        """Starts keeping the page's console lines, its uncaught errors and
        its policy violations, for console(). WebKitWebDriver has no log
        command (get_log fails: Unknown command), and MiniBrowser writes no
        console message anywhere in automation mode, so this is a script in
        the page: call it after each load; what came before it is lost."""
        self.driver.execute_script(CONSOLE_CAPTURE)

    def console(self):
        """The lines kept since capture_console() or the last call."""
        return self.driver.execute_script(
            "const lines = window.__dmsconvConsole || []; window.__dmsconvConsole = []; return lines;")

    def type_text(self, text):
        """Types text into the focused element through WebDriver's actions,
        which carry a character outside the BMP (an emoji) whole: an
        element's send_keys splits it into two keys that type nothing.
        Trusted keydown ('Unidentified') and beforeinput events, as send_keys."""
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(text).perform()

    def set_clipboard(self, text, timeout=5.0):
        """Puts text on the clipboard, for a Ctrl+V. navigator.clipboard's
        writeText needs the user's gesture, which a script has not, even
        right after a real click; so a button is added to the page for the
        time of one real click, and its click handler writes. The click
        moves the focus to that button (and passes any click handler of the
        document's own): click the box to paste into afterwards."""
        self.driver.execute_script(SET_CLIPBOARD, text)
        try:
            self.driver.find_element("id", "__dmsconvClipboard").click()
            deadline = time.monotonic() + timeout
            while True:
                result = self.driver.execute_script("return window.__dmsconvClipboardResult;")
                if result is not None or time.monotonic() > deadline:
                    break
                time.sleep(0.02)
        finally:
            self.driver.execute_script("const b = document.getElementById('__dmsconvClipboard'); if (b) b.remove();")
        if result != "ok":
            raise RuntimeError(f"clipboard not written: {result}")

    def log(self):
        """The driver's and the browser's whole output, for a failure's report."""
        return self._read("webdriver.log")

    def quit(self):
        """Ends the browser, the driver and the display; leaves nothing."""
        if self.driver is not None:
            with contextlib.suppress(Exception):
                self.driver.quit()
            self.driver = None
        _end(self._webdriver)
        self._webdriver = None
        if self._work:
            shutil.rmtree(self._work, ignore_errors=True)
            self._work = None
        _live_sessions.discard(self)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.quit()
        return False
