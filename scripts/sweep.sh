#!/usr/bin/env bash
# Builds one preset (default: asan) and runs the whole sweep of meaning: every number of the content's tables and
# group records, and every number of the host calls, given values of the wrong meaning. Prints each failure with
# the top of its stack, and the count of cases and failures. Exits non-zero when a case failed.
# RK_SWEEP_JOBS (default 4) runs that many shards of the units side by side, each on a display of its own.
# RK_SWEEP_ONLY=<text> keeps the units whose name holds the text; RK_SWEEP_CASE_SECONDS sets the time a case may
# take before it counts as a hang; RK_SWEEP_LOG_DIR keeps the output of every child.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
./scripts/build.sh "$preset"
root="$PWD"
jobs="${RK_SWEEP_JOBS:-4}"
export RK_SWEEP=whole
export ASAN_OPTIONS="${ASAN_OPTIONS:-alloc_dealloc_mismatch=0:detect_leaks=1:abort_on_error=1:handle_abort=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
output="$(mktemp -d)"
trap 'rm -rf "$output"' EXIT
cd "$root/build/$preset/tests/fuzz"
pids=()
for ((shard = 0; shard < jobs; ++shard)); do
    RK_SWEEP_SHARD="$shard/$jobs" RK_OWN_DISPLAY=1 "$root/scripts/with-display.sh" \
        "$root/build/$preset/bin/test_meaning_sweep" --gtest_filter=MeaningSweep.FixedRunOfBoundsHolds \
        >"$output/shard$shard.log" 2>&1 &
    pids+=("$!")
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done
# Each shard ends with its failures, notices and count; its progress lines before them are left out.
cases=0
failures=0
for ((shard = 0; shard < jobs; ++shard)); do
    sed -n '/^sweep: the failures and notices/,/^sweep: [0-9]* cases/p' "$output/shard$shard.log" |
        grep -v '^sweep: ' || true
    summary="$(grep -E '^sweep: [0-9]+ cases' "$output/shard$shard.log" | tail -1)"
    if [ -z "$summary" ]; then
        echo "sweep: shard $shard ended without its count"
        failures=$((failures + 1))
        continue
    fi
    read -r shardCases shardFailures <<<"$(sed -E 's/^sweep: ([0-9]+) cases, ([0-9]+) failures.*/\1 \2/' <<<"$summary")"
    cases=$((cases + shardCases))
    failures=$((failures + shardFailures))
done
echo "sweep ($preset): $cases cases, $failures failures"
[ "$failures" -eq 0 ]
