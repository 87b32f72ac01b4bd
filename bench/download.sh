#!/usr/bin/env bash
# Download and verify a 1 GiB file from a local nginx: our resumable download (which
# hashes while it streams) against `curl -o` followed by `sha256sum` on the same file,
# side by side in the same run. Also the peak memory above the idle process, and the
# rate of progress events. Goals: ratio at most 1.15, memory under 64 MiB, about 10
# events per second at most.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-3}
size_mib=${SIZE_MIB:-1024}

cmake --build "$build" --target installer_bench >/dev/null
tool=$build/installer_bench

work=$(mktemp -d)
nginx_pid=
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/www" "$work/nginx/temp" "$work/home"

head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$work/www/big.bin"
sha=$(sha256sum "$work/www/big.bin" | cut -d' ' -f1)

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
cat > "$work/nginx/nginx.conf" <<CONF
daemon off; master_process off; worker_processes 1;
pid $work/nginx/nginx.pid; error_log $work/nginx/error.log warn;
events { worker_connections 64; }
http {
  access_log off; sendfile on; default_type application/octet-stream;
  client_body_temp_path $work/nginx/temp; proxy_temp_path $work/nginx/temp;
  fastcgi_temp_path $work/nginx/temp; uwsgi_temp_path $work/nginx/temp; scgi_temp_path $work/nginx/temp;
  server { listen 127.0.0.1:$port; root $work/www; }
}
CONF
/usr/sbin/nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" &
nginx_pid=$!
for _ in $(seq 50); do curl -sf -o /dev/null -r 0-0 "http://127.0.0.1:$port/big.bin" && break; sleep 0.1; done
url="http://127.0.0.1:$port/big.bin"
curl -s -o /dev/null "$url"   # warm the page cache on the server side

now() { date +%s.%N; }
peer_times=() our_times=() rates=() peaks=()
for i in $(seq "$runs"); do
  rm -f "$work/peer.bin" "$work/ours.bin"
  t0=$(now)
  curl -s -o "$work/peer.bin" "$url"
  got=$(sha256sum "$work/peer.bin" | cut -d' ' -f1)
  t1=$(now)
  [ "$got" = "$sha" ] || { echo "curl download differs"; exit 1; }
  rm -f "$work/peer.bin"

  t2=$(now)
  out=$(/usr/bin/time -f "%M" -o "$work/rss" "$tool" download "$work/home" "$url" "$work/ours.bin" "$sha")
  t3=$(now)
  peak_kib=$(tail -1 "$work/rss")
  read -r secs events <<<"$out"
  rm -f "$work/ours.bin"

  peer_times+=("$(echo "$t1 - $t0" | bc -l)")
  our_times+=("$(echo "$t3 - $t2" | bc -l)")
  rates+=("$(echo "$events / $secs" | bc -l)")
  peaks+=("$peak_kib")
done

/usr/bin/time -f "%M" -o "$work/rss" "$tool" idle "$work/home" >/dev/null
idle_kib=$(tail -1 "$work/rss")

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
peer=$(median "${peer_times[@]}")
ours=$(median "${our_times[@]}")
peak=$(median "${peaks[@]}")
rate=$(median "${rates[@]}")
printf 'download %d MiB, median of %d runs\n' "$size_mib" "$runs"
printf '  curl -o + sha256sum: %.2f s\n' "$peer"
printf '  resumable download:  %.2f s\n' "$ours"
printf '  ratio ours/peer:     %.3f (goal <= 1.15)\n' "$(echo "$ours / $peer" | bc -l)"
printf '  peak memory above idle: %.1f MiB (idle %.1f MiB; goal < 64)\n' \
  "$(echo "($peak - $idle_kib) / 1024" | bc -l)" "$(echo "$idle_kib / 1024" | bc -l)"
printf '  progress events per second: %.1f (goal about 10 at most)\n' "$rate"
