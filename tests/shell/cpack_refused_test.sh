#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs `cpack -G DEB` on a build that tools/package did not configure: it must stop before it
# packs anything, with a message that names tools/package and says what the build lacks.
# Usage: cpack_refused_test.sh CPACK CONFIG WORK_DIR
set -u
cpack=$1
config=$2
work=$3

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work"
if "$cpack" -G DEB --config "$config" -B "$work" >"$work.log" 2>&1; then
  cat "$work.log"
  fail "cpack -G DEB packed this build"
fi
cat "$work.log"
# cpack's message wraps its lines: read it as one.
message=$(tr -s ' \n' '  ' <"$work.log")
for wanted in "Make the Debian packages with tools/package" "this build lacks"; do
  case $message in *"$wanted"*) ;; *) fail "the message does not name '$wanted'" ;; esac
done
packages=$(find "$work" -name '*.deb' 2>/dev/null)
[ -z "$packages" ] || fail "packages made: $packages"
echo "refused"
