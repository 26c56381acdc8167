#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds a parent project that has a target named server and adds this one with
# add_subdirectory: first as it comes, without libzu's programs, then with them.
# Usage: subproject_test.sh CMAKE SOURCE_DIR WORK_DIR
set -eu
cmake=$1
source=$2
work=$3
build=$work/build

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work"
"$cmake" -S "$source/tests/subproject" -B "$build" -DLIBZU_SOURCE_DIR="$source" >/dev/null
"$cmake" --build "$build" >/dev/null
[ "$("$build/server")" = "the parent's server, 42" ] || fail "the parent's server is not its own"
for program in server client; do
  [ ! -e "$build/libzu/$program" ] || fail "libzu's $program is built in a subproject by default"
done
[ ! -e "$build/libzu/tests" ] || fail "libzu's tests are built in a subproject by default"

echo "== with ZU_BUILD_PROGRAMS=ON"
"$cmake" -S "$source/tests/subproject" -B "$build" -DZU_BUILD_PROGRAMS=ON >/dev/null
"$cmake" --build "$build" >/dev/null
[ "$("$build/server")" = "the parent's server, 42" ] || fail "the parent's server is not its own"
[ -x "$build/libzu/server" ] || fail "libzu's server is not built as libzu/server"
usage=$("$build/libzu/client") || fail "libzu's client failed"
[ "$usage" = "usage: ./client [server pid] [message]" ] || fail "libzu's client printed '$usage'"
echo "all passed"
