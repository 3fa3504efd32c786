#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks of `make bench` one after another, every one of them
# even when an earlier one misses a goal, then prints one line per benchmark
# and exits with 0 only when every one of them ran and met all its goals:
#
#   run-benchmarks.sh [--name NAME] COMMAND [ARG]... [--next [--name NAME] COMMAND [ARG]...]...
#
# Each benchmark exits with 0 when all its goals are MET, 1 when one is
# MISSED, and anything else when it could not measure (a program that did
# not start, a tool or a build that is not there): then its goals are not
# MET either, and the line says NOT RUN.
names=() results=()
status=0
run() {
  local name=$1 rc=0
  shift
  "$@" || rc=$?
  names+=("$name")
  case $rc in
    0) results+=(MET) ;;
    1) results+=("MISSED (see above)") status=1 ;;
    *) results+=("NOT RUN (exit status $rc, see above)") status=1 ;;
  esac
}

name='' command=() naming=0
for arg in "$@" --next; do
  if ((naming)); then
    name=$arg naming=0
  elif [[ $arg == --next ]]; then
    if ((${#command[@]})); then
      run "${name:-${command[0]##*/}}" "${command[@]}"
    fi
    name='' command=()
  elif [[ $arg == --name && ${#command[@]} -eq 0 ]]; then
    naming=1
  else
    command+=("$arg")
  fi
done

echo
echo "make bench: every goal of each benchmark"
for i in "${!names[@]}"; do
  printf '  %-44s %s\n' "${names[$i]}" "${results[$i]}"
done
if ((status)); then
  echo "make bench: not every goal was MET (see above)" >&2
fi
exit $status
