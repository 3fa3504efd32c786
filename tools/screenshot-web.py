#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Replays the example's steps (standard input, from tools/screenshot-web.sh)
on the site in headless Chromium and takes the pictures: the window at a
desktop's width; the phone arrangement at 360 x 780 (device scale 2, touch),
the whole page; and a phone of 412 x 915 turned to landscape (915 x 412),
which gets the window, as much of it as the screen shows.

    screenshot-web.py SITE DESKTOP.png PHONE.png LANDSCAPE.png < STEPS

A step is "type X Y TEXT" or "click X Y", X and Y in pixels of the client
area at 96 dpi; the control there is found in the window at the desktop's
width, and the same control is used in each arrangement."""

import base64
import functools
import http.server
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

FIND = """
const form = document.getElementById('Form1').getBoundingClientRect();
return document.elementFromPoint(form.left + arguments[0], form.top + arguments[1]).id;
"""


def controls_of(driver, steps):
    """Each step as (id of the control at its place in the window, text or
    None)."""
    found = []
    for step in steps:
        parts = step.split(" ", 3)
        found.append((driver.execute_script(FIND, int(parts[1]), int(parts[2])),
                      parts[3] if parts[0] == "type" else None))
    return found


def replay(driver, controls):
    for name, text in controls:
        element = driver.find_element("id", name)
        driver.execute_script("arguments[0].scrollIntoView({block: 'center', behavior: 'instant'});", element)
        element.click()
        if text is not None:
            element.send_keys(text)


def main() -> int:
    site, desktop, phone, landscape = sys.argv[1:5]
    steps = [line for line in sys.stdin.read().splitlines() if line.strip()]
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with tempfile.TemporaryDirectory() as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         f"--user-data-dir={profile}", "--lang=el-GR", "--window-size=1024,768",
                         "--hide-scrollbars"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"intl.accept_languages": "el-GR"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            controls = None  # found in the window, at the desktop's width
            for path, metrics in ((desktop, {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False}),
                                  (phone, {"width": 360, "height": 780, "deviceScaleFactor": 2, "mobile": True}),
                                  (landscape, {"width": 915, "height": 412, "deviceScaleFactor": 2,
                                               "mobile": True})):
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
                driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": path != desktop})
                driver.get(f"http://127.0.0.1:{server.server_port}/index.html")
                for _ in range(200):
                    if driver.execute_script("return document.documentElement.dataset.ready === 'true';"):
                        break
                    time.sleep(0.05)
                controls = controls or controls_of(driver, steps)
                replay(driver, controls)
                # No caret or focus ring in the picture, and the page from its top.
                driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0);")
                if path == desktop:
                    driver.find_element("id", "Form1").screenshot(path)
                else:
                    # The phone's picture is the whole page, the landscape's
                    # what the screen shows.
                    whole = path == phone
                    size = driver.execute_script("return [innerWidth, document.documentElement.scrollHeight];")
                    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {
                        "format": "png", "captureBeyondViewport": whole,
                        **({"clip": {"x": 0, "y": 0, "width": size[0], "height": size[1], "scale": 1}}
                           if whole else {})})
                    with open(path, "wb") as f:
                        f.write(base64.b64decode(shot["data"]))
        finally:
            driver.quit()
            server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
