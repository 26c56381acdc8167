#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a program needs a routine of the C library's printf family: the programs
# print through the library alone.
#   check_no_printf.sh NM PROGRAM...
nm=$1
shift
for program in "$@"; do
  needed=$("$nm" -u "$program") || exit 1
  found=$(printf '%s\n' "$needed" | grep -E '^ *U _*(v?(f|d|s|sn|as)?printf)(_chk)?(@.*)?$')
  if [ -n "$found" ]; then
    echo "$program needs:"
    printf '%s\n' "$found"
    exit 1
  fi
done
echo "no printf of the C library in $*"
