#!/usr/bin/env bash
# Download and verify a 1 GiB file from a local nginx, fresh and resumed from the
# middle. Anchors in the same run: plain libcurl into a file (bench/anchors/curl_fetch.c,
# 512 KiB buffer) and `openssl dgst -sha256` of that file. The launcher hashes on a
# second thread while it receives, and that thread also hands the file to the disk as
# it goes, so the flush that makes it current has little left: even so durable, it
# should take little more than the slower of the two: goal at most 1.1 x, for a resume
# 1.2 x the slower of fetching the rest and hashing the whole file. One more anchor
# flushes the libcurl copy, for the cost of that durability done at the end instead. Also the peak memory
# above the idle process (goal under 64 MiB) and the rate of progress events (about 10
# per second at most).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/lib.bash
. bench/nginx.bash
build=${BUILD:-build}
runs=${RUNS:-3}
size_mib=${SIZE_MIB:-1024}
half=$((size_mib * 1024 * 1024 / 2))

cmake --build "$build" --target installer_bench curl_fetch >/dev/null
tool=$build/installer_bench
fetch=$build/curl_fetch

bench_work

head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$work/www/big.bin"
sha=$(openssl dgst -sha256 -r "$work/www/big.bin" | cut -d' ' -f1)

nginx_serve big.bin
url="http://127.0.0.1:$port/big.bin"
"$fetch" "$url" /dev/null   # warm the page cache on the server side

# Our download of $url into $work/ours.bin; prints "seconds peak_kib events".
ours() {
  local t0 t1 out
  t0=$(now)
  out=$(/usr/bin/time -f "%M" -o "$work/rss" "$tool" download "$work/home" "$url" "$work/ours.bin" "$sha")
  t1=$(now)
  read -r _ events <<<"$out"
  echo "$(echo "$t1 - $t0" | bc -l) $(tail -1 "$work/rss") $events"
}
keep_half() { head -c "$half" "$work/www/big.bin" > "$1"; sync; }

# The launcher flushes what it installs before it becomes current, so a power cut never
# leaves half a file in its place; the second anchor pays for the same flush.
fetch_flushed() { "$fetch" "$url" "$@" && sync "$1"; }

fetch_t=() flushed_t=() sha_t=() ours_t=() rest_t=() rest_flushed_t=() resumed_t=() peaks=() rates=()
for i in $(seq "$runs"); do
  rm -f "$work/peer.bin" "$work/ours.bin" "$work/ours.bin.download"
  sync
  fetch_t+=("$(seconds_of "$fetch" "$url" "$work/peer.bin")")
  sha_t+=("$(seconds_of openssl dgst -sha256 "$work/peer.bin")")
  [ "$(openssl dgst -sha256 -r "$work/peer.bin" | cut -d' ' -f1)" = "$sha" ] || { echo "libcurl copy differs"; exit 1; }
  rm -f "$work/peer.bin"
  sync
  flushed_t+=("$(seconds_of fetch_flushed "$work/peer.bin")")
  rm -f "$work/peer.bin"
  sync

  read -r secs peak events <<<"$(ours)"
  ours_t+=("$secs") peaks+=("$peak") rates+=("$(echo "$events / $secs" | bc -l)")
  rm -f "$work/ours.bin"

  keep_half "$work/peer.bin"
  rest_t+=("$(seconds_of "$fetch" "$url" "$work/peer.bin" "$half")")
  rm -f "$work/peer.bin"
  keep_half "$work/peer.bin"
  rest_flushed_t+=("$(seconds_of fetch_flushed "$work/peer.bin" "$half")")
  rm -f "$work/peer.bin"
  keep_half "$work/ours.bin.download"
  read -r secs _ _ <<<"$(ours)"
  resumed_t+=("$secs")
  rm -f "$work/ours.bin"
done

/usr/bin/time -f "%M" -o "$work/rss" "$tool" idle "$work/home" >/dev/null
idle_kib=$(tail -1 "$work/rss")

fetch=$(median "${fetch_t[@]}") flushed=$(median "${flushed_t[@]}") sha_m=$(median "${sha_t[@]}") ours_m=$(median "${ours_t[@]}")
rest=$(median "${rest_t[@]}") rest_flushed=$(median "${rest_flushed_t[@]}") resumed=$(median "${resumed_t[@]}")
peak=$(median "${peaks[@]}") rate=$(median "${rates[@]}")
bound=$(larger "$fetch" "$sha_m")
durable_bound=$(larger "$flushed" "$sha_m")
resume_bound=$(larger "$rest" "$sha_m")
durable_resume_bound=$(larger "$rest_flushed" "$sha_m")
above=$(echo "($peak - $idle_kib) / 1024" | bc -l)

printf 'download %d MiB from a local nginx, median of %d runs\n' "$size_mib" "$runs"
printf '  libcurl into a file:       %s\n' "$(secs "$fetch")"
printf '  same, then flushed to disk: %s\n' "$(secs "$flushed")"
printf '  openssl dgst -sha256:      %s\n' "$(secs "$sha_m")"
printf '  launcher download+verify:  %s\n' "$(secs "$ours_m")"
printf '  libcurl, second half only: %s\n' "$(secs "$rest")"
printf '  same, then flushed to disk: %s\n' "$(secs "$rest_flushed")"
printf '  launcher resumed from half: %s\n' "$(secs "$resumed")"
printf '  peak memory above idle: %.1f MiB (idle %.1f MiB)\n' "$above" "$(echo "$idle_kib / 1024" | bc -l)"
printf '  progress events per second: %.1f\n' "$rate"

row "Download + SHA-256 of $size_mib MiB" \
  "slower of libcurl $(secs "$fetch"), openssl $(secs "$sha_m")" "$(secs "$ours_m")" \
  "$(ratio "$ours_m" "$bound")" "<= 1.1"
row "Same, against a flushed libcurl copy" \
  "slower of libcurl + flush $(secs "$flushed"), openssl $(secs "$sha_m")" "$(secs "$ours_m")" \
  "$(ratio "$ours_m" "$durable_bound")" "<= 1.2"
row "Same, resumed from the middle" \
  "slower of libcurl rest $(secs "$rest"), openssl whole $(secs "$sha_m")" "$(secs "$resumed")" \
  "$(ratio "$resumed" "$resume_bound")" "<= 1.2"
row "Resumed, against a flushed libcurl copy of the rest" \
  "slower of libcurl rest + flush $(secs "$rest_flushed"), openssl whole $(secs "$sha_m")" "$(secs "$resumed")" \
  "$(ratio "$resumed" "$durable_resume_bound")" "<= 1.2"
row "Peak memory of the download above idle" "idle process $(printf '%.1f MiB' "$(echo "$idle_kib / 1024" | bc -l)")" \
  "$(printf '%.1f MiB' "$above")" "-" "< 64 MiB"
row "Progress events during the download" "-" "$(printf '%.1f/s' "$rate")" "-" "about 10/s at most"
