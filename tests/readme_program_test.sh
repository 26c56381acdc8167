#!/bin/sh
# SPDX-License-Identifier: MIT
# The README's first program (its first ```c block), built as the README builds it, with
# the C compiler alone against the library of this build, and run: prints what it prints.
# Usage: readme_program_test.sh README WORK_DIR CC INCLUDE_DIR LIBRARY [FLAGS...]
set -eu
readme=$1
work=$2
cc=$3
include=$4
library=$5
shift 5

mkdir -p "$work"
awk '/^```c$/ { inside = 1; next } inside && /^```$/ { exit } inside' "$readme" >"$work/example.c"
[ -s "$work/example.c" ] || { echo "FAIL: no \`\`\`c block in $readme"; exit 1; }
"$cc" "$@" -I"$include" "$work/example.c" "$library" -o "$work/example"
"$work/example"
