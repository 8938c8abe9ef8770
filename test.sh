#!/usr/bin/env bash
# Installs, builds and runs the tests on an Xvfb of their own.
# RK_PRESET chooses the preset (release, debug, asan, tsan); arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
preset="${RK_PRESET:-release}"
./scripts/build.sh "$preset"
RK_OWN_DISPLAY=1 ./scripts/with-display.sh ctest --preset "$preset" "$@"
