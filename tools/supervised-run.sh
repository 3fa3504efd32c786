# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by a script that runs one program beside helper processes it starts
# (a compositor, a bus, a listener), in a work folder of its own ($work, set
# before sourcing): tests/ui/run-on-wayland.sh, tests/ui/run-on-x11.sh (whose
# X server tools/with-x-server.sh starts) and bench/with-screen-reader.sh.
#
# started PID: stops PID when the script ends (the last started first).
# server_logs: the logs in $work to show when the script fails.
# wait_for_server NAME PID CHECK...: waits up to 10 s for the command CHECK
#   to succeed, as long as the server NAME (process PID) is running; when it
#   does not come up, ends the script with 1 (which shows the logs).
# private_folders: a runtime and a configuration folder of the script's own.
# run_program PROGRAM [ARGS...]: runs the test program, in the background so
#   that a signal to the script stops it at once, and ends the script with
#   its exit status.
#
# However the script ends (exit, INT, TERM, HUP), every process it started
# is stopped, the logs are shown on failure, and $work is removed; the exit
# status is the script's own.
started_pids=
server_logs=

started() {
    started_pids="$1 $started_pids"
}

stop_started() {
    status=$?
    for pid in $started_pids; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ "$status" -ne 0 ]; then
        for log in $server_logs; do
            [ -s "$work/$log" ] && { echo "--- $log" >&2; cat "$work/$log" >&2; }
        done
    fi
    rm -rf "$work"
    exit "$status"
}
trap stop_started EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

wait_for_server() {
    server_name=$1 server_pid=$2
    shift 2
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$server_pid" 2>/dev/null; then
            echo "${0##*/}: $server_name did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
}

private_folders() {
    mkdir -m 0700 "$work/runtime" "$work/config"
    export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
}

run_program() {
    timeout --kill-after=5 100 "$@" &
    test_pid=$!
    started "$test_pid"
    wait "$test_pid"
}
