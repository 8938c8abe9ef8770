#!/usr/bin/env bash
# Builds the release preset and starts the sample village with the given arguments.
# Without a display it runs the tour on an Xvfb of its own and says where the pictures are.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh release
village=build/release/bin/village/village

if [ -z "${DISPLAY:-}" ]; then
    tour_dir=""
    args=("$@")
    for ((i = 0; i < ${#args[@]}; i++)); do
        [ "${args[$i]}" = "--tour" ] && tour_dir="${args[$((i + 1))]:-}"
    done
    if [ -z "$tour_dir" ]; then
        tour_dir="build/tour"
        args+=(--tour "$tour_dir")
    fi
    mkdir -p "$tour_dir"
    ./scripts/with-display.sh "$village" "${args[@]}"
    echo "pictures: $(cd "$tour_dir" && pwd)"
else
    exec "$village" "$@"
fi
