#!/bin/bash
# The include checker against small trees: a clean one passes, one with an include
# upward and one with a circle fail and name the offending files.
# usage: check_includes.sh CHECKER
set -euo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree() {  # a fresh tree with base, lib and a unit above them
  rm -rf "$work/src"
  mkdir -p "$work/src/base" "$work/src/lib" "$work/src/api"
  echo '#pragma once' > "$work/src/base/result.hpp"
  printf '#pragma once\n#include "base/result.hpp"\n' > "$work/src/lib/app.hpp"
  printf '#include "lib/app.hpp"\n#include <vector>\n' > "$work/src/api/client.cpp"
}

tree
"$checker" "$work/src" > "$work/out" || fail "a clean tree was refused: $(cat "$work/out")"

tree
printf '#pragma once\n#include "api/client.hpp"\n' > "$work/src/lib/app.hpp"
echo '#pragma once' > "$work/src/api/client.hpp"
if "$checker" "$work/src" > "$work/out"; then fail "an include upward passed"; fi
grep -q 'lib/app.hpp: includes api/client.hpp, but lib does not build on api' "$work/out" ||
  fail "upward include not named: $(cat "$work/out")"

tree
printf '#pragma once\n#include "lib/b.hpp"\n' > "$work/src/lib/a.hpp"
printf '#pragma once\n#include "a.hpp"\n' > "$work/src/lib/b.hpp"
if "$checker" "$work/src" > "$work/out"; then fail "a circle passed"; fi
grep -q 'circle: lib/a.hpp -> lib/b.hpp -> lib/a.hpp' "$work/out" || fail "circle not named: $(cat "$work/out")"
echo "include checker: clean tree passes, upward include and circle refused"
