#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A smoke test of webkit_driver: WebKitGTK's MiniBrowser under el-GR and
en-US, on a page served on 127.0.0.1, through what the browser tests use:
the language, real clicks and keys (Greek, an emoji, Tab, Shift+Tab, Enter,
Space, the keypad's decimal key), a paste through the clipboard, a phone's
width, the console, a reload; and, after quit, no process left.

    webkit_selfcheck.py

Exit status 77 (skipped) only where WebKitGTK, its driver, Xvfb or Selenium
is missing; the last line is 'N passed, N failed'."""

import http.server
import os
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webkit_driver  # noqa: E402

PAGE = """<!doctype html><html lang="el"><head><meta charset="utf-8"><title>selfcheck</title></head><body>
<input id="t1"> <input id="t2"> <button id="b1">B1</button> <input id="t3">
<script>
window.events = [];
for (const type of ['click', 'keydown', 'beforeinput']) {
  document.addEventListener(type,
    (e) => events.push({type, id: e.target.id, trusted: e.isTrusted, code: e.code}), true);
}
window.clicks = 0;
document.getElementById('b1').addEventListener('click', () => { clicks++; });
</script></body></html>
"""


def expect(actual, expected, what):
    if actual != expected:
        raise AssertionError(f"{what}: {actual!r}, expected {expected!r}")


def serve(root):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def checks(session, url, language, sep):
    from selenium.webdriver.common.keys import Keys

    d = session.driver
    js = d.execute_script

    def element(name):
        return d.find_element("id", name)

    def events(kind):
        found = [e for e in js("return events;") if e["type"] == kind]
        js("events = [];")
        return found

    def language_followed():
        expect(js("return navigator.languages;"), [language], "navigator.languages")
        expect(js("return new Intl.NumberFormat().format(1.5);"), f"1{sep}5", "Intl's default locale")

    def real_click():
        element("t1").click()
        clicks = events("click")
        expect([(e["id"], e["trusted"]) for e in clicks], [("t1", True)], "a trusted click")
        expect(js("return document.activeElement.id;"), "t1", "the focus after the click")

    def typing():
        element("t1").send_keys("12,5 αβγ ΆΈΉ")
        expect(element("t1").get_attribute("value"), "12,5 αβγ ΆΈΉ", "typed text")
        # An element's send_keys splits a character outside the BMP into
        # two keys and types neither; the actions API types it whole.
        element("t2").click()
        element("t2").send_keys("1\U0001F6009")
        expect(element("t2").get_attribute("value"), "19", "an emoji through an element's send_keys (lost)")
        js("document.getElementById('t2').value = '';")
        session.type_text("1\U0001F6009")
        expect(element("t2").get_attribute("value"), "1\U0001F6009", "an emoji through actions")

    def keys():
        js("document.getElementById('t1').focus();")
        seen = []
        for chord in [(Keys.TAB,)] * 4 + [(Keys.SHIFT, Keys.TAB)]:
            d.switch_to.active_element.send_keys(*chord)
            seen.append(js("return document.activeElement.id;"))
        # After the last control Tab goes round to the first, inside the view.
        expect(seen, ["t2", "b1", "t3", "t1", "t3"], "Tab and Shift+Tab")
        js("clicks = 0; document.getElementById('b1').focus();")
        d.switch_to.active_element.send_keys(Keys.ENTER)
        d.switch_to.active_element.send_keys(Keys.SPACE)
        expect(js("return clicks;"), 2, "Enter and Space on a button")
        element("t3").click()
        events("keydown")
        element("t3").send_keys(Keys.DECIMAL)
        expect([e["code"] for e in events("keydown")], ["NumpadDecimal"], "the keypad's decimal key")

    def paste():
        session.set_clipboard(f"0{sep}25\n")
        js("document.getElementById('t3').value = '';")
        element("t3").click()
        element("t3").send_keys(Keys.CONTROL, "v")
        expect(element("t3").get_attribute("value"), f"0{sep}25", "Ctrl+V")

    def phone_width():
        expect(session.set_viewport(360, 740), [360, 740], "innerWidth x innerHeight")
        expect(session.set_viewport(1024, 768), [1024, 768], "back to 1024 x 768")

    def console_and_reload():
        session.capture_console()
        js("console.error('dmsconv: probe', 1); setTimeout(() => { throw new Error('late'); }, 0);")
        time.sleep(0.2)
        expect(session.console(), ["ERROR dmsconv: probe 1", "JS ERROR Error: late"], "console lines")
        d.refresh()
        expect(d.current_url, url, "the address after a reload")
        done = d.execute_async_script("const done = arguments[arguments.length - 1]; setTimeout(() => done(42), 10);")
        expect(done, 42, "an asynchronous script")

    return [("language", language_followed), ("real click", real_click), ("typing", typing), ("keys", keys),
            ("paste", paste), ("phone width", phone_width), ("console and reload", console_and_reload)]


def main():
    reason = webkit_driver.available()
    if reason:
        print(f"webkit.selfcheck: skipped: {reason}")
        return 77
    passed = failed = 0
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "index.html"), "w", encoding="utf-8") as f:
            f.write(PAGE)
        server = serve(root)
        url = f"http://127.0.0.1:{server.server_port}/index.html"
        try:
            for language, sep in (("el-GR", ","), ("en-US", ".")):
                started = time.monotonic()
                session = webkit_driver.WebKitSession(language)
                leaders = [session._webdriver.pid, session._xvfb.pid]
                print(f"     {language} started in {time.monotonic() - started:.1f} s")
                try:
                    session.driver.get(url)
                    for name, body in checks(session, url, language, sep):
                        try:
                            body()
                            passed += 1
                            print(f"ok   {language} {name}")
                        except Exception:
                            failed += 1
                            print(f"FAIL {language} {name}\n{traceback.format_exc()}")
                finally:
                    started = time.monotonic()
                    session.quit()
                    print(f"     {language} quit in {time.monotonic() - started:.1f} s")
                left = [pid for leader in leaders for pid in webkit_driver._session_members(leader)]
                if left:
                    failed += 1
                    print(f"FAIL {language} processes left after quit: {left}")
                else:
                    passed += 1
                    print(f"ok   {language} nothing left after quit")
        finally:
            server.shutdown()
            server.server_close()
    print(f"webkit.selfcheck: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
