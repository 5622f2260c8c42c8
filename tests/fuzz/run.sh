#!/usr/bin/env bash
# Runs the fuzzing harnesses one after another: each over its seed corpus in
# tests/fuzz/corpus/NAME, then SECONDS of mutation. New inputs go to a scratch
# corpus in the build directory, never into the repository; a finding is saved
# as BUILD_DIR/findings/NAME-crash-... and fails the run.
#   run.sh BUILD_DIR [SECONDS] [NAME...]     (FUZZ_OPTIONS: more libFuzzer options)
set -uo pipefail

build_dir=$(realpath "$1")
seconds=${2:-20}
shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)

if [[ $# -gt 0 ]]; then
  names=("$@")
else
  mapfile -t names < <(sed -n 's/^fuzz_//p' "$build_dir/harnesses.txt")
fi

mkdir -p "$build_dir/findings" "$build_dir/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen

failed=()
for name in "${names[@]}"; do
  harness="$build_dir/fuzz_$name"
  seeds="$here/corpus/$name"
  scratch="$build_dir/scratch/$name"
  log="$build_dir/logs/$name.log"
  mkdir -p "$scratch"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536
           -print_final_stats=1 -artifact_prefix="$build_dir/findings/$name-")
  [[ -f "$here/dict/$name.dict" ]] && options+=(-dict="$here/dict/$name.dict")
  # Further libFuzzer options from the environment, e.g. -report_slow_units=2.
  read -r -a extra <<<"${FUZZ_OPTIONS:-}"
  options+=("${extra[@]}")

  printf '%-14s ' "$name"
  if "$harness" "${options[@]}" "$scratch" "$seeds" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1)
    echo "ok   ${runs:-?} runs, $cov, $ft"
  else
    echo "FAILED (log: $log)"
    grep -m1 -E 'ERROR: |FUZZ CHECK FAILED|SUMMARY: |runtime error' "$log" | sed 's/^/    /'
    failed+=("$name")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build_dir/findings)"
  exit 1
fi
