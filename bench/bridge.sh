#!/usr/bin/env bash
# The launcher bridge under load: requests per second and 99th-percentile latency for
# 16 concurrent game clients over 30 seconds (against a local token server that answers
# at once), then threads and open files before and after 50,000 requests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake --build "$build" --target bench_bridge >/dev/null
"$build/tests/bridge/bench_bridge" "${BRIDGE_BENCH_SECONDS:-30}" "${BRIDGE_BENCH_CLIENTS:-16}" "${BRIDGE_BENCH_REQUESTS:-50000}"
