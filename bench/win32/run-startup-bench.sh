#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows step of `make bench`: dmsconv.exe's size and start-up under
# Wine against the window with dmsconv.exe's native controls and none of its
# code (StartupBench.cpp prints the figures and MET or MISSED), and for
# information against the minimal Win32 window, in the Windows build's Wine
# prefix, on an X display of its own that it stops, with the Wine server,
# before it ends.
#
#   run-startup-bench.sh RUNS WINDOWS_BUILD
#
# WINDOWS_BUILD is where `make windows` built dmsconv.exe and the benchmark's
# programs (bench/win32/). When they are not there (no cross compiler or Wine
# on this machine) it says so in one line and exits with 2, as when a program
# cannot be measured: its goals are not MET.
set -euo pipefail

if (($# != 2)); then
  echo "usage: run-startup-bench.sh RUNS WINDOWS_BUILD" >&2
  exit 2
fi
if [[ -z $2 ]]; then
  echo "run-startup-bench: not run: no Windows build named (DMSCONV_WINDOWS_BUILD, which the bench preset sets)"
  exit 2
fi
runs=$1 build=$(realpath -m "$2")
programs=("$build/bench/win32/startup_bench_win32.exe" "$build/bench/win32/minimal_window.exe"
  "$build/bench/win32/native_controls_window.exe" "$build/dmsconv.exe")
for program in "${programs[@]}"; do
  if [[ ! -f $program ]]; then
    echo "run-startup-bench: not run: $program is not built (make windows; it needs the MinGW-w64 cross compiler and Wine)"
    exit 2
  fi
done
. "$(dirname "$0")/../../tools/wine-display.sh"
on_wine_display 1024x768x24 "$0" "$@"

export WINEPREFIX=$build/wineprefix
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEDEBUG=-all

trap stop_wine_server EXIT

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  wineboot --init >/dev/null 2>&1
  # The server that made the prefix must be gone before a persistent one
  # can start.
  wineserver -w
fi
# The Wine server stays up from here to the end, so that every start
# measured is that of one process, not of Wine's own services.
wineserver -p
wine cmd /c exit >/dev/null 2>&1

windows_path() {
  wine winepath -w "$1" 2>/dev/null | tr -d '\r'
}
# The ratios depend on the machine's load: other work slows the minimal
# window's start down more than dmsconv.exe's, and the ratios come out
# lower than on a quiet machine. The load is printed beside them, with a
# warning when other work kept more than half the cores busy.
load_before=$(cut -d' ' -f1 /proc/loadavg)
status=0
wine "${programs[0]}" --runs "$runs" "$(windows_path "${programs[1]}")" "$(windows_path "${programs[2]}")" \
  "$(windows_path "${programs[3]}")" || status=$?
cores=$(nproc)
echo "  load average before the run: $load_before on $cores cores"
if awk -v load="$load_before" -v cores="$cores" 'BEGIN { exit !(load > cores / 2) }'; then
  echo "  warning: the machine was busy; run it again on a quiet machine for figures to compare"
fi
exit "$status"
