#!/usr/bin/env bash
# No cost at rest: CPU of the launcher's whole process tree over a quiet minute on the home
# screen (at rest, and with the character card's 3D view spinning), against a bare WebKitGTK
# window idle on the same page. Under Xvfb, with the demo server and WebKitWebDriver.
# IDLE_SECONDS (default 60) sets the minute.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
bare=$build/bench-bare-window

if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  [ -x "$build/vexmoor-launcher" ] || { echo "no $build/vexmoor-launcher: build first"; exit 1; }
  if [ ! -x "$bare" ] || [ bench/window/bare.c -nt "$bare" ]; then
    cc -O2 -w -o "$bare" bench/window/bare.c $(pkg-config --cflags --libs webkit2gtk-4.1)
  fi
  export BENCH_INSIDE_XVFB=1
  # A launcher already running for this user would take the start over: a network
  # namespace of its own (where allowed) keeps this one apart.
  if unshare -n true 2>/dev/null; then
    exec unshare -n sh -c 'ip link set lo up && exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "$0" "$@"' "$0" "$@"
  fi
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "$0" "$@"
fi

page=$build/page/dist
[ -f "$page/index.html" ] || page=src/shell/placeholder
LAUNCHER=$(realpath "$build/vexmoor-launcher") BARE=$(realpath "$bare") PAGE=$(realpath "$page") \
  node bench/window/idle.mjs
