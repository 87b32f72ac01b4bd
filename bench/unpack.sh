#!/usr/bin/env bash
# Unpack a Java-runtime-sized zip (the machine's OpenJDK 17 folder, zipped with
# `zip -r`): the runtime unpack, which inflates entries on every core and flushes the
# finished tree once before it becomes current, against `bsdtar -xf` (and, for the
# detail, `unzip -q`) on the same archive, side by side in the same run. Goal: at most
# 0.5 x bsdtar.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.bash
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
rm -rf "$work/src"

# Each run starts alike: the archive cached, nothing dirty waiting to be written.
settle() { rm -rf "$work/out" "$work/home/runtime"/*; cat "$work/jdk.zip" >/dev/null; sync; }

bsdtar_t=() unzip_t=() ours_t=()
for i in $(seq "$runs"); do
  settle
  mkdir "$work/out"
  bsdtar_t+=("$(seconds_of bsdtar -xf "$work/jdk.zip" -C "$work/out")")
  settle
  unzip_t+=("$(seconds_of unzip -q "$work/jdk.zip" -d "$work/out")")
  settle
  cp "$work/jdk.zip" "$work/home/runtime/17.zip"   # the unpack removes its archive
  sync
  ours_t+=("$(seconds_of "$tool" unpack "$work/home" "$work/home/runtime/17.zip" 17)")
  [ -x "$work/home/runtime/17/bin/java" ] || { echo "unpack left no executable bin/java"; exit 1; }
done

bsd=$(median "${bsdtar_t[@]}") unz=$(median "${unzip_t[@]}") ours=$(median "${ours_t[@]}")
printf 'unpack %s: %d entries, %d MiB zipped, %d MiB unpacked, median of %d runs\n' \
  "$jdk" "$entries" "$zip_mib" "$unpacked_mib" "$runs"
printf '  bsdtar -xf:     %s\n' "$(secs "$bsd")"
printf '  unzip -q:       %s\n' "$(secs "$unz")"
printf '  runtime unpack: %s\n' "$(secs "$ours")"
row "Unpack the JDK 17 zip ($entries entries, $zip_mib MB)" "bsdtar -xf $(secs "$bsd")" "$(secs "$ours")" \
  "$(ratio "$ours" "$bsd")" "<= 0.5"
