#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks of `make bench` one after another, every one of them
# even when an earlier one misses a goal, and fails when any missed one or
# could not run:
#
#   run-benchmarks.sh COMMAND [ARG]... [--next COMMAND [ARG]...]...
status=0
command=()
for arg in "$@" --next; do
  if [[ $arg == --next ]]; then
    if ((${#command[@]})); then
      "${command[@]}" || status=1
    fi
    command=()
  else
    command+=("$arg")
  fi
done
if ((status)); then
  echo "make bench: a goal was MISSED (see above)" >&2
fi
exit $status
