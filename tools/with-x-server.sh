#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one command on a private X server (Xvfb) and stops the server when the
# command ends. Every program of the project that needs an X display gets it
# here: the Qt window's X11 tests, the AT-SPI test, the Windows programs
# under Wine, WebKitGTK in the browser tests, the start-up benchmark and the
# screenshots.
#
#   with-x-server.sh [--screen WxHxD] [--xvfb ARG]... [--openbox] [--] COMMAND [ARG]...
#
#   --screen WxHxD  screen 0's width, height and depth (default 1024x768x24)
#   --xvfb ARG      one more argument for Xvfb, as many times as needed
#                   (--xvfb -dpi --xvfb 96)
#   --openbox       a window manager (openbox), which frames and activates
#                   windows, running before COMMAND starts, with folders of
#                   its own for its configuration, cache and session
#
# The server takes the first free display number itself (-displayfd), so two
# servers starting at the same moment never share one. It listens on no
# TCP port and lets in only holders of a fresh cookie, kept in an authority
# file of its own (-auth). It never resets (-noreset): otherwise it resets
# whenever its last client leaves, and a client connecting during the reset
# is dropped.
#
# COMMAND runs with DISPLAY and XAUTHORITY naming that server and cookie,
# WAYLAND_DISPLAY unset, its standard input the script's, and
# DMSCONV_X_SERVER set to DISPLAY: a program that runs itself again under
# this script when it needs a display tests
# "${DMSCONV_X_SERVER:-none}" = "${DISPLAY:-}" to know that it already has
# one.
#
# The exit status is COMMAND's; when COMMAND fails, the server's output (and
# openbox's) follows on standard error. 125 when a tool is missing or the
# server or openbox does not come up, after their output. However the script
# ends (COMMAND's end, INT, TERM or HUP, or an error of its own), COMMAND is
# ended first (SIGTERM: a command started in the background ignores SIGINT;
# SIGKILL after 10 s), then openbox, then the server, and the work folder is
# removed. The servers die with the script even if it is killed outright
# (setpriv --pdeathsig).
set -uo pipefail

me=${0##*/}
usage() {
    echo "usage: $me [--screen WxHxD] [--xvfb ARG]... [--openbox] [--] COMMAND [ARG]..." >&2
    exit 125
}
screen=1024x768x24 xvfb_args=() openbox=
while (($#)); do
    case $1 in
    --screen | --xvfb) (($# >= 2)) || usage ;;&
    --screen) screen=$2 && shift 2 ;;
    --xvfb) xvfb_args+=("$2") && shift 2 ;;
    --openbox) openbox=yes && shift ;;
    --) shift && break ;;
    -*) usage ;;
    *) break ;;
    esac
done
(($#)) || usage
[[ $screen =~ ^[0-9]+x[0-9]+x[0-9]+$ ]] || { echo "$me: --screen $screen is not WIDTHxHEIGHTxDEPTH" >&2; exit 125; }
for tool in Xvfb xauth setpriv ${openbox:+openbox}; do
    command -v "$tool" >/dev/null || { echo "$me: $tool is not installed" >&2; exit 125; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/dmsconv-x.XXXXXX") || exit 125
logs=("$work/xvfb.log")
xvfb_pid='' wm_pid='' command_pid=''

# Ends process PID with SIGNAL, after at most GRACE tenths of a second with
# SIGKILL, and reaps it.
end_process() { # PID SIGNAL GRACE
    local tries=0
    kill -s "$2" "$1" 2>/dev/null || true
    while kill -0 "$1" 2>/dev/null && ((tries++ < $3)); do
        sleep 0.1
    done
    kill -s KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null
}

show_logs() {
    local log
    for log in "${logs[@]}"; do
        [[ -s $log ]] && { echo "--- ${log##*/}" >&2; cat "$log" >&2; }
    done
}

finish() {
    local status=$?
    trap '' INT TERM HUP
    [[ -n $command_pid ]] && end_process "$command_pid" TERM 100
    [[ -n $wm_pid ]] && end_process "$wm_pid" TERM 50
    [[ -n $xvfb_pid ]] && end_process "$xvfb_pid" TERM 50
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# fail MESSAGE: the servers' output, then MESSAGE, and the end with 125.
fail() {
    show_logs
    echo "$me: $1" >&2
    exit 125
}

# Waits up to TENTHS tenths of a second for CHECK to succeed while process
# PID (the server NAME) runs.
wait_for() { # NAME PID TENTHS CHECK...
    local name=$1 pid=$2 tenths=$3 tries=0
    shift 3
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || fail "$name ended while starting"
        ((tries++ < tenths)) || fail "$name did not start"
        sleep 0.1
    done
}

# The server takes every cookie in its authority file, whatever display it
# is filed under; clients look theirs up under the display's number, added
# once the number is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
xauth -q add :0 MIT-MAGIC-COOKIE-1 "$cookie" || fail "xauth failed"

# The script's standard input, for COMMAND alone (a command started in the
# background would otherwise read /dev/null).
exec 9<&0 || exec 9</dev/null
setpriv --pdeathsig TERM Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$XAUTHORITY" \
    -screen 0 "$screen" "${xvfb_args[@]}" 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 9<&- &
xvfb_pid=$!
# A whole line: the number and its line end.
read_number() { read -r number 2>/dev/null <"$work/display"; }
wait_for Xvfb "$xvfb_pid" 300 read_number
[[ $number =~ ^[0-9]+$ ]] || fail "Xvfb gave the display number '$number'"
xauth -q add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" || fail "xauth failed"
export DISPLAY=:$number DMSCONV_X_SERVER=:$number
unset WAYLAND_DISPLAY

if [[ -n $openbox ]]; then
    logs+=("$work/openbox.log")
    mkdir -m 0700 "$work/openbox" "$work/openbox/config" "$work/openbox/cache" "$work/openbox/data" \
        "$work/openbox/runtime"
    XDG_CONFIG_HOME=$work/openbox/config XDG_CACHE_HOME=$work/openbox/cache XDG_DATA_HOME=$work/openbox/data \
        XDG_RUNTIME_DIR=$work/openbox/runtime setpriv --pdeathsig TERM \
        openbox --startup "touch '$work/openbox/ready'" </dev/null >"$work/openbox.log" 2>&1 9<&- &
    wm_pid=$!
    # A window mapped while openbox is still starting may be left unmapped.
    wait_for openbox "$wm_pid" 100 test -e "$work/openbox/ready"
fi

# In the background, so that a signal reaches the script at once.
"$@" <&9 9<&- &
command_pid=$!
exec 9<&-
status=0
wait "$command_pid" || status=$?
command_pid=''
((status == 0)) || show_logs
exit "$status"
