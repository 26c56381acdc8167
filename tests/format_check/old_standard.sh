#!/bin/sh
# SPDX-License-Identifier: MIT
# Includes libzu.hpp as C++17: the compiler must stop with one error, the header's own,
# that says it needs C++20.
# Usage: old_standard.sh COMPILER INCLUDE_DIR
errors=$(printf '#include "libzu.hpp"\nint main() {}\n' |
  "$1" -std=c++17 -fsyntax-only -I"$2" -x c++ - 2>&1 | grep 'error:')
echo "$errors"
[ "$(printf '%s\n' "$errors" | wc -l)" -eq 1 ] &&
  printf '%s\n' "$errors" | grep -q 'libzu.hpp needs C++20.*libzu.h serves C and older C++'
