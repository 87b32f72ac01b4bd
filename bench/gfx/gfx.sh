#!/usr/bin/env bash
# The page's 3D and icon benchmarks (needs `npm ci` in ui/ and /usr/bin/chromium).
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/gfx/run.mjs
