#!/usr/bin/env bash
# Runs one test program under the address checker. At exit, LeakSanitizer's tracer now and then dies itself while it
# stops the process's threads ("Tracer caught signal 11"), after every test of the run has passed. Such a run, and
# only such a run, goes once more; every other outcome, a leak report included, is the test's own.
set -u
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$output" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$output" && ! grep -q '^\[  FAILED  \]' "$output"; then
    echo "the leak checker's tracer crashed after the tests had passed: running them once more"
    "$@"
    exit $?
fi
exit "$status"
