#!/usr/bin/env bash
# Commands side by side: the answer time of client_state, settings_get and api_request to
# a healthy server alone, then with 200 render_set calls waiting on a server that never
# answers them (both on 127.0.0.1, in one vexmoor-cli --session).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
cmake --build "$build" --target bench_commands vexmoor-cli >/dev/null
"$build/tests/cli/bench_commands" "$build/vexmoor-cli" "${COMMANDS_BENCH_SLOW:-200}" "${COMMANDS_BENCH_ROUNDS:-15}"
