#!/usr/bin/env bash
# No cost at rest: CPU of the launcher's whole process tree over a quiet minute on the home
# screen (at rest, and with the character card's 3D view spinning), against a bare WebKitGTK
# window idle on the same page. Under Xvfb, with the demo server and WebKitWebDriver.
# IDLE_SECONDS (default 60) sets the minute.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
bare=$build/bench-bare-window

. bench/lib.bash
if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  [ -x "$build/vexmoor-launcher" ] || { echo "no $build/vexmoor-launcher: build first"; exit 1; }
  build_bare_window "$bare"
fi
SCRIPT=$0 rerun_under_xvfb 1600x1000x24 isolated -- "$@"

page=$build/page/dist
[ -f "$page/index.html" ] || page=src/shell/placeholder
LAUNCHER=$(realpath "$build/vexmoor-launcher") BARE=$(realpath "$bare") PAGE=$(realpath "$page") \
  node bench/window/idle.mjs
