#!/usr/bin/env bash
# Starts the real launcher under Xvfb on a temporary home and checks that the page
# booted and asked the core for its first answers, that the window shows the page
# (not a blank window), that a second start hands over and exits 0 while the first
# comes back, that a start from another session on the same home says why it does not
# run, and that a start without a display fails with the fatal message.
set -uo pipefail
launcher=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${SMOKE_INSIDE_XVFB:-}" ]; then
  export SMOKE_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" "$0" "$@"
fi

work=$(mktemp -d)
first_pid=
cleanup() {
  [ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null && wait "$first_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- launcher log"; cat "$work/first.log" 2>/dev/null | tail -40; exit 1; }

export HOME=$work/user XDG_DATA_HOME=$work/user/data XDG_CACHE_HOME=$work/user/cache
# The single-instance guard's session folder: apart from any other launcher's.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# Nothing listens on the discard port: server calls of the page fail fast and stay local.
api=http://127.0.0.1:9

# Waits up to $2 seconds for the pattern $1 in the first launcher's log.
wait_for() {
  for _ in $(seq 1 $(( $2 * 10 ))); do
    grep -q -- "$1" "$work/first.log" && return 0
    kill -0 "$first_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

G_MESSAGES_DEBUG=vexmoor "$launcher" "-Dvexmoor.api=$api" >"$work/first.log" 2>&1 &
first_pid=$!

for command in app_info session_get settings_get; do
  wait_for "command $command answered" 60 || fail "the page never had an answer to $command"
done
wait_for "page painted" 30 || fail "the page never painted"
echo "ok: the page booted and asked for app_info, session_get and settings_get"

# The screen shows the page: many colours inside the window, none of them filling it
# (a window whose page failed shows just its background colour, or white).
# The page may keep a plain screen while it waits for its first answers: look for a while.
shot=$work/screen.png
# The window is centred on the 1600x1000 screen.
area="1280x830+160+85"
shows_page() {
  import -window root "$shot" || return 1
  colours=$(convert "$shot" -crop "$area" +repage -format %k info:)
  histogram=$(convert "$shot" -crop "$area" +repage -format %c histogram:info:- | sort -rn)
  top_count=$(echo "$histogram" | head -1 | awk -F: '{print $1+0}')
  [ "$colours" -ge 64 ] && [ "$top_count" -lt $(( 1280 * 830 * 90 / 100 )) ]
}
for _ in $(seq 1 60); do
  shows_page && break
  sleep 1
done
[ -n "${SMOKE_SCREENSHOT:-}" ] && cp "$shot" "$SMOKE_SCREENSHOT"
echo "window area: $colours colours; most frequent: $(echo "$histogram" | head -1)"
shows_page || fail "the window does not show the page"
echo "ok: the screenshot shows the page"

# A second start hands over to the first and exits 0, without a window. The time limit
# only ends a second start that opened a window of its own (it would never exit).
start=$(date +%s)
timeout 60 "$launcher" "-Dvexmoor.api=http://127.0.0.1:1" >"$work/second.out" 2>"$work/second.log"
status=$?
took=$(( $(date +%s) - start ))
[ "$status" -eq 0 ] || fail "the second start exited with $status"
wait_for "raised window main" 30 || fail "the first window was not raised"
kill -0 "$first_pid" || fail "the first launcher ended"
echo "ok: a second start handed over in ${took}s and the first window was raised"

# A start of another session (its own XDG_RUNTIME_DIR) on the same launcher home cannot
# reach the first: it says why and fails, without a window.
mkdir -m 700 "$work/other-runtime"
XDG_RUNTIME_DIR=$work/other-runtime timeout 60 "$launcher" >"$work/beside.out" 2>"$work/beside.log"
status=$?
[ "$status" -eq 1 ] || fail "a start on the same home from another session exited with $status"
grep -q "^error while running the Vexmoor launcher: Vexmoor is already running on this launcher home in another session. Close it there, then start Vexmoor again.$" "$work/beside.log" ||
  { cat "$work/beside.log"; fail "no sentence for a start on a home in use"; }
kill -0 "$first_pid" || fail "the first launcher ended"
echo "ok: a start from another session on the same home: $(tail -1 "$work/beside.log")"

kill "$first_pid"
wait "$first_pid" 2>/dev/null
first_pid=

# Without a display the shell cannot start: the fatal message and a failure status.
env -u DISPLAY -u WAYLAND_DISPLAY "$launcher" >"$work/nodisplay.out" 2>"$work/nodisplay.log"
status=$?
[ "$status" -ne 0 ] || fail "a start without a display reported success"
grep -q "^error while running the Vexmoor launcher: " "$work/nodisplay.log" ||
  { cat "$work/nodisplay.log"; fail "no fatal message without a display"; }
echo "ok: without a display: $(head -1 "$work/nodisplay.log")"
