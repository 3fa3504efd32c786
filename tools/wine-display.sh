# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the bash scripts that run Windows programs under Wine
# (tests/win32/run-in-wine.sh, tests/packaging/windows-installer.sh,
# bench/win32/run-startup-bench.sh): an X display of their own for Wine,
# and the end of both.
#
# start_wine_display SCREEN LOG
#   Starts Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH) on the first
#   free display number, which Xvfb picks itself and writes to a file, with
#   its output in LOG; -noreset keeps it up while programs come and go.
#   Waits up to 20 s for it, then exports DISPLAY and unsets WAYLAND_DISPLAY
#   (Wine's X11 driver is the one used). When it does not come up, prints
#   LOG and returns 1.
# stop_wine_display
#   Stops the Wine server of WINEPREFIX and waits for it, then the display:
#   the server goes first, while its display is still there. Safe to call
#   before start_wine_display and more than once, as an EXIT trap does.
wine_display_pid=

start_wine_display() {
  local screen=$1 log=$2 number_file number='' tries
  number_file=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$screen" 3>"$number_file" >"$log" 2>&1 &
  wine_display_pid=$!
  for ((tries = 0; tries < 200; tries++)); do
    [[ -s $number_file ]] && break
    kill -0 "$wine_display_pid" 2>/dev/null || break
    sleep 0.1
  done
  number=$(head -n 1 "$number_file")
  rm -f "$number_file"
  if [[ -z $number ]]; then
    echo "${0##*/}: Xvfb did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  export DISPLAY=:$number
  unset WAYLAND_DISPLAY
}

stop_wine_display() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [[ -n $wine_display_pid ]]; then
    kill "$wine_display_pid" 2>/dev/null || true
    wait "$wine_display_pid" 2>/dev/null || true
    wine_display_pid=
  fi
}
