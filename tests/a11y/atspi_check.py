#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as a screen reader sees it, through AT-SPI.

Runs on a private X server (Xvfb, 1024x768 at 96 dpi: the script runs
itself again under tools/with-x-server.sh), starts a private D-Bus session
bus and the AT-SPI bus and registry, then dmsconv under the given locale
with accessibility on, and walks its accessible tree with pyatspi, as Orca would:

- the top level is a frame named by the window title;
- every text box, button and picture has a name and a description of its own,
  in the expected language; the labels speak their captions;
- Tab moves the focus through the controls in the designed order;
- typing through EditableText and pressing the conversion button through the
  Action interface writes the result, read back through Text;
- the text boxes' context menu and the action descriptions are in the
  expected language.

Everything started here is stopped here. The script makes itself the
"subreaper" of its descendants, so daemons that detach from their parents
(the AT-SPI bus and registry) still end up as its children: it stops and
reaps them all, and fails if one will not go.

Usage: atspi_check.py PROGRAM LAYOUT_H LANGUAGE SEPARATOR VARIABLE=VALUE...
  LANGUAGE: what to expect: el (Greek names, Greek menu), en (source texts),
  de (source names, German menu from Qt's own translations).
  SEPARATOR: the decimal separator of the program's locale.
  VARIABLE=VALUE: the program's locale environment (LANG, LANGUAGE, ...); the
  locales need not be installed, Qt reads their names.
"""

import ctypes
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

# The focus cycle of the window, in the designed order; Tab from the last
# returns to the first.
TAB_CYCLE = [
    "a", "b", "c", "d", "e", "Command1", "f", "Command2", "g", "h", "i", "j",
    "g2", "h2", "i2", "j2", "f2", "Command3", "Command4", "Command5",
    "a2", "b2", "c2", "d2", "Command6", "Command7", "Command8",
    "e2(0)", "Picture1", "Picture2", "e2(1)", "w",
]

# What each language expects: the context menu of a text box (mnemonics
# removed, shortcuts aside), the description of a button's press action, and
# whether the spoken names are Greek.
EXPECTED = {
    "el": {
        "menu": ["Αναίρεση", "Επανάληψη", "Αποκοπή", "Αντιγραφή", "Επικόλληση", "Διαγραφή", "Επιλογή όλων"],
        "press": "Εκτελεί την ενέργεια",
        "greek_names": True,
    },
    "en": {
        "menu": ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"],
        "press": "Triggers the action",
        "greek_names": False,
    },
    "de": {
        "menu": ["Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren", "Einfügen", "Löschen",
                 "Alles auswählen"],
        "press": "Aktion auslösen",
        "greek_names": False,
    },
}

TWIPS_PER_PIXEL = 15
TITLE = "ΒΕΡΤΙΜΟΣ - GPS"
XK_TAB = 0xFF09
XK_ESCAPE = 0xFF1B

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def has_greek(text):
    return any("\u0370" <= ch <= "\u03ff" or "\u1f00" <= ch <= "\u1fff" for ch in text)


def read_layout(path):
    """name -> (kind, left px, top px, caption) from the layout table."""
    with open(path, encoding="utf-8") as source:
        text = source.read()
    rows = re.findall(r'\{Kind::(\w+),\s*u"([^"]+)",\s*(\d+),\s*(\d+),\s*\d+,\s*\d+,\s*u"([^"]*)"', text)
    layout = {name: (kind, int(left) // TWIPS_PER_PIXEL, int(top) // TWIPS_PER_PIXEL, caption)
              for kind, name, left, top, caption in rows}
    if len(layout) != 58:
        sys.exit("cannot read the layout table of %s (%d rows)" % (path, len(layout)))
    return layout


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """probe() until it returns something true; None after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the object may not be there yet
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            print("timed out waiting for " + what, flush=True)
            return None
        time.sleep(interval)


# --- processes ---------------------------------------------------------------

PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("prctl(PR_SET_CHILD_SUBREAPER) failed")


def children():
    """Process ids whose parent is this process (live or not yet reaped)."""
    me = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == me:
            found.append(int(entry))
    return found


def stop_everything(started):
    """Stops what was started, newest first, then every other descendant."""
    for process in reversed(started):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    deadline = time.monotonic() + 5
    signalled = set()
    while True:
        try:
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
        except ChildProcessError:
            pass
        left = children()
        if not left:
            return True
        if time.monotonic() > deadline:
            for pid in left:
                os.kill(pid, signal.SIGKILL)
            check(False, "processes still running after the test: %s" % left)
            deadline = time.monotonic() + 5
        for pid in left:
            if pid not in signalled:
                os.kill(pid, signal.SIGTERM)
                signalled.add(pid)
        time.sleep(0.05)


WITH_X_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "with-x-server.sh")


def run_on_private_x_server():
    """Runs this script again under with-x-server.sh, unless it runs there."""
    if os.environ.get("DMSCONV_X_SERVER", "none") == os.environ.get("DISPLAY"):
        return
    os.execv(WITH_X_SERVER, [WITH_X_SERVER, "--screen", "1024x768x24", "--xvfb", "-dpi", "--xvfb", "96",
                             sys.executable, os.path.abspath(__file__)] + sys.argv[1:])


def start_session_bus(started, env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    started.append(bus)
    address = bus.stdout.readline().strip()
    if not address:
        sys.exit("dbus-daemon did not start")
    env["DBUS_SESSION_BUS_ADDRESS"] = address


# --- the checks --------------------------------------------------------------


def find_application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def controls_by_name(pyatspi, frame, layout):
    """The frame's children, named as in the layout table by their position."""
    origin = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    at = {(left, top): name for name, (kind, left, top, caption) in layout.items()}
    found = {}
    for child in frame:
        extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        name = at.get((extents.x - origin.x, extents.y - origin.y))
        if name is not None:
            found[name] = child
    return found


def focused(pyatspi, controls):
    names = []
    for name, accessible in controls.items():
        accessible.clearCache()
        if accessible.getState().contains(pyatspi.STATE_FOCUSED):
            names.append(name)
    return names[0] if len(names) == 1 else None


def check_names(pyatspi, layout, controls, expected):
    spoken = {name: controls[name] for name, row in layout.items() if row[0] != "Label"}
    for name, accessible in spoken.items():
        text = accessible.name
        check(text.strip() != "", "%s has no accessible name" % name)
        check(accessible.description.strip() != "", "%s has no accessible description" % name)
        for what, value in (("name", text), ("description", accessible.description)):
            if expected["greek_names"]:
                check(has_greek(value), "%s: %s %r is not in Greek" % (name, what, value))
            else:
                check(not has_greek(value), "%s: %s %r is not in the source language" % (name, what, value))
    names = [accessible.name for accessible in spoken.values()]
    check(len(set(names)) == len(names), "accessible names are not distinct: %s" % sorted(names))

    roles = {"TextBox": pyatspi.ROLE_TEXT, "Button": pyatspi.ROLE_PUSH_BUTTON,
             "Picture": pyatspi.ROLE_IMAGE, "Label": pyatspi.ROLE_LABEL}
    for name, (kind, left, top, caption) in layout.items():
        accessible = controls[name]
        check(accessible.getRole() == roles[kind],
              "%s: role %s, expected %s" % (name, accessible.getRoleName(), kind))
        if kind == "Label":
            check(accessible.name == caption, "label %s speaks %r, not its caption %r"
                  % (name, accessible.name, caption))


def check_tab_cycle(pyatspi, controls):
    # The window opens with the focus in the first field. A click on a label
    # (which never takes the focus) brings the window forward, as a user would
    # on a desktop, without moving the focus.
    title = controls["Label3"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(title.x + title.width // 2, title.y + title.height // 2, "b1c")
    start = wait_for("the focus in %s" % TAB_CYCLE[0], lambda: focused(pyatspi, controls) == TAB_CYCLE[0])
    if not check(start, "the focus is not in %s when the window opens (%s)"
                 % (TAB_CYCLE[0], focused(pyatspi, controls))):
        return
    seen = [TAB_CYCLE[0]]

    def moved():
        now = focused(pyatspi, controls)
        return now if now != seen[-1] else None

    for expected_next in TAB_CYCLE[1:] + TAB_CYCLE[:1]:
        pyatspi.Registry.generateKeyboardEvent(XK_TAB, None, pyatspi.KEY_SYM)
        now = wait_for("the focus to leave %s" % seen[-1], moved, timeout=5)
        seen.append(now or "?")
        if now != expected_next:
            break
    check(seen == TAB_CYCLE + TAB_CYCLE[:1], "Tab cycle %s, expected %s" % (seen, TAB_CYCLE + TAB_CYCLE[:1]))


def check_conversion(pyatspi, controls, expected, sep):
    inputs = {"a": "23", "b": "30", "c": "15", "d": "0" + sep + "5", "a2": "38", "b2": "0", "c2": "0", "d2": "0"}
    for name, text in inputs.items():
        controls[name].queryEditableText().setTextContents(text)
        check(controls[name].queryText().getText(0, -1) == text, "%s does not read back %r" % (name, text))
    button = controls["Command1"].queryAction()
    actions = {button.getName(i): i for i in range(button.nActions)}
    if not check("Press" in actions, "Command1 offers no Press action: %s" % list(actions)):
        return
    check(button.getDescription(actions["Press"]) == expected["press"],
          "press action described as %r, expected %r" % (button.getDescription(actions["Press"]), expected["press"]))
    button.doAction(actions["Press"])
    want = {"e": "23" + sep + "5043055555556", "w": "38"}

    def results():
        got = {name: controls[name].queryText().getText(0, -1) for name in want}
        return got if got == want else None

    got = wait_for("the conversion", results)
    check(got == want, "after ΜΕΤΑΤΡΟΠΗ  1 >>: %s, expected %s"
          % ({name: controls[name].queryText().getText(0, -1) for name in want}, want))


def check_context_menu(pyatspi, controls, expected):
    # A popup menu is no child of the application: a screen reader learns of
    # it from the events it sends when it shows.
    from gi.repository import GLib

    shown = []

    def on_showing(event):
        if event.detail1 == 1 and event.source.getRole() in (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU):
            shown.append(event.source)

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
    field = controls["f"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(field.x + field.width // 2, field.y + field.height // 2, "b3c")

    def menu():
        while GLib.MainContext.default().iteration(False):
            pass
        return shown[-1] if shown else None

    popup = wait_for("the context menu", menu)
    pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
    if not check(popup is not None, "no context menu on a right click in f"):
        return
    # An entry's name is its text, then a tab and the shortcut, if any.
    entries = [item.name.split("\t")[0] for item in popup if item.getRole() == pyatspi.ROLE_MENU_ITEM]
    check(entries == expected["menu"], "context menu %s, expected %s" % (entries, expected["menu"]))
    pyatspi.Registry.generateKeyboardEvent(XK_ESCAPE, None, pyatspi.KEY_SYM)


def run_checks(program_pid, layout, language, separator):
    import pyatspi  # after DBUS_SESSION_BUS_ADDRESS and DISPLAY are set

    expected = EXPECTED[language]
    app = wait_for("dmsconv on the AT-SPI bus", lambda: find_application(pyatspi, program_pid), timeout=30)
    if not check(app is not None, "dmsconv does not appear on the AT-SPI bus"):
        return
    frame = app[0]
    check(frame.getRole() == pyatspi.ROLE_FRAME, "the top level is a %s, not a frame" % frame.getRoleName())
    check(frame.name == TITLE, "the top level is named %r, not %r" % (frame.name, TITLE))

    controls = controls_by_name(pyatspi, frame, layout)
    missing = sorted(set(layout) - set(controls))
    if not check(not missing, "controls not found by position: %s" % missing):
        return
    check_names(pyatspi, layout, controls, expected)
    check_tab_cycle(pyatspi, controls)
    check_conversion(pyatspi, controls, expected, separator)
    check_context_menu(pyatspi, controls, expected)


def main():
    if len(sys.argv) < 6 or sys.argv[3] not in EXPECTED or not all("=" in arg for arg in sys.argv[5:]):
        sys.exit(__doc__)
    program, layout_path, language, separator = sys.argv[1:5]
    locale = dict(arg.split("=", 1) for arg in sys.argv[5:])
    layout = read_layout(layout_path)
    run_on_private_x_server()

    become_subreaper()
    # Stopped from outside (a test timeout): still stop what was started.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit("stopped by signal %d" % signum))
    started = []
    runtime = tempfile.TemporaryDirectory(prefix="dmsconv-atspi-")
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": runtime.name,
        "XDG_RUNTIME_DIR": runtime.name,
        "XDG_CONFIG_HOME": os.path.join(runtime.name, "config"),
        "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
        "LANG": "C.UTF-8",
        "GSETTINGS_BACKEND": "memory",
        "DISPLAY": os.environ["DISPLAY"],
        "XAUTHORITY": os.environ["XAUTHORITY"],
    }
    try:
        start_session_bus(started, env)
        # The AT-SPI bus; the registry is started on it when first asked for.
        started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env))
        os.environ.update(env)
        # The locale is the program's alone.
        program_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", **locale)
        dmsconv = subprocess.Popen([program], env=program_env)
        started.append(dmsconv)
        run_checks(dmsconv.pid, layout, language, separator)
        check(dmsconv.poll() is None, "dmsconv ended during the test")
    finally:
        stop_everything(started)
        runtime.cleanup()
    where = " ".join(sys.argv[5:])
    if failures:
        print("%d check(s) failed under %s" % (len(failures), where))
        return 1
    print("all checks passed under %s" % where)
    return 0


if __name__ == "__main__":
    sys.exit(main())
