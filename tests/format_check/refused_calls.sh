#!/bin/sh
# SPDX-License-Identifier: MIT
# Compiles each call of the table as the body of main() and checks that the compiler
# refuses it with the expected text in its diagnostic.
# Usage: refused_calls.sh COMPILER INCLUDE_DIR TABLE
set -u
compiler=$1
include=$2
table=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/zu-format-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
tab=$(printf '\t')
failures=0
calls=0
while IFS=$tab read -r message body; do
  case $message in '#'* | '') continue ;; esac
  calls=$((calls + 1))
  printf '#include "libzu.hpp"\nint main() { %s }\n' "$body" >"$work/call.cpp"
  if "$compiler" -std=c++20 -fsyntax-only -I"$include" "$work/call.cpp" >"$work/out" 2>&1; then
    echo "FAIL: compiled: $body"
    failures=$((failures + 1))
  elif ! grep -qF -- "$message" "$work/out"; then
    echo "FAIL: refused without \"$message\": $body"
    cat "$work/out"
    failures=$((failures + 1))
  fi
done <"$table"
[ "$calls" -gt 0 ] || { echo "FAIL: no call read from $table"; exit 1; }
echo "$calls calls, $failures failures"
[ "$failures" -eq 0 ]
