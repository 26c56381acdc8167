#!/bin/sh
# SPDX-License-Identifier: MIT
# Compiles each call of the table as the body of main() and checks that the compiler
# refuses it with the expected text in its first error or the notes attached to it, read
# as an IDE's list of problems shows them: without the quoted source lines.
# Usage: refused_calls.sh COMPILER INCLUDE_DIR TABLE
set -u
compiler=$1
include=$2
table=$3

case $("$compiler" --version) in
  *clang*) no_source_lines=-fno-caret-diagnostics ;;
  *) no_source_lines=-fno-diagnostics-show-caret ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/zu-format-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
tab=$(printf '\t')
failures=0
calls=0
while IFS=$tab read -r message body; do
  case $message in '#'* | '') continue ;; esac
  calls=$((calls + 1))
  printf '#include "libzu.hpp"\nint main() { %s }\n' "$body" >"$work/call.cpp"
  if "$compiler" -std=c++20 -fsyntax-only $no_source_lines -I"$include" "$work/call.cpp" \
    >"$work/out" 2>&1; then
    echo "FAIL: compiled: $body"
    failures=$((failures + 1))
    continue
  fi
  # The lines before the second error: the first one with its context and notes.
  awk '/error:/ { if (errors++) exit } { print }' "$work/out" >"$work/first"
  if ! grep -qF -- "$message" "$work/first"; then
    echo "FAIL: first error without \"$message\": $body"
    cat "$work/out"
    failures=$((failures + 1))
  fi
done <"$table"
[ "$calls" -gt 0 ] || { echo "FAIL: no call read from $table"; exit 1; }
echo "$calls calls, $failures failures"
[ "$failures" -eq 0 ]
