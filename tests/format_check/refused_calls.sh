#!/bin/sh
# SPDX-License-Identifier: MIT
# Compiles each call of the table as the body of main() and checks that the compiler
# refuses it with the expected text in its first error or the notes attached to it, read
# as an IDE's list of problems shows them: without the quoted source lines. Where the row
# gives them, the first error must also name the refused word by its offset in the format
# and the argument by its number, as each compiler shows them: g++ the template arguments
# of word_at_offset<9> and argument_number<2>, clang++ the arguments of the calls
# word_at_offset(9, ...) and argument_number(2, ...); g++ names an offset past 255 as such.
# Usage: refused_calls.sh COMPILER INCLUDE_DIR TABLE
set -u
compiler=$1
include=$2
table=$3
types=$(dirname "$table")  # refused_calls_types.h, the types of the calls' own

case $("$compiler" --version) in
  *clang*) no_source_lines=-fno-caret-diagnostics clang=1 ;;
  *) no_source_lines=-fno-diagnostics-show-caret clang=0 ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/zu-format-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
tab=$(printf '\t')
failures=0
calls=0
# named FUNCTION VALUE: the text by which the first error names VALUE through FUNCTION.
named() {
  if [ "$clang" -eq 1 ]; then
    echo "in call to '$1($2, "
  elif [ "$1" = word_at_offset ] && [ "$2" -gt 255 ]; then
    echo "zu::detail::word_at_offset_past_255("
  else
    echo "zu::detail::$1<$2>("
  fi
}
while IFS=$tab read -r message offset argument body; do
  case $message in '#'* | '') continue ;; esac
  calls=$((calls + 1))
  printf '#include "libzu.hpp"\n#include "refused_calls_types.h"\nint main() { %s }\n' "$body" \
    >"$work/call.cpp"
  if "$compiler" -std=c++20 -fsyntax-only $no_source_lines -I"$include" -I"$types" "$work/call.cpp" \
    >"$work/out" 2>&1; then
    echo "FAIL: compiled: $body"
    failures=$((failures + 1))
    continue
  fi
  # The lines before the second error: the first one with its context and notes.
  awk '/error:/ { if (errors++) exit } { print }' "$work/out" >"$work/first"
  for wanted in "$message" \
    "$([ "$offset" = - ] || named word_at_offset "$offset")" \
    "$([ "$argument" = - ] || named argument_number "$argument")"; do
    [ -n "$wanted" ] || continue
    if ! grep -qF -- "$wanted" "$work/first"; then
      echo "FAIL: first error without \"$wanted\": $body"
      cat "$work/out"
      failures=$((failures + 1))
      break
    fi
  done
done <"$table"
[ "$calls" -gt 0 ] || { echo "FAIL: no call read from $table"; exit 1; }
echo "$calls calls, $failures failures"
[ "$failures" -eq 0 ]
