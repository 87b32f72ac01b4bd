#!/usr/bin/env bash
# Unpack a Java-runtime-sized zip (the machine's OpenJDK 17 folder, zipped): the
# runtime unpack against `unzip -q` on the same archive, side by side in the same run.
# Goal: ratio at most 1.2.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-5}
jdk=${JDK:-/usr/lib/jvm/java-17-openjdk-amd64}

cmake --build "$build" --target installer_bench >/dev/null
tool=$build/installer_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/home/runtime"
cp -rL "$jdk" "$work/src/jdk-17" 2>/dev/null || true
(cd "$work/src" && zip -qr "$work/jdk.zip" jdk-17)
entries=$(unzip -Z1 "$work/jdk.zip" | wc -l)
zip_mib=$(du -m "$work/jdk.zip" | cut -f1)
unpacked_mib=$(du -sm "$work/src" | cut -f1)

now() { date +%s.%N; }
peer_times=() our_times=()
for i in $(seq "$runs"); do
  rm -rf "$work/out" "$work/home/runtime"/*
  cp "$work/jdk.zip" "$work/home/runtime/17.zip"   # the unpack removes its archive
  sync
  t0=$(now)
  unzip -q "$work/jdk.zip" -d "$work/out"
  t1=$(now)
  "$tool" unpack "$work/home" "$work/home/runtime/17.zip" 17 >/dev/null
  t2=$(now)
  [ -x "$work/home/runtime/17/bin/java" ] || { echo "unpack left no executable bin/java"; exit 1; }
  peer_times+=("$(echo "$t1 - $t0" | bc -l)")
  our_times+=("$(echo "$t2 - $t1" | bc -l)")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
peer=$(median "${peer_times[@]}")
ours=$(median "${our_times[@]}")
printf 'unpack %s: %d entries, %d MiB zipped, %d MiB unpacked, median of %d runs\n' \
  "$jdk" "$entries" "$zip_mib" "$unpacked_mib" "$runs"
printf '  unzip -q:       %.2f s\n' "$peer"
printf '  runtime unpack: %.2f s\n' "$ours"
printf '  ratio ours/peer: %.3f (goal <= 1.2)\n' "$(echo "$ours / $peer" | bc -l)"
