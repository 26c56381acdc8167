#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the symbols that the library defines for its users.
#   libzu.a: every global one is a zu_ routine with C linkage or lies inside the library's
#   namespace zu (mangled names that begin with _ZN2zu, or _ZNK2zu for a const member), so none can collide with a user's.
#   libzu.so: it exports the zu_ routines alone; the namespace zu stays inside.
# Either way, every routine that the header declares is there.
# Usage: check_symbols.sh NM LIBRARY HEADER
nm=$1
library=$2
header=$3
case ${library##*/} in  # the file's name alone: a folder of the path may hold ".so"
  *.so*) symbols=$("$nm" -D --defined-only "$library") allowed='^zu_[a-z_]+$' ;;
  *) symbols=$("$nm" -g --defined-only "$library") allowed='^(zu_[a-z_]+|_ZNK?2zu.*)$' ;;
esac || exit 1
symbols=$(printf '%s\n' "$symbols" | awk 'NF == 3 { print $3 }')
[ -n "$symbols" ] || { echo "no symbols in $library"; exit 1; }
stray=$(printf '%s\n' "$symbols" | grep -Ev "$allowed")
if [ -n "$stray" ]; then
  echo "symbols outside what $library may define:"
  printf '%s\n' "$stray"
  exit 1
fi
missing=$(grep -Eo '\bzu_[a-z_]+\(' "$header" | tr -d '(' | sort -u |
  while read -r routine; do printf '%s\n' "$symbols" | grep -qx "$routine" || echo "$routine"; done)
if [ -n "$missing" ]; then
  echo "routines of the header that $library lacks:"
  printf '%s\n' "$missing"
  exit 1
fi
echo "$(printf '%s\n' "$symbols" | wc -l) symbols, all allowed; the header's routines all there"
