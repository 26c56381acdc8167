#!/bin/sh
# SPDX-License-Identifier: MIT
# The headers under the standards before C++20. libzu.h serves C and older C++: PROGRAM,
# which includes it, compiles without a warning as C89, C99 and C11 (LANGUAGE c) or as C++98
# and C++11 (LANGUAGE c++). libzu.hpp needs C++20: included as C++17 it stops the compiler
# with one error, the header's own, that says so.
# Usage: old_standard.sh c|c++ COMPILER INCLUDE_DIR PROGRAM
language=$1
compiler=$2
include=$3
program=$4

case $language in
  c) standards="c89 c99 c11" ;;
  c++) standards="c++98 c++11" ;;
  *) echo "unknown language '$language'"; exit 2 ;;
esac
failed=0
for standard in $standards; do
  "$compiler" -x "$language" -std="$standard" -Wall -Wextra -Wpedantic -Werror -fsyntax-only \
    -I"$include" "$program" || { echo "FAIL: libzu.h as $standard"; failed=1; }
done
[ "$language" = c++ ] || exit $failed

errors=$(printf '#include "libzu.hpp"\nint main() {}\n' |
  "$compiler" -std=c++17 -fsyntax-only -I"$include" -x c++ - 2>&1 | grep 'error:')
echo "$errors"
[ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] &&
  printf '%s\n' "$errors" | grep -q 'libzu.hpp needs C++20.*libzu.h serves C and older C++' ||
  { echo "FAIL: libzu.hpp as C++17 does not stop with its one error"; failed=1; }
exit $failed
