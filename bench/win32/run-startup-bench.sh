#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows step of `make bench`: dmsconv.exe's size and start-up under
# Wine against the minimal Win32 window (StartupBench.cpp prints the figures
# and MET or MISSED), and for information against the same window with
# dmsconv.exe's native controls, in the Windows build's Wine prefix, on an
# X display of its own that it stops, with the Wine server, before it ends.
#
#   run-startup-bench.sh RUNS WINDOWS_BUILD
#
# WINDOWS_BUILD is where `make windows` built dmsconv.exe and the benchmark's
# programs (bench/win32/). When they are not there (no cross compiler or Wine
# on this machine) it says so in one line and succeeds.
set -euo pipefail

if (($# != 2)); then
  echo "usage: run-startup-bench.sh RUNS WINDOWS_BUILD" >&2
  exit 2
fi
runs=$1 build=$(realpath -m "$2")
programs=("$build/bench/win32/startup_bench_win32.exe" "$build/bench/win32/minimal_window.exe" "$build/dmsconv.exe"
  "$build/bench/win32/native_controls_window.exe")
for program in "${programs[@]}"; do
  if [[ ! -f $program ]]; then
    echo "run-startup-bench: skipped: $program is not built (make windows; it needs the MinGW-w64 cross compiler and Wine)"
    exit 0
  fi
done

export WINEPREFIX=$build/wineprefix
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEDEBUG=-all

xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 80; i++)); do
  [[ -s $display_file ]] && break
  sleep 0.25
done
number=$(head -n 1 "$display_file")
rm -f "$display_file"
if [[ -z $number ]]; then
  echo "run-startup-bench: Xvfb did not start" >&2
  exit 2
fi
export DISPLAY=:$number

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  wineboot --init >/dev/null 2>&1
fi
# The Wine server stays up from here to the end, so that every start
# measured is that of one process, not of Wine's own services.
wineserver -p
wine cmd /c exit >/dev/null 2>&1

windows_path() {
  wine winepath -w "$1" 2>/dev/null | tr -d '\r'
}
wine "${programs[0]}" --runs "$runs" "$(windows_path "${programs[1]}")" "$(windows_path "${programs[2]}")" \
  "$(windows_path "${programs[3]}")"
