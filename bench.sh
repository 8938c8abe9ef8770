#!/usr/bin/env bash
# Runs the benchmarks (optionally only those matching a regular expression) and
# ends with one "ratio <name> <measured> <limit>" line for each comparison.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh release
filter="${1:-.}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for bench in build/release/bin/bench_*; do
    [ -x "$bench" ] || continue
    RK_OWN_DISPLAY=1 ./scripts/with-display.sh "$bench" --benchmark_filter="$filter" | tee -a "$log"
done
echo
grep '^ratio ' "$log" || echo "no comparison ran"
