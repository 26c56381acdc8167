#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds a parent project that has a target named server and a library of its own on
# zu::zu, and adds this one with add_subdirectory (whose own headers it cannot include): as
# it comes, then with the parent's libraries shared, each time installed and its installed
# server run, then with libzu's programs. The parent knows none of libzu's options.
# Then the README's FetchContent lines, as written but for the repository, which is a git
# repository of this tree as it stands, named by the README's tag and then by its commit.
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

echo "== through FetchContent, from a git repository, by tag and by commit"
if ! command -v git >/dev/null || ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIPPED: git is not installed or $source is not a git work tree"
  exit 77
fi
# The tree's files as they stand, committed alone: what git tracks or would, no build.
repository=$work/repository
mkdir "$repository"
git -C "$source" ls-files --cached --others --exclude-standard | while IFS= read -r file; do
  [ -e "$source/$file" ] || continue
  mkdir -p "$(dirname "$repository/$file")" && cp -P "$source/$file" "$repository/$file"
done
awk '/^```cmake$/ { inside = 1; block = ""; next }
     inside && /^```$/ { inside = 0; if (block ~ /FetchContent_Declare/) { printf "%s", block; exit } }
     inside { block = block $0 "\n" }' "$source/README.md" >"$work/fetch_lines"
grep -q FetchContent_MakeAvailable "$work/fetch_lines" || fail "the README has no FetchContent block"
tag=$(sed -n 's/.*GIT_TAG \([^ )]*\).*/\1/p' "$work/fetch_lines")
[ -n "$tag" ] || fail "the README's FetchContent block names no GIT_TAG"
# The tag names the tree's commit, which a later commit then leaves behind on the branch.
in_repository() {
  git -C "$repository" -c user.name=libzu -c user.email=libzu@example.invalid "$@"
}
in_repository init -q && in_repository add -A
in_repository commit -q -m "the tree under test" && in_repository tag "$tag"
tagged=$(in_repository rev-parse HEAD)
in_repository commit -q --allow-empty -m "a later commit"
later=$(in_repository rev-parse HEAD)

fetcher=$work/fetcher
mkdir "$fetcher"
printf '#include <libzu.hpp>\nint main() { return zu::print("%%s, %%d\\n", "fetched", 42) != 12; }\n' \
  >"$fetcher/my_program.cpp"
fetched() {  # what GIT_TAG names, the commit it is: configure, build and run
  {
    echo "cmake_minimum_required(VERSION 3.25)"
    echo "project(zu_fetcher LANGUAGES C CXX)"
    echo "add_executable(my_program my_program.cpp)"
    sed -e "s|GIT_REPOSITORY [^ ]*|GIT_REPOSITORY file://$repository|" \
        -e "s|GIT_TAG [^ )]*|GIT_TAG $1|" "$work/fetch_lines"
  } >"$fetcher/CMakeLists.txt"
  "$cmake" -S "$fetcher" -B "$work/fetched" >/dev/null || fail "FetchContent of $1 does not configure"
  "$cmake" --build "$work/fetched" >/dev/null || fail "FetchContent of $1 does not build"
  [ "$("$work/fetched/my_program")" = "fetched, 42" ] || fail "the program of $1 does not run"
  [ "$(git -C "$work/fetched/_deps/libzu-src" rev-parse HEAD)" = "$2" ] ||
    fail "FetchContent of $1 checked out another commit than $2"
}
fetched "$tag" "$tagged"
fetched "$later" "$later"
for built in server client tests; do
  [ ! -e "$work/fetched/_deps/libzu-build/$built" ] || fail "libzu's $built is built when fetched"
done
echo "all passed"
