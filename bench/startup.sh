#!/usr/bin/env bash
# Launcher window against a bare WebKitGTK window on the same page, under Xvfb:
# time from process start to the page's first paint, and the memory (PSS) of the
# whole process tree (UI, web and network processes) with the page idle.
# Prints medians and the launcher/bare ratios, and with the bare window's defaults one bench
# table row each (goals: first paint at most 1.0, memory at most 0.9 of the bare window).
# The launcher runs in a network namespace of its own where that is allowed (as root), so
# that a launcher already running for this user cannot take its start over.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-5}
launcher=$build/vexmoor-launcher
bare=$build/bench-bare-window

. bench/lib.bash
if [ -z "${BENCH_INSIDE_XVFB:-}" ]; then
  [ -x "$launcher" ] || { echo "no $launcher: build first"; exit 1; }
  build_bare_window "$bare"
fi
SCRIPT=$0 rerun_under_xvfb 1600x1000x24 plain -- "$@"

page=$build/page/dist
[ -f "$page/index.html" ] || page=src/shell/placeholder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/user XDG_DATA_HOME=$work/user/data XDG_CACHE_HOME=$work/user/cache
mkdir -p "$HOME"
isolate=()
if unshare -n true 2>/dev/null; then isolate=(unshare -n sh -c 'ip link set lo up && exec "$0" "$@"'); fi

tree_pids() {
  local pid=$1
  echo "$pid"
  for child in $(pgrep -P "$pid" || true); do tree_pids "$child"; done
}

pss_kib() {
  local total=0 kib
  for pid in $(tree_pids "$1"); do
    kib=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    total=$(( total + ${kib:-0} ))
  done
  echo "$total"
}

# Runs one program until it paints, lets it idle, and prints "<ms to paint> <PSS KiB>".
measure() {
  local log=$work/run.log start pid painted
  start=$(( $(date +%s%N) / 1000000 ))
  G_MESSAGES_DEBUG=vexmoor "$@" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do
    grep -q "page painted at" "$log" && break
    sleep 0.05
  done
  painted=$(grep -o "page painted at [0-9]*" "$log" | head -1 | awk '{print $4}')
  sleep 3
  echo "$(( ${painted:-0} - start )) $(pss_kib "$pid")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}'; }

for mode in default no-compositing; do
  if [ "$mode" = no-compositing ]; then export WEBKIT_DISABLE_COMPOSITING_MODE=1; fi
  : >"$work/launcher" ; : >"$work/bare"
  for _ in $(seq 1 "$runs"); do
    measure "${isolate[@]}" "$launcher" -Dvexmoor.api=http://127.0.0.1:9 >>"$work/launcher"
    measure "$bare" "$page" >>"$work/bare"
  done
  lt=$(awk '{print $1}' "$work/launcher" | median); lm=$(awk '{print $2}' "$work/launcher" | median)
  bt=$(awk '{print $1}' "$work/bare" | median); bm=$(awk '{print $2}' "$work/bare" | median)
  echo "[$mode] page: $page, $runs runs, medians"
  printf '  first paint: launcher %5d ms  bare %5d ms  ratio %.2f\n' "$lt" "$bt" "$(echo "$lt / $bt" | bc -l)"
  printf '  memory PSS:  launcher %5d MiB bare %5d MiB ratio %.2f\n' $(( lm / 1024 )) $(( bm / 1024 )) "$(echo "$lm / $bm" | bc -l)"
  if [ "$mode" = default ]; then
    printf 'ROW|Window start to first paint|bare WebKitGTK window %d ms|%d ms|%.2f|<= 1.0\n' "$bt" "$lt" "$(echo "$lt / $bt" | bc -l)"
    printf 'ROW|Whole-tree PSS, idle window|bare WebKitGTK window %d MiB|%d MiB|%.2f|<= 0.9\n' $(( bm / 1024 )) $(( lm / 1024 )) "$(echo "$lm / $bm" | bc -l)"
  fi
done
