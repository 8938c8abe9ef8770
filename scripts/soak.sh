#!/usr/bin/env bash
# Builds the release preset and runs the soak on a display of its own: the village's stages played over and over,
# 100,000 frames by default, with the resident memory after the warm-up and at the end. Its arguments go to the soak
# (--frames N, --warmup N). It takes about an hour; neither CI nor bench.sh runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh release
RK_OWN_DISPLAY=1 exec ./scripts/with-display.sh build/release/bin/soak "$@"
