#!/usr/bin/env bash
# Builds both packages from this build folder's programs with scripts/package, dated
# with the commit checked out now; the date is kept in OUT.epoch for the second build
# of reproducible.sh (a commit landing in between must not count as a difference).
# usage: build.sh SOURCE_DIR BUILD_DIR LAUNCHER CLI OUT
set -euo pipefail
rm -rf "$5"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$1" log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
echo "$SOURCE_DATE_EPOCH" >"$5.epoch"
status=0
"$1/scripts/package" --launcher "$3" --cli "$4" "$2" "$5" 2>"$5.stderr" || status=$?
cat "$5.stderr" >&2
[ $status -eq 0 ] || exit $status
# A build folder without an update key is told so; one with a key is not.
key=$(sed -n 's/^VEXMOOR_UPDATE_PUBKEY:STRING=//p' "$2/CMakeCache.txt")
if grep -q "has no update signing key" "$5.stderr"; then warned=yes; else warned=; fi
if [ -z "$key" ] && [ -z "$warned" ]; then echo "FAIL: no warning about the missing update key" >&2; exit 1; fi
if [ -n "$key" ] && [ -n "$warned" ]; then echo "FAIL: warned about an update key that is set" >&2; exit 1; fi
