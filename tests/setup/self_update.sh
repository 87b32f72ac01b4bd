#!/usr/bin/env bash
# Self-update on Windows, under Wine against the demo server: an installed vexmoor-cli.exe
# built with this build folder's update key checks the launcher feed, which offers the next
# version's setup program; the install downloads and verifies it, starts it in its default
# mode (the presser answers its pages) and ends; the setup replaces the program, and the
# installed version is the next one. A setup signed with another key is never started.
#   self_update.sh BUILD    (the environment of tests/setup/CMakeLists.txt)
source "$(dirname "$0")/wine_setup.sh"
build=$(cd "$1" && pwd)
current=$SETUP_VERSION
next=$SETUP_NEXT_VERSION

step "setup programs: $current, and $next signed with the build's key and with another"
package "$build" --version "$current" --cli "$SETUP_CLI" --no-launcher --output "$work/setup-current.exe"
mkdir -p "$work/good" "$work/other"
offered=vexmoor-setup-$next.exe
package "$build" --version "$next" --cli "$SETUP_NEXT_CLI" --no-launcher --output "$work/good/$offered"
# The signed comment names the release: the feed that offers it is not signed.
minisign -S -s "$SETUP_KEY_DIR/key.sec" -m "$work/good/$offered" -t "vexmoor version=$next platform=windows-x86_64" >/dev/null
cp "$work/good/$offered" "$work/other/$offered"
minisign -G -W -f -p "$work/other/key.pub" -s "$work/other/key.sec" >/dev/null
minisign -S -s "$work/other/key.sec" -m "$work/other/$offered" -t "vexmoor version=$next platform=windows-x86_64" >/dev/null

new_prefix
win "$work/setup-current.exe" /S || fail "the setup exited $?"
program_files="setup.log uninstall.exe vexmoor-cli.exe vexmoor.ico "

server_pid=
server_starts=0
start_server() {  # $1: the package the feed offers
  # A file of each start's own: the last one's address must never be read for this one's.
  local out=$work/server-$((++server_starts)).out
  node "$root/server/start.mjs" --port 0 --data "$work/server-data" \
    --no-sample --launcher-version "$next" --launcher-package "$1" > "$out" 2> "$work/server.err" &
  server_pid=$!
  on_exit+=("kill $server_pid 2>/dev/null")
  # Its first line is its address; a first start also builds it.
  wait_for 300 grep -m1 '^http' "$out" >/dev/null || fail "the demo server did not start: $(cat "$work/server.err")"
  base=$(head -1 "$out" | tr -d '\r')
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; }

cli() {
  win "$programs_win\\vexmoor-cli.exe" "-Dvexmoor.home=$(win_path "$work/home")" \
    "-Dvexmoor.launcherfeed=$base/downloads/launcher/latest.json" "$@"
}
installed_version() { cli app_info 2>/dev/null | tr -d '\r' | json_member version; }

step "a setup signed with another key"
start_server "$work/other/$offered"
log_before=$(setup_log)
set +e
out=$(cli launcher_update_install 2>/dev/null | tr -d '\r')
code=$?
set -e
[ $code -eq 1 ] || fail "the install exited $code: $out"
echo "refused: $out"
settle
[ "$(setup_log)" = "$log_before" ] || fail "a setup ran: $(setup_log)"
[ "$(installed_version)" = "$current" ] || fail "the installed version changed"
files_are "$programs" "$program_files"
stop_server

step "the check sees $next"
start_server "$work/good/$offered"
answer=$(cli launcher_update_check 2>/dev/null | tr -d '\r')
for want in "current=$current" "available=true" "version=$next" "error=null"; do
  [ "$(json_member "${want%%=*}" <<<"$answer")" = "${want#*=}" ] || fail "the check answered: $answer"
done

step "the install verifies the setup, starts it and ends; the setup replaces the program"
# An older update's package, left beside the program: the new setup clears it away.
printf 'an older setup\n' > "$programs/.vexmoor-cli.exe-0.9.0.update"
press_start "Vexmoor Setup" press-update
set +e
cli launcher_update_install > "$work/install.out" 2> "$work/install.err"
code=$?
set -e
[ $code -eq 0 ] || fail "the install exited $code: $(cat "$work/install.out" "$work/install.err")"
# The process ends during the command: there is no answer.
[ ! -s "$work/install.out" ] || fail "the install answered: $(cat "$work/install.out")"
grep -F "\"message\":\"Installing launcher $next...\"" "$work/install.err" >/dev/null ||
  fail "no install progress: $(cat "$work/install.err")"
updated() {
  log_has "Installed Vexmoor $next." && [ "$(reg_value "$uninstall_key" DisplayVersion)" = "$next" ] &&
    grep -qx "press: &Finish" "$press_log"
}
wait_for 120 updated || fail "the setup did not install $next: $(setup_log; cat "$press_log")"
press_stop
settle
cat "$press_log"
# An upgrade in place asks for no folder, and a package without the window asks nothing.
! grep -q -e "^press: &Install" -e "^box: " "$press_log" || fail "the setup asked more than its finish"
[ "$(installed_version)" = "$next" ] || fail "the installed vexmoor-cli.exe is not $next"
answer=$(cli launcher_update_check 2>/dev/null | tr -d '\r')
[ "$(json_member available <<<"$answer")" = false ] || fail "after the update the check answered: $answer"
# The setup ran from the downloaded package, which stays until the next setup or the
# uninstall; the older one is gone.
staged=$(folder_names "$programs" | grep -x "\.vexmoor-cli\.exe\.update" || true)
[ -n "$staged" ] || fail "no downloaded package beside the program: $(folder_names "$programs")"
[ "$(folder_names "$programs" | grep -vxF "$staged" | tr '\n' ' ')" = "$program_files" ] ||
  fail "beside the program: $(folder_names "$programs")"
stop_server

step "silent uninstall takes the downloaded package too"
win "$programs_win\\uninstall.exe" /S || fail "the uninstaller exited $?"
settle
[ ! -e "$programs" ] || fail "left behind: $(ls -A "$programs")"
no_reg_key "$uninstall_key" || fail "the uninstall entry is still there"
echo "PASS"
