#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window's phone arrangement (layout/PhoneLayout.h), in one browser
engine, at the widths of phones: 320, 360, 390 and 412 CSS pixels, at device
scales 2 and 3 where the engine can set them, with touch where it can be
emulated. At each width and scale:

 - every text box and button (and the focusable picture boxes) at least
   44 x 44 CSS pixels, and at least 8 apart from every other;
 - no two controls overlapping, none outside the viewport, no horizontal
   scrolling;
 - every control's text at least 16 pixels (no zoom on focus);
 - the upper panel's two decimal results, at their longest in
   tests/oracle/conversions.tsv, shown whole in their boxes.

At each width (first scale only): a conversion of each panel from
conversions.tsv and every clear, tapped; the Tab cycle and the Enter key's
way through the text boxes (the phone keyboard's "next"); axe-core with its
target-size rule on. The sizes are checked too at 500 and 695 pixels, the
widest the arrangement is used at. Then a landscape phone (780 x 360) gets
the window, with nothing to scroll sideways, and there Enter moves nothing.

    phone-test.py --engine chromium|firefox|webkit --site BUILD_WEB --npm-dir DIR --source SOURCE

Prints the smallest target, the smallest text and the widest row measured.
Exit status 77 (skipped) only where the engine, its driver or Selenium is
missing."""

import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import engines  # noqa: E402
from engines import Keys, Skip, expect  # noqa: E402

browser_test = importlib.import_module("browser-test")

WIDTHS = (320, 360, 390, 412)
# Wider screens that still get the arrangement, where it stops growing and
# just under the window's width: their sizes only, at the first scale.
WIDER = (500, 695)
HEIGHT = 780
LANGUAGE, SEPARATOR = "el-GR", ","
MIN_TARGET, MIN_GAP, MIN_TEXT = 44, 8, 16
# axe-core's rule of the targets' size and spacing, off by default.
TARGET_SIZE_ON = {"rules": {"target-size": {"enabled": True}}}

MEASURE = """
const out = {controls: {}, scrollWidth: document.documentElement.scrollWidth, viewport: innerWidth,
             grid: getComputedStyle(document.getElementById('Form1')).display === 'grid'};
for (const element of document.querySelectorAll('#Form1 > .label, #Form1 > .box, #Form1 > .button, #Form1 > .picture')) {
  const r = element.getBoundingClientRect();
  const style = getComputedStyle(element);
  out.controls[element.id] = {box: [r.left, r.top, r.right, r.bottom], kind: element.className,
                              font: parseFloat(style.fontSize)};
}
return out;
"""

# The width a text needs in its box: the text in the box's font, its
# padding and its border.
TEXT_FITS = """
const box = document.getElementById(arguments[0]);
box.value = arguments[1];
const style = getComputedStyle(box);
const context = document.createElement('canvas').getContext('2d');
context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
const needed = context.measureText(arguments[1]).width + parseFloat(style.paddingLeft)
  + parseFloat(style.paddingRight) + parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth);
return [needed, box.getBoundingClientRect().width, box.scrollWidth <= box.clientWidth];
"""


def oracle_rows(source: str):
    """The rows of conversions.tsv: (panel, separator, texts)."""
    rows = []
    with open(os.path.join(source, "tests", "oracle", "conversions.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            columns = [c.replace("\\t", "\t").replace("\\\\", "\\") for c in line.rstrip("\n").split("\t")]
            rows.append((columns[0], columns[1], columns[2:]))
    return rows


class Figures:
    """The extremes measured, for the closing lines."""

    def __init__(self):
        self.target = None  # (area, width, height, name, where)
        self.text = None    # (pixels, name, where)
        self.row = None     # (needed, available, name, where)

    def report(self, engine: str):
        if self.target:
            _, w, h, name, where = self.target
            print(f"figures {engine}: smallest target {name} {w:.1f} x {h:.1f} px ({where})")
        if self.text:
            print(f"figures {engine}: smallest text {self.text[1]} {self.text[0]:g} px ({self.text[2]})")
        if self.row:
            needed, available, name, where = self.row
            print(f"figures {engine}: widest row: {name}'s longest text needs {needed:.1f} of its "
                  f"{available:.1f} px ({where})")


def separation(a, b) -> float:
    """The distance between two rectangles along the axis that parts them."""
    return max(b[0] - a[2], a[0] - b[2], b[1] - a[3], a[1] - b[3])


def check_geometry(page, where: str, figures: Figures, longest: dict):
    m = page.js(MEASURE)
    expect(m["grid"], True, f"{where}: the phone arrangement")
    expect(m["viewport"], int(where.split()[0]), f"{where}: the viewport's width")
    expect(m["scrollWidth"] <= m["viewport"], True, f"{where}: no horizontal scrolling ({m['scrollWidth']} px)")
    controls = m["controls"]
    expect(len(controls), 58, f"{where}: the controls")
    problems = []
    targets = {name: c for name, c in controls.items() if c["kind"] != "label"}
    for name, c in controls.items():
        left, top, right, bottom = c["box"]
        if left < -0.01 or right > m["viewport"] + 0.01:
            problems.append(f"{name} outside the viewport: {c['box']}")
        if c["font"] < MIN_TEXT:
            problems.append(f"{name}'s text {c['font']} px")
        if figures.text is None or c["font"] < figures.text[0]:
            figures.text = (c["font"], name, where)
    for name, c in targets.items():
        width, height = c["box"][2] - c["box"][0], c["box"][3] - c["box"][1]
        if width < MIN_TARGET - 0.01 or height < MIN_TARGET - 0.01:
            problems.append(f"{name} {width:.2f} x {height:.2f} px")
        if figures.target is None or width * height < figures.target[0]:
            figures.target = (width * height, width, height, name, where)
    names = list(controls)
    for n, first in enumerate(names):
        for second in names[:n]:
            gap = separation(controls[first]["box"], controls[second]["box"])
            if gap < -0.01:
                problems.append(f"{first} overlaps {second}")
            elif first in targets and second in targets and gap < MIN_GAP - 0.01:
                problems.append(f"{first} and {second} {gap:.2f} px apart")
    for name, text in longest.items():
        needed, available, scrolls_not = page.js(TEXT_FITS, name, text)
        if needed > available + 0.01 or not scrolls_not:
            problems.append(f"{name} shows {text!r} cut: it needs {needed:.1f} of {available:.1f} px")
        if figures.row is None or needed / available > figures.row[0] / figures.row[1]:
            figures.row = (needed, available, name, where)
    page.set_values({name: "" for name in longest})
    if problems:
        raise AssertionError(f"{where}:\n  " + "\n  ".join(problems))


# ---- touch, per engine


def start_touch(page):
    if page.engine == "chromium":
        page.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})


def tap(page, name: str):
    """A finger's tap at the middle of control `name`."""
    page.js("document.getElementById(arguments[0]).scrollIntoView({block: 'center', behavior: 'instant'});", name)
    x, y = page.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                   "return [r.left + r.width / 2, r.top + r.height / 2];", name)
    if page.engine == "chromium":
        page.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        page.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    elif page.engine == "firefox":
        page.d.perform_actions([{
            "type": "pointer", "id": "phone-test-finger", "parameters": {"pointerType": "touch"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                        {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])
    else:
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        from selenium.webdriver.common.actions import interaction
        actions = ActionBuilder(page.d, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        actions.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
        actions.perform()


# Notes the kind of pointer each press on a button comes from.
TAP_PROBE = """
if (!window.__taps) {
  for (const button of document.querySelectorAll('button'))
    button.addEventListener('pointerdown', (event) => window.__taps.push(event.pointerType));
}
window.__taps = [];
"""


def test_taps(page, rows):
    page.js(TAP_PROBE)
    tap(page, "Command6")
    kinds = page.js("return window.__taps.slice();")
    if "touch" not in kinds:
        raise Skip(f"the engine's tap arrives as {kinds or 'nothing'}, not as a touch")
    upper = next(r for r in rows if r[0] == "1" and r[1] == SEPARATOR and r[2][0] != "")
    lower = next(r for r in rows if r[0] == "2" and r[1] == SEPARATOR and r[2][0] != "" and r[2][1] != "")
    for (panel, _, texts), button, inputs, outputs in (
            (upper, "Command1", browser_test.UPPER_INPUTS, browser_test.UPPER_INPUTS + ["e", "w"]),
            (lower, "Command2", ["f", "f2"], ["f", "f2"] + browser_test.LOWER_OUTPUTS)):
        page.set_values({name: "earlier" for name in browser_test.TEXT_BOXES})
        page.set_values(dict(zip(inputs, texts)))
        tap(page, button)
        expect(page.values(outputs), texts[len(inputs):], f"panel {panel} tapped: {texts[:len(inputs)]}")
    for button, emptied in browser_test.CLEARS.items():
        page.set_values({name: "x" + name for name in browser_test.TEXT_BOXES})
        tap(page, button)
        expect(page.values(browser_test.TEXT_BOXES),
               ["" if name in emptied else "x" + name for name in browser_test.TEXT_BOXES],
               f"{button} tapped empties its fields and no other")


def focus_walk(page, key, steps: int) -> list:
    """The ids the focus goes through from `a` on, `key` pressed `steps` times."""
    page.js("document.getElementById('a').focus();")
    seen = []
    for _ in range(steps):
        page.d.switch_to.active_element.send_keys(key)
        seen.append(page.js("return document.activeElement.id;"))
    return seen


def test_tab_and_enter(page):
    cycle = browser_test.TAB_CYCLE
    expect(focus_walk(page, Keys.TAB, len(cycle) - 1), cycle[1:],
           "Tab in the phone arrangement goes round the table's order")
    boxes = [name for name in cycle if name in browser_test.TEXT_BOXES]
    page.set_values({name: "1" for name in boxes})
    expect(focus_walk(page, Keys.ENTER, len(boxes) - 1), boxes[1:],
           "Enter moves on to the next text box in the Tab order")
    page.d.switch_to.active_element.send_keys(Keys.ENTER)
    expect(page.js("return document.activeElement.tagName;"), "BODY", "Enter in the last box closes the keyboard")
    expect(page.values(boxes), ["1"] * len(boxes), "Enter converts nothing")
    expect(page.js("return [...document.querySelectorAll('input')].map((e) => e.getAttribute('enterkeyhint'));"),
           ["next"] * (len(boxes) - 1) + ["done"], "each box's Enter key says what it does")



def test_separator_key(page):
    """A phone's decimal pad offers the separator of the phone's region: either one goes in as the window's."""
    other = "." if SEPARATOR == "," else ","
    page.set_values({"d": "", "f": ""})
    page.type("d", "0" + other + "5")
    page.type("f", "1" + SEPARATOR + "2")
    expect(page.values(["d", "f"]), ["0" + SEPARATOR + "5", "1" + SEPARATOR + "2"],
           "in the phone arrangement the other separator types the window's")


def test_landscape(page):
    page.set_viewport(780, 360, page.device_scales[-1])
    m = page.js(MEASURE)
    expect(m["grid"], False, "780 x 360: the window's arrangement")
    expect(m["scrollWidth"] <= 780, True, "780 x 360: no horizontal scrolling")
    page.js("document.getElementById('a').focus();")
    page.d.switch_to.active_element.send_keys(Keys.ENTER)
    expect(page.js("return document.activeElement.id;"), "a", "Enter in a box of the window moves nothing")
    other = "." if SEPARATOR == "," else ","
    page.set_values({"d": ""})
    page.type("d", "0" + other + "5")
    expect(page.values(["d"]), ["0" + other + "5"], "in the window's arrangement a separator key types itself")


def main() -> int:
    args = engines.command_line("phone", ("--site", "--npm-dir", "--source"))
    if args is None:
        return 77
    test_name = f"web.phone.{args.engine}"
    axe = browser_test.install_axe(args.npm_dir, args.source)
    rows = oracle_rows(args.source)
    # The upper panel's results at their longest.
    longest = {name: max((r[2][16 + n] for r in rows if r[0] == "1" and r[1] == SEPARATOR), key=len)
               for n, name in enumerate(("e", "w"))}
    figures = Figures()
    tally = engines.Tally()

    def run_all(page, site):
        def run(name, body):
            tally.run(f"{args.engine} {name}", body, lambda: page.recover(site.url + "index.html"))

        start_touch(page)
        # A phone's device scales, where the engine sets one per page.
        scales = (2, 3) if len(page.device_scales) > 1 else page.device_scales
        def sizes_at(width, scale):
            where = f"{width} x {HEIGHT} at device scale {scale}"

            def geometry():
                page.set_viewport(width, HEIGHT, scale)
                check_geometry(page, where, figures, longest)

            run(f"sizes, spacing and text at {where}", geometry)

        for width in WIDTHS:
            for n, scale in enumerate(scales):
                sizes_at(width, scale)
                if n > 0:
                    continue
                run(f"tapped conversions and clears at {width}", lambda: test_taps(page, rows))
                run(f"Tab and Enter at {width}", lambda: test_tab_and_enter(page))
                run(f"the separator key at {width}", lambda: test_separator_key(page))
                run(f"axe-core with target-size at {width}", lambda: browser_test.test_axe(page, SEPARATOR, axe, TARGET_SIZE_ON))
        for width in WIDER:
            sizes_at(width, scales[0])
        if scales == (1,):
            tally.skips += 1
            print(f"skip {args.engine} device scales 2 and 3: {page.device_scale_note}")
        run("a landscape phone, 780 x 360", lambda: test_landscape(page))

    tally.in_session(args.engine, LANGUAGE, args.site, args.engine, run_all, phone=True)
    figures.report(args.engine)
    return tally.summary(test_name)


if __name__ == "__main__":
    sys.exit(main())
