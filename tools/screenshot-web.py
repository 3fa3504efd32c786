#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Replays the example's steps (standard input, from tools/screenshot-web.sh)
on the site in headless Chromium and takes the two pictures.

    screenshot-web.py SITE DESKTOP.png PHONE.png < STEPS

A step is "type X Y TEXT" or "click X Y", X and Y in pixels of the client
area at 96 dpi; the control there is found in the page, whatever its scale."""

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
const scale = form.width / arguments[2];
return document.elementFromPoint(form.left + arguments[0] * scale, form.top + arguments[1] * scale);
"""


def replay(driver, steps, client_width):
    for step in steps:
        parts = step.split(" ", 3)
        element = driver.execute_script(FIND, int(parts[1]), int(parts[2]), client_width)
        element.click()
        if parts[0] == "type":
            element.send_keys(parts[3])


def main() -> int:
    site, desktop, phone = sys.argv[1:4]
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
            client_width = None  # the window's width at 96 dpi, measured at the desktop's width
            for path, metrics in ((desktop, {"width": 1024, "height": 768, "deviceScaleFactor": 1, "mobile": False}),
                                  (phone, {"width": 360, "height": 290, "deviceScaleFactor": 2, "mobile": True})):
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)
                driver.get(f"http://127.0.0.1:{server.server_port}/index.html")
                for _ in range(200):
                    if driver.execute_script("return document.documentElement.dataset.ready === 'true';"):
                        break
                    time.sleep(0.05)
                client_width = client_width or driver.execute_script(
                    "return document.getElementById('Form1').offsetWidth;")
                replay(driver, steps, client_width)
                # No caret or focus ring in the picture.
                driver.execute_script("document.activeElement.blur();")
                if path == desktop:
                    driver.find_element("id", "Form1").screenshot(path)
                else:
                    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
                    with open(path, "wb") as f:
                        f.write(base64.b64decode(shot["data"]))
        finally:
            driver.quit()
            server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
