#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds a parent project that has a target named server and a library of its own on
# zu::zu, and adds this one with add_subdirectory (whose own headers it cannot include): as
# it comes, then with the parent's libraries shared, each time installed and its installed
# server run, then with libzu's programs. The parent knows none of libzu's options.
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
"$cmake" -S "$source/tests/shell/subproject" -B "$build" -DLIBZU_SOURCE_DIR="$source" >/dev/null
"$cmake" --build "$build" >/dev/null
[ "$("$build/server")" = "the parent's server, 42" ] || fail "the parent's server is not its own"
for program in server client; do
  [ ! -e "$build/libzu/$program" ] || fail "libzu's $program is built in a subproject by default"
done
[ ! -e "$build/libzu/tests" ] || fail "libzu's tests are built in a subproject by default"
# The headers of libzu/internal are the library's own: a parent cannot include them.
if "$cmake" --build "$build" --target internal_header_probe >"$work/probe.log" 2>&1; then
  fail "the parent included a header of libzu's own"
fi
# (gcc: "zu_move.h: No such file or directory"; clang: "'zu_move.h' file not found")
grep -Eq "zu_move.h'?(: No such file| file not found)" "$work/probe.log" ||
  fail "the probe failed otherwise: $(cat "$work/probe.log")"

# The parent's install holds its own files, and of libzu what its exported library needs:
# libzu.a, the headers and the CMake package that its zu_parent::greeting names.
installed() {  # prefix: install there, and run the installed server
  "$cmake" --install "$build" --prefix "$1" >/dev/null || fail "the parent does not install"
  [ "$("$1/bin/server")" = "the parent's server, 42" ] || fail "the installed server does not run"
  # A loaded libzu is known by its name: the paths of the parent's own libraries hold the
  # name of the folder it is built in, which may be libzu.
  libzu=$(ldd "$1/bin/server" | awk '$1 ~ /^libzu\./')
  [ -z "$libzu" ] || fail "the installed server needs a shared libzu: '$libzu'"
  lib=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
  for file in "$lib/libzu.a" include/libzu.h "$lib/cmake/libzu/libzuTargets.cmake"; do
    [ -f "$1/$file" ] || fail "$file, which the parent's exported library needs, is not installed"
  done
  grep -q 'INTERFACE_LINK_LIBRARIES "zu::zu"' "$1/$lib/cmake/zu_parent/zu_parentTargets.cmake" ||
    fail "the parent's exported library does not name zu::zu"
  for dir in libexec share/man "$lib/pkgconfig"; do
    [ ! -e "$1/$dir" ] || fail "libzu installs $dir inside the parent"
  done
}
installed "$work/static"

echo "== with -DBUILD_SHARED_LIBS=ON"
"$cmake" -S "$source/tests/shell/subproject" -B "$build" -DBUILD_SHARED_LIBS=ON >/dev/null
"$cmake" --build "$build" >/dev/null
[ "$("$build/server")" = "the parent's server, 42" ] || fail "the parent's server is not its own"
installed "$work/shared"

echo "== with ZU_BUILD_PROGRAMS=ON"
"$cmake" -S "$source/tests/shell/subproject" -B "$build" -DZU_BUILD_PROGRAMS=ON >/dev/null
"$cmake" --build "$build" >/dev/null
[ "$("$build/server")" = "the parent's server, 42" ] || fail "the parent's server is not its own"
[ -x "$build/libzu/server" ] || fail "libzu's server is not built as libzu/server"
usage=$("$build/libzu/client") || fail "libzu's client failed"
[ "$usage" = "usage: ./client [server pid] [message]" ] || fail "libzu's client printed '$usage'"
echo "all passed"
