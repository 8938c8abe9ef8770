#!/usr/bin/env bash
# Runs a command on the current X display, or on an Xvfb of its own when there is none
# or when RK_OWN_DISPLAY=1.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ "${RK_OWN_DISPLAY:-0}" != 1 ]; then
    exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX -nolisten tcp" "$@"
