#!/bin/sh
# Parse + format a generated 50 MB JSON document, beside `jq --indent 2 .`.
# Usage: bench/json/run.sh [BUILD_DIR]   (build first with: make bench)
set -e
build=${1:-build}
bench="$build/bench/json/bench_json"
data="${TMPDIR:-/tmp}/dexaro-bench-50mb.json"
[ -f "$data" ] || "$bench" --generate "$data" 50
ls -l "$data"
"$bench" "$data"
"$bench" --whole "$data"
"$bench" --tokenize "$data"
if command -v jq >/dev/null; then
    /usr/bin/time -f "jq: wall %e s, cpu user %U s + sys %S s, peak %M KB" jq --indent 2 . "$data" >/dev/null
fi
