#!/usr/bin/env bash
# The .deb on a desktop, in namespaces of its own: mount (overlays of /usr, /var and /etc, so
# that dpkg -i installs for real and the machine's own stay untouched), network (the demo
# server) and PID (whatever is
# started ends with it). Under Xvfb:
# - the application menu's way in, `gio launch` of the installed desktop entry (its Exec,
#   configured by the environment as a player's session would not need): the window opens
#   with the page loaded, its WM_CLASS both halves the entry's StartupWMClass, and its icon
#   found in the icon theme where the package put it;
# - package_window.test.mjs drives /usr/bin/vexmoor-launcher by WebDriver: the sign-in
#   screen, and the package manager's sentence where the install button would be.
# Screenshots go to SHOTS_DIR.
# usage: desktop.sh SOURCE_DIR PACKAGES VERSION
source "$(dirname "$0")/lib.sh"
src=$1 packages=$2 version=$3
export SHOTS_DIR=${SHOTS_DIR:-$work/shots}
mkdir -p "$SHOTS_DIR"
for tool in xvfb-run xprop xwininfo import gio WebKitWebDriver; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }
done
if [ "$(id -u)" -eq 0 ]; then ns=(unshare -mnpf --mount-proc --kill-child); else ns=(unshare -rmnpf --mount-proc --kill-child); fi
"${ns[@]}" true 2>/dev/null || { echo "SKIP: no namespaces here (${ns[*]})" >&2; exit 77; }

cat >"$work/inside.sh" <<'SCRIPT'
set -euo pipefail
work=$1 src=$2 deb=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
ip link set lo up
mkdir -p "$work/overlay"
mount -t tmpfs tmpfs "$work/overlay"
for d in usr var etc; do
  mkdir -p "$work/overlay/$d/upper" "$work/overlay/$d/work"
  mount -t overlay overlay -o "lowerdir=/$d,upperdir=$work/overlay/$d/upper,workdir=$work/overlay/$d/work" "/$d" || exit 77
done
DEBIAN_FRONTEND=noninteractive dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
# Not exec: xvfb-run waits for a signal from Xvfb, which the first process of a PID
# namespace would not get.
xvfb-run -a -s "-screen 0 1366x900x24" bash "$work/on-display.sh" "$work" "$src"
SCRIPT

cat >"$work/on-display.sh" <<'SCRIPT'
set -euo pipefail
work=$1 src=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
entry=/usr/share/applications/net.vexmoor.Launcher.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$entry")

node "$src/server/start.mjs" --port 0 --data "$work/server-data" >"$work/server.out" 2>"$work/server.log" &
base=
for _ in $(seq 600); do base=$(head -n 1 "$work/server.out" 2>/dev/null || true); [ -n "$base" ] && break; sleep 0.1; done
[ -n "$base" ] || fail "the demo server did not start: $(cat "$work/server.log")"

mkdir -p "$work/user"
mkdir -p -m 700 "$work/runtime"
HOME=$work/user XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/user/data XDG_CACHE_HOME=$work/user/cache G_MESSAGES_DEBUG=vexmoor \
  VEXMOOR_HOME=$work/launcher-home VEXMOOR_API=$base VEXMOOR_MANIFEST=$base/feed/version.properties \
  VEXMOOR_LAUNCHERFEED=$base/downloads/launcher/latest.json VEXMOOR_DISCORDAUTHORIZE=$base/oauth2/authorize \
  gio launch "$entry" >"$work/launcher.log" 2>&1
window=
for _ in $(seq 600); do
  if grep -q "command launcher_update_check answered" "$work/launcher.log"; then
    for w in $(xwininfo -root -children | awk '/"Vexmoor"/ {print $1}'); do
      xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -q "Icon (" && window=$w
    done
    [ -n "$window" ] && break
  fi
  sleep 0.1
done
[ -n "$window" ] || fail "no launcher window with an icon: $(tail -20 "$work/launcher.log")"
grep -q "page loaded" "$work/launcher.log" || fail "the page did not load"
wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = "WM_CLASS(STRING) = \"$class\", \"$class\"" ] || fail "$wm_class, the entry says $class"
echo "ok: gio launch $entry: a window, $wm_class, the theme's icon"
sleep 2  # the sign-in screen's pictures
import -window "$window" "$SHOTS_DIR/desktop-entry-sign-in.png"
echo "ok: screenshot $SHOTS_DIR/desktop-entry-sign-in.png"
pid=$(ps -eo pid=,comm= | awk '$2 == "vexmoor-launche" {print $1}')
[ -n "$pid" ] && kill $pid
for _ in $(seq 100); do ps -eo comm= | grep -q '^vexmoor-launche$' || break; sleep 0.1; done

LAUNCHER=/usr/bin/vexmoor-launcher node --test "$src/tests/packaging/package_window.test.mjs"
SCRIPT

code=0
"${ns[@]}" bash "$work/inside.sh" "$work" "$src" "$packages/vexmoor-launcher_${version}_amd64.deb" || code=$?
[ $code -ne 77 ] || { echo "SKIP: no overlay file system in the namespace" >&2; exit 77; }
[ $code -eq 0 ] || fail "see above"
pass "the desktop entry and the package's window"
