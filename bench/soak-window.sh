#!/usr/bin/env bash
# The launcher window visiting every screen in a loop for SOAK_MINUTES (default 30) under
# Xvfb, signed in on the demo server: PSS after the first loop and at the end (within 5%),
# threads and open descriptors (flat), then PSS after MINIMISED_SECONDS (default 60) minimised
# (below the first loop's). SOAK_SCREENS=Store,Wiki visits only those (and the home) in the
# loop, to find which screen grows. Ends by itself. SHOTS_DIR keeps a screenshot of each screen.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}

. bench/lib.bash
if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  [ -x "$build/vexmoor-launcher" ] || { echo "no $build/vexmoor-launcher: build first"; exit 1; }
  build_xiconify "$build/bench-xiconify"
fi
SCRIPT=$0 rerun_under_xvfb 1280x900x24 isolated -- "$@"

LAUNCHER=$(realpath "$build/vexmoor-launcher") XICONIFY=$(realpath "$build/bench-xiconify") node bench/window/soak.mjs
