#!/bin/sh
# SPDX-License-Identifier: MIT
# One of the README's hello worlds, its first ```c or ```cpp block, and the command line of
# the plain ``` block after it, run as pasted at the top of a source tree: libzu/ is this
# source tree's, build/ this build, and the command's compiler (cc, c++) is this build's,
# given FLAGS besides. What the command prints is the test's output.
# Usage: readme_program_test.sh README c|cpp WORK_DIR COMPILER SOURCE_DIR BUILD_DIR [FLAGS...]
set -eu
readme=$1
language=$2
work=$3
compiler=$(command -v "$4")  # the compiler itself, not the command's stand-in below
source=$5
build=$6
shift 6

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work"
mkdir -p "$work/bin"
awk -v fence="\`\`\`$language" -v code="$work/code" -v command="$work/command" '
  $0 == fence && !seen { inside = seen = 1; next }
  inside && $0 == "```" { inside = 0; after = 1; next }
  inside { print > code }
  after && $0 == "```" { in_command = 1; next }
  in_command { print > command; exit }' "$readme"
[ -s "$work/code" ] || fail "no \`\`\`$language block in $readme"
[ -s "$work/command" ] || fail "no command line after the \`\`\`$language block of $readme"
line=$(cat "$work/command")
file=$(printf '%s\n' $line | grep -E "\\.$language\$" | head -1)
[ -n "$file" ] || fail "the command line names no .$language file: $line"
cp "$work/code" "$work/$file"
ln -s "$source/libzu" "$work/libzu"
ln -s "$build" "$work/build"
# The command's compiler, this build's with the flags.
set -- "$compiler" "$@"
{
  echo '#!/bin/sh'
  printf 'exec'
  printf " '%s'" "$@"
  echo ' "$@"'
} >"$work/bin/${line%% *}"
chmod +x "$work/bin/${line%% *}"
cd "$work"
PATH=$work/bin:$PATH sh -c "$line"
