#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window in a web browser, in one browser engine, under el-GR and under
en-US: the clicks and clears, the limits and pastes, the keypad's decimal
key, Enter and Space, the Tab cycle, every control's box at the widths of
desktops (phones get the phone arrangement: tests/web/phone-test.py), axe-core, the colours in forced-colours mode, an
injected handler failure, odd language lists, a browser without
WebAssembly, line breaks and half characters on every insertion path, made-up
events, the single file from file://, a reload with the server gone (service
worker), and no request after load.

    browser-test.py --engine chromium|firefox|webkit --site BUILD_WEB --make-page MAKE_PAGE
                    --npm-dir DIR --source SOURCE

The engines (tests/web/engines.py): Debian's Chromium (Selenium and
chromedriver), Firefox ESR (WebDriver BiDi, tests/web/firefox_bidi.py) and
WebKitGTK (WebKitWebDriver and MiniBrowser, tests/web/webkit_driver.py). The
checks are the same for each; one that an engine cannot make is skipped with
one line saying why. The site is served by a server of the test's own on
127.0.0.1, which logs every request. Exit status 77 (skipped) only where the
engine, its driver or Selenium is missing."""

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import engines  # noqa: E402
from engines import Keys, Site, Skip, expect  # noqa: E402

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

# Each language: the browser's language, its decimal separator, the spoken
# name of `a` in it, and whether the page speaks Greek.
LANGUAGES = {
    "el-GR": (",", "γεωγραφικό μήκος, μοίρες", True),
    "en-US": (".", "longitude, degrees", False),
}

# Language lists a browser may report, and the separator the window then
# uses: entries that are no language tag are skipped, English where none is
# left, and Latin digits' separator for Arabic.
ODD_LANGUAGES = [
    (["C"], "."),
    (["C", "el-GR"], ","),
    (["*"], "."),
    (["x-invalid", "el"], ","),
    (["i-klingon"], "."),
    (["ar-EG"], "."),
    (["fa-IR"], "."),
]

# The viewport widths at which every control's box is checked against the
# table: the window's own width and a desktop's. Narrower, the page shows the
# phone arrangement, checked by tests/web/phone-test.py.
WIDTHS = (696, 1024)

LONE_SURROGATE = ("return /[\\ud800-\\udbff](?![\\udc00-\\udfff])|(?:^|[^\\ud800-\\udbff])[\\udc00-\\udfff]/"
                  ".test(document.getElementById(arguments[0]).value);")


# ---- the tests; each takes the page, open and ready, and the language's
# decimal separator


def test_conversions_and_clears(page, sep: str):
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


def test_limits(page, sep: str):
    page.set_values({"a": "", "b": ""})
    page.type("a", "12345")
    expect(page.value("a"), "123", "typing stops at a's limit of 3")
    page.type("b", "αβγ")
    expect(page.value("b"), "αβ", "Greek letters count one each")
    page.set_values({"b": ""})
    page.element("b").click()
    page.insert_text("1\U0001F6009")
    expect(page.value("b"), "1\U0001F600", "the limit counts characters, not UTF-16 units")


def test_input_method(page, sep: str):
    # An input method's text, which cannot be stopped while it is composed, is
    # cut to the limit when it is committed.
    page.set_values({"b": ""})
    page.element("b").click()
    page.commit_composition("12345")
    expect(page.value("b"), "12", "an input method's text is cut to b's limit of 2")


def test_paste(page, sep: str):
    # A paste through the clipboard: only its first line goes in.
    page.set_values({"d": "", "w": ""})
    page.paste("d", f"0{sep}25\n")
    expect(page.value("d"), f"0{sep}25", "a paste ending in a line break")
    page.paste("w", "9" * 30 + "\r\nnext")
    expect(page.value("w"), "9" * 30, "w takes any length, still only the first line")
    page.set_values({"d": ""})
    page.paste("d", "9" * 30 + "\r\nnext")
    expect(page.value("d"), "9" * 17, "a paste is cut to the room left")


def test_inserted_line_break(page, sep: str):
    # A script's insertion (and a keyboard's own, which takes the same path):
    # every engine turns the break into a space before any event on the box
    # shows the insertion, so only page.js's check on the call itself
    # (document.execCommand, wrapped) keeps the first line alone.
    for name, text, expected in (("f", f"12{sep}5\n99", f"12{sep}5"), ("w", "1\r\n2", "1"),
                                 ("d", "0\u20285", "0")):
        page.set_values({name: ""})
        page.js("document.getElementById(arguments[0]).focus();", name)
        page.js("document.execCommand('insertText', false, arguments[0]);", text)
        expect(page.value(name), expected, f"{text!r} inserted into {name}: the first line only")


def test_surrogate_halves(page, sep: str):
    # An emoji arriving as its two UTF-16 halves, one insertion each: no half
    # is ever let in alone. The engine's own typing path may join the two
    # into the character (Firefox types an emoji so); a script's insertions
    # are each refused alone; a first half followed by anything else is
    # dropped.
    by_script = lambda text: page.js(  # noqa: E731 (the units go as numbers: a driver's JSON carries no lone half)
        "document.execCommand('insertText', false, String.fromCharCode(...arguments[0]));",
        [ord(unit) for unit in text])
    for way, insert, sequence, results in (
            ("the engine's insertion", page.insert_text, ("\ud83d", "\ude00"), ("1", "1\U0001F600")),
            ("the engine's insertion", page.insert_text, ("\ud83d", "5"), ("15",)),
            ("execCommand", by_script, ("\ud83d", "\ude00"), ("1",)),
            ("execCommand", by_script, ("\ude00", "\ud83d"), ("1",))):
        page.set_values({"b": "1"})
        page.js("const box = document.getElementById('b'); box.focus(); box.setSelectionRange(1, 1);")
        try:
            for text in sequence:
                insert(text)
        except Skip:
            if way == "execCommand":
                raise
            continue
        what = f"{way} of {[hex(ord(unit)) for unit in sequence]} into b"
        expect(page.js(LONE_SURROGATE, "b"), False, f"{what}: no lone half ({page.value('b')!r})")
        expect(page.value("b") in results, True, f"{what}: {page.value('b')!r} is one of {results!r}")


def test_made_up_events(page, sep: str):
    # Events a script makes (the page's own, or an extension's) put nothing in.
    page.set_values({"a": "", "d": ""})
    page.js("const box = document.getElementById('a'); box.focus();"
            "box.dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertText', data: '12345\\n6',"
            " bubbles: true, cancelable: true}));")
    expect(page.value("a"), "", "a made-up beforeinput inserts nothing")
    page.js("const box = document.getElementById('d'); box.focus();"
            "box.dispatchEvent(new KeyboardEvent('keydown', {code: 'NumpadDecimal', key: '.', bubbles: true,"
            " cancelable: true}));")
    expect(page.value("d"), "", "a made-up keypad decimal key types nothing")
    # The user's own typing still goes through.
    page.type("a", "12345")
    expect(page.value("a"), "123", "typing after made-up events")


def test_keypad_decimal(page, sep: str):
    page.set_values({"d": ""})
    page.element("d").click()
    page.element("d").send_keys("0", Keys.DECIMAL, "5")
    expect(page.value("d"), f"0{sep}5", "the keypad's decimal key types the separator")


def test_enter_and_space(page, sep: str):
    page.set_values(dict(zip(UPPER_INPUTS, ["1", "30", "0", "0", "2", "15", "0", "0"])))
    page.set_values({"e": "", "w": ""})
    page.js("document.getElementById('Command1').focus();")
    page.element("Command1").send_keys(Keys.ENTER)
    expect(page.values(["e", "w"]), [f"1{sep}5", f"2{sep}25"], "Enter on Command1")
    page.js("document.getElementById('Command6').focus();")
    page.element("Command6").send_keys(Keys.SPACE)
    expect(page.values(["a", "e", "w"]), ["", "", ""], "Space on Command6")


def test_tab_cycle(page, sep: str):
    # As on any page, Tab from the last control leaves the page for the
    # browser's own controls (no keyboard trap); the next Tab comes back to a.
    page.js("document.getElementById('a').focus();")
    seen = []
    for _ in range(len(TAB_CYCLE) - 1):
        page.d.switch_to.active_element.send_keys(Keys.TAB)
        seen.append(page.js("return document.activeElement.id;"))
    expect(seen, TAB_CYCLE[1:], "Tab goes round the table's order")
    page.d.switch_to.active_element.send_keys(Keys.TAB)
    if page.tab_returns_from_chrome:
        expect(page.js("return document.activeElement === document.body || !document.hasFocus();"), True,
               "Tab from w leaves the page")
        page.d.switch_to.active_element.send_keys(Keys.TAB)
    expect(page.js("return document.activeElement.id;"), "a", "Tab comes back to a")
    page.js("document.getElementById('w').focus();")
    seen = []
    for _ in range(len(TAB_CYCLE) - 1):
        page.d.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
        seen.append(page.js("return document.activeElement.id;"))
    expect(seen, TAB_CYCLE[-2::-1], "Shift+Tab goes back the same way")
    expect(page.js("return document.querySelectorAll('[tabindex]:not([tabindex=\"0\"])').length;"), 0,
           "no positive tabindex")
    if not page.tab_returns_from_chrome:
        raise Skip("Tab from w to the browser's own controls: " + page.tab_note)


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


def check_boxes(page, table: dict, scale: float, what: str):
    names = list(table["controls"])
    measured = page.js(MEASURE, names)
    wrong = []
    for label, got, want in [("client area", measured["form"][1:], [v * scale for v in table["client"]])] + [
            (name, measured["boxes"][name], [v * scale for v in table["controls"][name]]) for name in names]:
        if any(abs(g - w) > 0.5 for g, w in zip(got, want)):
            wrong.append(f"{label} {[round(v, 2) for v in got]} != {[round(v, 2) for v in want]}")
    if wrong:
        raise AssertionError(f"{what}: boxes differ from the table:\n  " + "\n  ".join(wrong))
    return measured


def test_boxes(page, sep: str, table: dict):
    client_width = table["client"][0]
    try:
        for width in WIDTHS:
            for device_scale in page.device_scales:
                page.set_viewport(width, 740, device_scale)
                measured = check_boxes(page, table, min(1.0, width / client_width),
                                       f"{width} px wide at device scale {device_scale}")
                expect(measured["viewport"], width, "the page lays out at the viewport's width")
                expect(measured["scrollWidth"] <= width, True, f"no horizontal scrolling at {width} px")
    finally:
        page.reset_viewport()
    if page.device_scales == (1,):
        raise Skip("device scale 2: " + page.device_scale_note)


def test_focus_at_start(page, sep: str):
    if not page.js("return document.hasFocus();"):
        if page.chrome_focus_note:
            raise Skip(page.chrome_focus_note)
        raise AssertionError("the page has no focus at the start")
    expect(page.js("return document.activeElement.id;"), "a", "the focus at the start")


def test_spoken_texts(page, sep: str, name_of_a: str):
    expect(page.js("return document.getElementById('a').getAttribute('aria-label');"), name_of_a,
           "the name of a in the browser's language")
    expect(page.js("return document.documentElement.lang;"), "el", "the page's language")
    expect(page.js("return document.getElementById('a').getAttribute('inputmode');"), "decimal", "inputmode")
    expect(page.js("return document.getElementById('dmsconv-status').textContent;"), "",
           "the status line is empty while the page converts")


COLOURS = """
const out = {};
for (const element of document.querySelectorAll('#Form1 > .label, #Form1 > .box')) {
  const style = getComputedStyle(element);
  out[element.id] = [style.color, style.backgroundColor];
}
return out;
"""


def test_forced_colours(page, sep: str):
    # Windows' high contrast: the labels and boxes keep the colours the design
    # fixes for them (their text is legible on those backgrounds only).
    designed = page.js(COLOURS)
    with page.forced_colours():
        expect(page.js("return matchMedia('(forced-colors: active)').matches;"), True, "forced colours emulated")
        expect(page.js(COLOURS), designed, "colours in forced-colours mode")


def test_axe(page, sep: str, axe_path: str, options: dict | None = None):
    """axe-core's rules, with `options` (axe.run's: rules switched on or off)."""
    with open(axe_path, encoding="utf-8") as f:
        page.js(f.read())
    result = page.d.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, arguments[0]).then((r) => done(r.violations.map((v) => ({id: v.id, nodes: v.nodes.map("
        "(n) => ({target: n.target.join(' '), summary: n.failureSummary}))}))), (e) => done(String(e)));",
        options or {})
    problems = []
    for violation in result:
        for node in violation["nodes"]:
            if violation["id"] == "color-contrast" and node["target"] in ALLOWED_CONTRAST:
                continue
            problems.append(f"{violation['id']} {node['target']}: {node['summary']}")
    if problems:
        raise AssertionError("axe-core:\n  " + "\n  ".join(problems))


def test_injected_failure(page, sep: str):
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


def test_odd_languages(page, site: Site, sep: str):
    # A browser may report a list that Intl rejects whole ("C" from WebKitGTK
    # under the C locale): the page still starts, with the separator of the
    # first usable tag.
    try:
        for languages, expected in ODD_LANGUAGES:
            page.open(site.variant_url(languages=languages))
            page.set_values({"d": "", "a": ""})
            page.element("d").click()
            page.element("d").send_keys("0", Keys.DECIMAL, "5")
            expect(page.value("d"), f"0{expected}5", f"the keypad's separator under {languages}")
            page.type("a", "1234")
            expect(page.value("a"), "123", f"a's limit under {languages}")
            page.set_values({"f": f"180{expected}2", "f2": ""})
            page.element("Command2").click()
            expect(page.values(["g", "j"]), ["180", f"0{expected}999999999959073"],
                   f"a conversion under {languages}")
        # The separator kept from an earlier visit counts only for the same
        # languages in the same browser: one kept by another version of the
        # browser (whose number data may differ) is worked out again.
        languages, expected = ODD_LANGUAGES[-1]
        other = "," if expected == "." else "."
        page.js("const kept = JSON.parse(localStorage.getItem('dmsconv decimal separator'));"
                f"kept.browser = 'an earlier version'; kept.separator = '{other}';"
                "localStorage.setItem('dmsconv decimal separator', JSON.stringify(kept));")
        page.open(site.variant_url(languages=languages))
        page.set_values({"d": ""})
        page.element("d").click()
        page.element("d").send_keys("0", Keys.DECIMAL, "5")
        expect(page.value("d"), f"0{expected}5", f"the keypad's separator under {languages}, kept by another browser")
    finally:
        page.open(site.url + "index.html")


def test_c_locale(page, site: Site, sep: str):
    # A browser that really reports the C locale's "C" (WebKitGTK started
    # under LANG=C.UTF-8): the page starts, with the full stop.
    with page.under_c_locale():
        page.open(site.url + "index.html")
        expect(page.js("return navigator.languages.slice();"), ["C"], "the browser's language list")
        page.set_values({"f": "0.5", "f2": ""})
        page.element("Command2").click()
        expect(page.values(["g", "h"]), ["0", "30"], "a conversion with the full stop")


def test_no_webassembly(page, site: Site, sep: str, greek: bool):
    # Where WebAssembly is switched off (iOS Lockdown Mode, a policy): one
    # line in the page says so, in the language of the spoken texts, and the
    # boxes keep their limits. The site and the single file alike.
    try:
        for form in ("index.html", "dmsconv.html"):
            page.open(site.variant_url(no_webassembly=True, page=form), ready=False)
            page.wait("document.getElementById('dmsconv-status').textContent !== ''")
            status = page.js("const line = document.getElementById('dmsconv-status');"
                             "return [line.getAttribute('role'), line.lang, line.textContent,"
                             " line.getBoundingClientRect().height > 0];")
            expect(status[:2], ["status", "el" if greek else "en"], f"{form}: the status line's role and language")
            expect("WebAssembly" in status[2], True, f"{form}: the status line names the cause: {status[2]!r}")
            expect(status[3], True, f"{form}: the status line is seen")
            page.type("a", "12345")
            page.type("b", "123")
            expect(page.values(["a", "b"]), ["123", "12"], f"{form}: the boxes keep their limits")
            page.set_values({"e": "earlier"})
            page.element("Command1").click()
            page.element("Command6").click()
            expect(page.value("e"), "earlier", f"{form}: the buttons do nothing")
    finally:
        page.open(site.url + "index.html")


def test_installable(page, sep: str):
    expect(page.installability_errors(), [], "the site is installable")


def test_no_request_after_load(page, site: Site, sep: str):
    page.require_service_worker()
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


def test_offline_reload(page, site: Site, sep: str):
    page.require_service_worker()
    page.wait("navigator.serviceWorker.controller !== null")
    site.stop()
    page.d.refresh()
    page.wait("document.documentElement.dataset.ready === 'true'")
    page.set_values({"f": f"0{sep}5", "f2": "1"})
    page.element("Command2").click()
    expect(page.values(["g", "h"]), ["0", "30"], "converted offline")


def test_single_file(page, sep: str, path: str):
    page.console()  # what came before
    page.open("file://" + path)
    test_conversions_and_clears(page, sep)
    errors = [line for line in page.console()
              if any(word in line for word in ("Content Security Policy", "Content-Security-Policy", "Refused"))]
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
    args = engines.command_line("browser", ("--site", "--make-page", "--npm-dir", "--source"))
    if args is None:
        return 77
    test_name = f"web.browser.{args.engine}"
    table = json.loads(subprocess.run([args.make_page, "--boxes"], check=True, capture_output=True,
                                      text=True).stdout)
    axe = install_axe(args.npm_dir, args.source)
    single = os.path.abspath(os.path.join(args.site, "dmsconv.html"))

    tally = engines.Tally()
    for language, (sep, name_of_a, greek) in LANGUAGES.items():
        tests = [
            ("focus at the start", test_focus_at_start),
            ("spoken texts", lambda p, s: test_spoken_texts(p, s, name_of_a)),
            ("conversions and clears", test_conversions_and_clears),
            ("limits", test_limits),
            ("input method", test_input_method),
            ("paste", test_paste),
            ("inserted line break", test_inserted_line_break),
            ("surrogate halves", test_surrogate_halves),
            ("made-up events", test_made_up_events),
            ("keypad decimal key", test_keypad_decimal),
            ("Enter and Space", test_enter_and_space),
            ("Tab cycle", test_tab_cycle),
            ("boxes against the table", lambda p, s: test_boxes(p, s, table)),
            ("axe-core", lambda p, s: test_axe(p, s, axe)),
            ("forced colours", test_forced_colours),
            ("injected handler failure", test_injected_failure),
            ("installable", test_installable),
            ("odd language lists", lambda p, s: test_odd_languages(p, site, s)),
            ("the C locale", lambda p, s: test_c_locale(p, site, s)),
            ("no WebAssembly", lambda p, s: test_no_webassembly(p, site, s, greek)),
            ("no request after load", lambda p, s: test_no_request_after_load(p, site, s)),
            ("reload offline", lambda p, s: test_offline_reload(p, site, s)),
            ("single file from file://", lambda p, s: test_single_file(p, s, single)),
        ]

        def run_all(page, served):
            nonlocal site
            site = served
            for name, body in tests:
                tally.run(f"{args.engine} {language} {name}", lambda: body(page, sep),
                          lambda: page.recover(site.url + "index.html"))

        site = None
        tally.in_session(args.engine, language, args.site, f"{args.engine} {language}", run_all)
    return tally.summary(test_name)


if __name__ == "__main__":
    sys.exit(main())
