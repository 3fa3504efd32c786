# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the run-on-*.sh scripts.
#
# wait_for_server NAME PID LOG CHECK...
#
# Waits up to 10 s for the command CHECK to succeed, as long as the server
# NAME (process PID) is running; when it does not come up, prints its LOG and
# ends the script with status 1 (the script's own exit trap stops the rest).
wait_for_server() {
    server_name=$1 server_pid=$2 server_log=$3
    shift 3
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$server_pid" 2>/dev/null; then
            echo "${0##*/}: $server_name did not start" >&2
            cat "$server_log" >&2
            exit 1
        fi
        sleep 0.1
    done
}
