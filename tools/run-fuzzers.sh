#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each libFuzzer target of a fuzzing build for a set time, starting from
# the seeds committed under fuzz/corpus/<target>/. Inputs the fuzzer finds
# worth keeping go to <build>/fuzz-corpus/<target>/ (never into the committed
# seeds), an input that breaks a property or crashes to
# <build>/fuzz-findings/<target>-*, and the run fails.
#
#   tools/run-fuzzers.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?build directory}
seconds=${2:?seconds per target}

for target in numeric form1 text_admission text_model; do
  binary="$build/fuzz/${target}_fuzz"
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$target.log"
  echo "fuzz: $target for ${seconds}s"
  # -timeout: an input running 10 s counts as a hang and fails the run.
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    grep -v -E '^#[0-9]+' "$log" | tail -n 60 >&2
    echo "fuzz: $target found a fault; the input is in $findings/ (whole log: $log)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz: $target: $runs runs ($rate per second), no finding"
done
