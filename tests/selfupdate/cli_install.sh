#!/bin/bash
# vexmoor-cli against a feed on 127.0.0.1: the check answers the offered update, a
# package signed with the build's key replaces a copy of the launcher and starts it
# with the same configuration arguments; packages with bad signatures change nothing.
# usage: cli_install.sh VEXMOOR_CLI KEY_DIR   (KEY_DIR holds the build's key.sec)
set -euo pipefail
cli=$1
key_dir=$2

work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/bin" "$work/www" "$work/home" "$work/other"
cp "$cli" "$work/bin/vexmoor-cli"
old_launcher=$'#!/bin/sh\necho old launcher\n'
put_old_launcher() {
  printf '%s' "$old_launcher" > "$work/bin/vexmoor-launcher"
  chmod 755 "$work/bin/vexmoor-launcher"
  rm -f "$work/started.txt"
}
put_old_launcher

# The new launcher records the arguments it was started with.
cat > "$work/www/launcher" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$work/started.txt"
SCRIPT
# The signed comment names the release: the feed that offers it is not signed.
minisign -S -s "$key_dir/key.sec" -m "$work/www/launcher" -x "$work/good.minisig" -t "e2e version=99.0.0 platform=linux-x86_64" >/dev/null
minisign -G -W -f -p "$work/other/key.pub" -s "$work/other/key.sec" >/dev/null
minisign -S -s "$work/other/key.sec" -m "$work/www/launcher" -x "$work/other.minisig" >/dev/null

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" > "$work/server.log" 2>&1 &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the feed server did not start"
base="http://127.0.0.1:$port"

write_feed() {  # $1: signature file, $2: package name
  printf '{"version":"99.0.0","notes":"End to end.","pub_date":"2026-12-14T12:00:00Z","platforms":{"linux-x86_64":{"url":"%s/%s","signature":"%s"}}}' \
    "$base" "$2" "$(base64 -w0 "$1")" > "$work/www/latest.json"
}

args=("-Dvexmoor.home=$work/home" "-Dvexmoor.launcherfeed=$base/latest.json")

# The check.
write_feed "$work/good.minisig" launcher
answer=$("$work/bin/vexmoor-cli" "${args[@]}" launcher_update_check 2>/dev/null)
current=$("$work/bin/vexmoor-cli" "${args[@]}" app_info 2>/dev/null | sed -n 's/.*"version":"\([^"]*\)".*/\1/p')
[ -n "$current" ] || fail "app_info names no version"
expected='{"current":"'"$current"'","available":true,"version":"99.0.0","notes":"End to end.","date":"2026-12-14T12:00:00Z","error":null,"packageManager":false}'
[ "$answer" = "$expected" ] || fail "check answered: $answer"

# Bad signatures: nothing is replaced, started or left behind.
cp "$work/www/launcher" "$work/www/tampered"
echo 'echo tampered' >> "$work/www/tampered"
for bad in other tampered; do
  if [ $bad = other ]; then write_feed "$work/other.minisig" launcher; fi
  if [ $bad = tampered ]; then write_feed "$work/good.minisig" tampered; fi
  set +e
  out=$("$work/bin/vexmoor-cli" "${args[@]}" launcher_update_install 2>/dev/null)
  code=$?
  set -e
  [ $code -eq 1 ] || fail "$bad: install exited $code: $out"
  [ "$(cat "$work/bin/vexmoor-launcher")" = "${old_launcher%$'\n'}" ] || fail "$bad: launcher replaced"
  [ "$(ls -A "$work/bin" | tr '\n' ' ')" = "vexmoor-cli vexmoor-launcher " ] || fail "$bad: left $(ls -A "$work/bin")"
  sleep 0.3
  [ ! -e "$work/started.txt" ] || fail "$bad: something was started"
  echo "$bad: $out"
done

# The good package: replaced, started after the CLI ended, same configuration arguments.
write_feed "$work/good.minisig" launcher
set +e
"$work/bin/vexmoor-cli" "${args[@]}" launcher_update_install > "$work/install.out" 2> "$work/install.err"
code=$?
set -e
[ $code -eq 0 ] || fail "install exited $code: $(cat "$work/install.out" "$work/install.err")"
cmp -s "$work/bin/vexmoor-launcher" "$work/www/launcher" || fail "launcher not replaced"
[ -x "$work/bin/vexmoor-launcher" ] || fail "new launcher not executable"
for _ in $(seq 100); do
  [ -s "$work/started.txt" ] && break
  sleep 0.1
done
[ -s "$work/started.txt" ] || fail "new launcher not started"
printf -v want '%s\n' "${args[@]}"
[ "$(cat "$work/started.txt")" = "${want%$'\n'}" ] || fail "started with: $(cat "$work/started.txt")"
grep -q '"phase":"install"' "$work/install.err" || fail "no install progress event"
echo "installed and started: $(tr '\n' ' ' < "$work/started.txt")"
