#!/usr/bin/env bash
# The page's 3D and icon benchmarks (icons per second in Node and in Chromium, the viewer's
# frame time on software WebGL) and the size of the page's scripts, with the 3D and icon
# code apart from what loads at start. Needs `npm ci` in ui/ and /usr/bin/chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bench/gfx/gfx.sh
npm --prefix ui run build >/dev/null
node bench/gfx/pageSize.mjs
node ui/tools/size.mjs --rows
