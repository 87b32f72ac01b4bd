#!/usr/bin/env bash
# The launcher's own update, as each package installs it. The packages are built from a
# vexmoor-cli whose update key is this build folder's test key, with an update on offer:
# - the portable archive, installed into a temporary HOME, updates itself: the check
#   answers "packageManager":false and the install replaces ~/.local/bin/vexmoor-launcher
#   and starts it; the uninstall then still leaves nothing;
# - the .deb, installed with dpkg into overlays of /usr, /var and /etc in a mount
#   namespace of its own (the machine's own stay untouched), never replaces itself: the
#   check answers "packageManager":true, the install fails with the package manager's
#   sentence and downloads nothing; `dpkg --remove` then removes every file it installed.
# usage: selfupdate.sh SOURCE_DIR BUILD_DIR LAUNCHER KEYED_CLI KEY_DIR VERSION
source "$(dirname "$0")/lib.sh"
src=$1 build=$2 launcher=$3 cli=$4 key_dir=$5 version=$6
sentence="A new launcher version is available through your package manager."

"$src/scripts/package" --launcher "$launcher" --cli "$cli" "$build" "$work/packages" >/dev/null
serve_folder "$work/www"
offer_update "$work/www" "$key_dir" "$work/started.txt"
args=("-Dvexmoor.home=$work/launcher-home" "-Dvexmoor.launcherfeed=$feed_base/latest.json")

# --- the portable form -------------------------------------------------------------
export HOME=$work/home
mkdir -p "$HOME"
# The single-instance guard's session folder: apart from any other launcher's.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
tar -xzf "$work/packages/vexmoor-launcher-$version-linux-x86_64.tar.gz" -C "$work"
"$work/vexmoor-launcher-$version-linux-x86_64/install.sh" >/dev/null
bin=$HOME/.local/bin
answer=$("$bin/vexmoor-cli" "${args[@]}" launcher_update_check 2>/dev/null)
expected="{\"current\":\"$version\",\"available\":true,\"version\":\"99.0.0\",\"notes\":\"New.\",\"date\":\"2027-01-01T00:00:00Z\",\"error\":null,\"packageManager\":false}"
[ "$answer" = "$expected" ] || fail "portable check answered: $answer"
pass "portable: the check offers 99.0.0 to install"
code=0
out=$("$bin/vexmoor-cli" "${args[@]}" launcher_update_install 2>/dev/null) || code=$?
[ $code -eq 0 ] || fail "portable install exited $code: $out"
for _ in $(seq 100); do [ -s "$work/started.txt" ] && break; sleep 0.1; done
[ -s "$work/started.txt" ] || fail "the new launcher was not started"
cmp "$bin/vexmoor-launcher" "$work/www/launcher" || fail "$bin/vexmoor-launcher was not replaced"
[ "$(cat "$work/started.txt")" = "$(printf '%s\n' "${args[@]}")" ] || fail "started with: $(cat "$work/started.txt")"
[ "$(cd "$bin" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')" = "./vexmoor-cli ./vexmoor-launcher " ] ||
  fail "left in $bin: $(ls -A "$bin")"
grep -q 'GET /launcher ' "$feed_log" || fail "the package was not downloaded"
pass "portable: replaced ~/.local/bin/vexmoor-launcher and started it with the same configuration"
"$HOME/.local/share/vexmoor-launcher/install.sh" --uninstall >/dev/null
left=$(cd "$HOME" && find . -mindepth 1 -print)
[ -z "$left" ] || fail "left after the uninstall of an updated launcher: $left"
pass "portable: the uninstall removes the updated launcher too"

# --- the Debian package ------------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then ns=(unshare -m); else ns=(unshare -rm); fi
if ! "${ns[@]}" true 2>/dev/null; then
  echo "SKIP: no mount namespace here (${ns[*]}): the .deb's path is not tested" >&2
  exit 77
fi
machine_before=$(dpkg-query -W -f='${Status} ${Version}' vexmoor-launcher 2>/dev/null || true)
cat >"$work/in-namespace.sh" <<'SCRIPT'
set -euo pipefail
work=$1 version=$2 sentence=$3
shift 3
args=("$@")
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/overlay"
mount -t tmpfs tmpfs "$work/overlay"
for d in usr var etc; do
  mkdir -p "$work/overlay/$d/upper" "$work/overlay/$d/work"
  mount -t overlay overlay -o "lowerdir=/$d,upperdir=$work/overlay/$d/upper,workdir=$work/overlay/$d/work" "/$d" ||
    exit 77
done
deb=$work/packages/vexmoor-launcher_${version}_amd64.deb
DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg-install.log")"
[ "$(dpkg-query -S /usr/bin/vexmoor-launcher)" = "vexmoor-launcher: /usr/bin/vexmoor-launcher" ] || fail "dpkg does not own it"
cp /usr/bin/vexmoor-launcher "$work/installed-launcher"
answer=$(/usr/bin/vexmoor-cli "${args[@]}" launcher_update_check 2>/dev/null)
expected="{\"current\":\"$version\",\"available\":true,\"version\":\"99.0.0\",\"notes\":\"New.\",\"date\":\"2027-01-01T00:00:00Z\",\"error\":null,\"packageManager\":true}"
[ "$answer" = "$expected" ] || fail "package check answered: $answer"
echo "ok: package: the check tells the page that the package manager installs 99.0.0"
code=0
out=$(/usr/bin/vexmoor-cli "${args[@]}" launcher_update_install 2>/dev/null) || code=$?
[ $code -eq 1 ] && [ "$out" = "$sentence" ] || fail "package install exited $code: $out"
cmp /usr/bin/vexmoor-launcher "$work/installed-launcher" || fail "/usr/bin/vexmoor-launcher was replaced"
[ "$(ls -A /usr/bin | grep -c vexmoor)" -eq 2 ] || fail "left in /usr/bin: $(ls -A /usr/bin | grep vexmoor)"
echo "ok: package: the install refuses with \"$out\""
dpkg -L vexmoor-launcher >"$work/package-files.txt"
dpkg --remove vexmoor-launcher >"$work/dpkg-remove.log" 2>&1 || fail "dpkg --remove: $(cat "$work/dpkg-remove.log")"
while IFS= read -r f; do
  [ -d "$f" ] && continue  # folders shared with other packages stay
  [ ! -e "$f" ] || fail "dpkg --remove left $f"
done <"$work/package-files.txt"
[ ! -d /usr/share/doc/vexmoor-launcher ] || fail "dpkg --remove left the doc folder"
if dpkg-query -W -f='${Status}' vexmoor-launcher 2>/dev/null | grep -q " installed$"; then fail "still installed"; fi
echo "ok: package: dpkg --remove removes all $(grep -c . "$work/package-files.txt") paths it installed"
SCRIPT
code=0
"${ns[@]}" bash "$work/in-namespace.sh" "$work" "$version" "$sentence" "${args[@]}" || code=$?
if [ $code -eq 77 ]; then echo "SKIP: no overlay file system in the namespace" >&2; exit 77; fi
[ $code -eq 0 ] || fail "the .deb's path"
# The portable install's was the only request for the package.
[ "$(grep -c 'GET /launcher ' "$feed_log")" -eq 1 ] || fail "the package's launcher asked for the package: $(grep GET "$feed_log")"
pass "package: nothing downloaded"
[ "$(dpkg-query -W -f='${Status} ${Version}' vexmoor-launcher 2>/dev/null || true)" = "$machine_before" ] ||
  fail "the machine's own package database changed"
