# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the bash scripts that run Windows programs under Wine
# (tests/win32/run-in-wine.sh, tests/packaging/windows-installer.sh,
# bench/win32/run-startup-bench.sh): an X display of their own for Wine,
# and the end of the Wine server before the display goes.
#
# on_wine_display SCREEN SCRIPT [ARG...]
#   Unless the script already runs on an X server that tools/with-x-server.sh
#   started, runs SCRIPT with its ARGs again there (exec), on one screen of
#   SCREEN (WIDTHxHEIGHTxDEPTH) and with no window manager: Wine places,
#   frames and focuses its windows itself. The server stays up while Wine's
#   programs come and go, and goes once the script has ended; when it does
#   not come up, its output is shown and the exit status is 125.
# stop_wine_server
#   Stops the Wine server of WINEPREFIX and waits for it, while its display
#   is still there. Safe to call more than once, as an EXIT trap does.

on_wine_display() {
  local screen=$1
  shift
  if [[ ${DMSCONV_X_SERVER:-none} != "${DISPLAY:-}" ]]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/with-x-server.sh" --screen "$screen" "$@"
  fi
}

stop_wine_server() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
