#!/usr/bin/env bash
# Builds one preset (default: asan) and runs the whole sweep of meaning: every number of the content's tables and
# group records, and every number of the host calls, given values of the wrong meaning. Prints each failure with
# the top of its stack, and the count of cases and failures. Exits non-zero when a case failed.
# RK_SWEEP_ONLY=<text> keeps the units whose name holds the text; RK_SWEEP_CASE_SECONDS sets the time a case may
# take before it counts as a hang; RK_SWEEP_LOG_DIR keeps the output of every child.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
./scripts/build.sh "$preset"
root="$PWD"
binary="$root/build/$preset/tests/fuzz"
export RK_SWEEP=whole
export ASAN_OPTIONS="${ASAN_OPTIONS:-alloc_dealloc_mismatch=0:detect_leaks=1:abort_on_error=1:handle_abort=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$binary"
RK_OWN_DISPLAY=1 exec "$root/scripts/with-display.sh" "$root/build/$preset/bin/test_meaning_sweep" \
    --gtest_filter=MeaningSweep.FixedRunOfBoundsHolds
