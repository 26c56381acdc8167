#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when the library defines a global symbol that a user's code could collide with:
# every one must be a zu_ routine with C linkage or lie inside the library's namespace zu
# (mangled names that begin with _ZN2zu).
nm=$1
library=$2
symbols=$("$nm" -g --defined-only "$library" | awk 'NF == 3 { print $3 }') || exit 1
[ -n "$symbols" ] || { echo "no symbols in $library"; exit 1; }
stray=$(printf '%s\n' "$symbols" | grep -Ev '^(zu_[a-z_]+|_ZN2zu.*)$')
if [ -n "$stray" ]; then
  echo "global symbols outside zu_ and the namespace zu:"
  printf '%s\n' "$stray"
  exit 1
fi
echo "$(printf '%s\n' "$symbols" | wc -l) global symbols, all zu_ or zu::"
