#!/usr/bin/env bash
# Runs the benchmarks (optionally only those matching a regular expression) and
# ends with one "ratio <name> <measured> <limit>" line for each comparison.
# Each benchmark runs RK_BENCH_REPETITIONS short rounds (10 unless set), the
# benchmarks of a program in a shuffled order each round, and a ratio compares
# each side's fastest round: on a shared machine, other work only ever adds to a
# round, and it comes and goes within a run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh release
filter="${1:-.}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for bench in build/release/bin/bench_*; do
    [ -x "$bench" ] || continue
    RK_OWN_DISPLAY=1 ./scripts/with-display.sh "$bench" --benchmark_filter="$filter" \
        --benchmark_min_time=0.25 --benchmark_repetitions="${RK_BENCH_REPETITIONS:-10}" \
        --benchmark_enable_random_interleaving=true | tee -a "$log"
done
echo
grep '^ratio ' "$log" || echo "no comparison ran"
