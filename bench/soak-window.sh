#!/usr/bin/env bash
# The launcher window visiting every screen in a loop for SOAK_MINUTES (default 30) under
# Xvfb, signed in on the demo server: PSS after the first loop and at the end (within 5%),
# threads and open descriptors (flat). Ends by itself. SHOTS_DIR keeps a screenshot of each screen.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}

if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  [ -x "$build/vexmoor-launcher" ] || { echo "no $build/vexmoor-launcher: build first"; exit 1; }
  export BENCH_INSIDE_XVFB=1
  # A network namespace of its own (where allowed): a launcher already running for this
  # user would take the start over.
  if unshare -n true 2>/dev/null; then
    exec unshare -n sh -c 'ip link set lo up && exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" "$0" "$@"' "$0" "$@"
  fi
  exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" "$0" "$@"
fi

LAUNCHER=$(realpath "$build/vexmoor-launcher") node bench/window/soak.mjs
