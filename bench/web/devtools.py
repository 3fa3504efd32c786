# SPDX-License-Identifier: GPL-3.0-or-later
"""A page's DevTools protocol over a connection of the benchmark's own, for
the web benchmarks that drive trusted input (click-frame-bench.py,
typing-bench.py)."""

import functools
import http.server
import json
import os
import re
import shutil
import threading
import urllib.request

import websocket
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service

# What a benchmark's run can fail with, when nothing can be measured.
FAILURES = (WebDriverException, OSError, RuntimeError, StopIteration, websocket.WebSocketException)


def failure_line(error: Exception) -> str:
    return f"could not measure: {getattr(error, 'msg', None) or error!r}"


def close_all(windows, driver, server):
    """Ends a benchmark's run: the DevTools connections of `windows`
    ((handle, DevTools) pairs), the browser and the server."""
    for _, tools in windows:
        tools.close()
    driver.quit()
    server.shutdown()


def copy_site(site: str, work: str) -> str:
    """A copy of the built site in WORK, for the benchmark to add its floor
    to: its folder."""
    root = os.path.join(work, "root")
    shutil.copytree(site, root)
    return root


def without_scripts(page: str) -> str:
    """The page without its scripts and without the module's preload."""
    page = re.sub(r"<script\b[^>]*>.*?</script>\s*", "", page, flags=re.DOTALL | re.IGNORECASE)
    return re.sub(r"<link\b[^>]*\.wasm\b[^>]*>\s*", "", page, flags=re.IGNORECASE)


def serve_isolated(root: str) -> http.server.ThreadingHTTPServer:
    """ROOT on 127.0.0.1, cross-origin isolated: the browser then gives
    times to 5 us rather than 100 us. Serving until shut down."""

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def end_headers(self):
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
            super().end_headers()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(work: str):
    """Headless Chromium under el-GR (a decimal comma), its profile in WORK,
    with frames not held to a display's refresh (the next frame starts as
    soon as an event's work lets it), and every window drawn and running
    its frames as the front one does."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={os.path.join(work, 'profile')}", "--lang=el-GR",
                     "--window-size=1024,768", "--disable-frame-rate-limit", "--disable-gpu-vsync",
                     "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
                     "--disable-background-timer-throttling"):
        options.add_argument(argument)
    # The page's language, for its decimal comma (in headless mode the
    # browser takes it from here, not from --lang).
    options.add_experimental_option("prefs", {"intl.accept_languages": "el-GR,el"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class DevTools:
    """The page's DevTools protocol, over a connection of this script's own
    (beside ChromeDriver's): a command is a millisecond or so, a tenth of
    what it takes through WebDriver, so that many clicks fit in a short run."""

    def __init__(self, debugger_address: str, url: str):
        with urllib.request.urlopen(f"http://{debugger_address}/json/list") as reply:
            page = next(t for t in json.load(reply) if t["type"] == "page" and t["url"] == url)
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], suppress_origin=True)
        self.last = 0

    def send(self, method: str, **params) -> int:
        self.last += 1
        self.socket.send(json.dumps({"id": self.last, "method": method, "params": params}))
        return self.last

    def reply(self, command: int) -> dict:
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == command:
                if "error" in message:
                    raise RuntimeError(f"{message['error']}")
                return message["result"]

    def evaluate(self, expression: str):
        result = self.reply(self.send("Runtime.evaluate", expression=expression, awaitPromise=True,
                                      returnByValue=True))
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"].get("exception", {}).get("description", "script failed"))
        return result["result"].get("value")

    def close(self):
        self.socket.close()
