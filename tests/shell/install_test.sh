#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs a build to a temporary prefix, then builds and runs the examples against that
# install from outside the source tree: the C one through pkg-config, the C++ one through
# find_package, and the C++ one once more with this project added by add_subdirectory.
# The install's directories are those the build was configured with (lib, lib64,
# lib/x86_64-linux-gnu, ...).
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR STATIC_LIBRARY|SHARED_LIBRARY [CONSUMER_FLAGS]
# CONSUMER_FLAGS go on every consumer's compile and link line; a sanitizer build needs its
# -fsanitize flags there, since its instrumented library needs the sanitizer runtimes.
set -eu
cmake=$1
build=$2
source=$3
kind=$4
flags=${5:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/zu-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
configured() {  # an install directory of the build, relative to the prefix; empty: the default
  sed -n "s/^CMAKE_INSTALL_$1:PATH=//p" "$build/CMakeCache.txt"
}
lib=$(configured LIBDIR)
programs=$(configured LIBEXECDIR)/libzu
man=$(configured MANDIR)
man=${man:-$(configured DATAROOTDIR)/man}
doc=$(configured DOCDIR)
doc=${doc:-$(configured DATAROOTDIR)/doc/libzu}

fail() {
  echo "FAIL: $*"
  exit 1
}

expect_output() {  # program, expected file
  "$1" >"$work/actual" || fail "$1 exited with status $?"
  diff "$2" "$work/actual" || fail "$1 printed the wrong text (above: expected <, printed >)"
}

# The libzu libraries that a program loads, as ldd lists them: known by their own names,
# not by their paths, which may hold "libzu" anywhere (a clone is a folder named libzu).
loaded_libzu() {  # program
  ldd "$1" | awk '$1 ~ /^libzu\./'
}

# A program runs against the installed shared library, or no libzu at all when it is static.
expect_libzu() {  # program
  libzu=$(loaded_libzu "$1")
  if [ "$kind" = SHARED_LIBRARY ]; then
    loaded=$(echo "$libzu" | awk '$1 == "libzu.so.1" { print $3 }')
    installed=$(readlink -f "$prefix/$lib/libzu.so.1")
    [ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$installed" ] ||
      fail "$1 does not run against $prefix/$lib/libzu.so.1: '$libzu'"
  else
    [ -z "$libzu" ] || fail "$1 needs a shared libzu: '$libzu'"
  fi
}

case $kind in
  STATIC_LIBRARY) libraries="$lib/libzu.a" ;;
  SHARED_LIBRARY) libraries="$lib/libzu.a $lib/libzu.so $lib/libzu.so.1 $lib/libzu.so.1.0.0" ;;
  *) fail "unknown kind of library '$kind'" ;;
esac

echo "== install to $prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for file in "$programs/server" "$programs/client" $libraries include/libzu.h include/libzu.hpp \
    "$lib/pkgconfig/libzu.pc" \
    "$lib/cmake/libzu/libzuConfig.cmake" "$lib/cmake/libzu/libzuConfigVersion.cmake" \
    "$man/man3/libzu.3.gz" "$man/man1/libzu-server.1.gz" "$man/man1/libzu-client.1.gz" \
    "$doc/LICENSE"; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
# Nothing takes the place of a generic command or page.
for name in server client; do
  [ ! -e "$prefix/bin/$name" ] && [ ! -e "$prefix/$man/man1/$name.1.gz" ] ||
    fail "$name is installed under its bare name"
done
for name in zu_vprintf zu_dprintf zu_vdprintf zu_snprintf zu_vsnprintf zu_asprintf zu_vasprintf \
    zu_cbprintf zu_vcbprintf; do
  [ "$(gzip -dc "$prefix/$man/man3/$name.3.gz")" = '.so man3/zu_printf.3' ] ||
    fail "$man/man3/$name.3.gz is not installed as a link to zu_printf(3)"
done
# A program's page is titled and named as it is installed, and its synopsis runs the program
# by the path it is installed at.
for name in server client; do
  page=$(gzip -dc "$prefix/$man/man1/libzu-$name.1.gz")
  title=$(printf %s "LIBZU\\-$name" | tr a-z A-Z)
  for line in ".TH $title 1 " "libzu\\-$name \\- " ".IB prefix /$programs/$name"; do
    printf '%s\n' "$page" | grep -qF -- "$line" || fail "libzu-$name(1) lacks '$line'"
  done
done
for page in "$source"/man/*.3; do
  name=${page##*/}
  gzip -dc "$prefix/$man/man3/$name.gz" | cmp -s - "$page" ||
    fail "the manual page $name is not installed, compressed"
done
# The installed headers are libzu.h, libzu.hpp and what they include of libzu/includes,
# followed as far as it goes.
wanted=""
queue="libzu.h libzu.hpp"
while set -- $queue && [ $# -gt 0 ]; do
  header=$1
  shift
  queue=$*
  case " $wanted " in *" $header "*) continue ;; esac
  wanted="$wanted $header"
  queue="$queue $(sed -n 's/^#include "\(.*\)"$/\1/p' "$source/libzu/includes/$header")"
done
wanted=$(printf '%s\n' $wanted | sort | tr '\n' ' ')
[ "$(ls "$prefix/include" | tr '\n' ' ')" = "$wanted" ] ||
  fail "the installed headers are '$(ls "$prefix/include" | tr '\n' ' ')', not '$wanted'"
if [ "$kind" = SHARED_LIBRARY ]; then
  readelf -d "$prefix/$lib/libzu.so.1.0.0" | grep -q 'Library soname: \[libzu.so.1\]' ||
    fail "libzu.so.1.0.0 does not carry the soname libzu.so.1"
fi
grep -q "MIT" "$prefix/$lib/cmake/libzu/libzuConfig.cmake" ||
  fail "the CMake package does not name its licence"
pc=$prefix/$lib/pkgconfig/libzu.pc
grep -qx "License: MIT" "$pc" || fail "libzu.pc does not name its licence"
# Plain paths, which pkgconf compares with the system's directories.
grep -qx "prefix=$prefix" "$pc" || fail "libzu.pc does not name $prefix: $(grep ^prefix= "$pc")"
targets=$prefix/$lib/cmake/libzu/libzuTargets.cmake
grep -q 'INTERFACE_INCLUDE_DIRECTORIES "${_IMPORT_PREFIX}/include"' "$targets" ||
  fail "zu::zu does not carry the installed include directory"
if grep -Eq 'INTERFACE_COMPILE_(OPTIONS|DEFINITIONS)' "$targets"; then
  fail "the library's own compile options reach its users"
fi
usage=$("$prefix/$programs/client") || fail "the installed client failed"
[ "$usage" = "usage: ./client [server pid] [message]" ] || fail "client printed '$usage'"
expect_libzu "$prefix/$programs/client"

# The examples are built from a copy, so nothing can reach back into the source tree.
cp -R "$source/examples" "$work/examples"

cat >"$work/table.expected" <<'TEXT'
value |signed|       hex|padded
0     |    +0|       0x0|00000
7     |    +7|       0x7|00007
255   |  +255|      0xff|00255
-42   |   -42|0xffffffd6|-0042
TEXT
cat >"$work/report.expected" <<'TEXT'
apples       +12  0x00000c
pears         -3  0xfffffd
plums     +40000  0x009c40
total      40009
TEXT

echo "== C example through pkg-config"
if command -v pkg-config >/dev/null && command -v make >/dev/null; then
  PKG_CONFIG_LIBDIR=$prefix/$lib/pkgconfig CFLAGS="-O2 -Wall -Wextra -Werror $flags" \
    LDFLAGS="$flags" make -s -C "$work/examples/c" >/dev/null
  # pkg-config gives no run path: the loader is told where a shared library is.
  export LD_LIBRARY_PATH="$prefix/$lib"
  expect_output "$work/examples/c/table" "$work/table.expected"
  expect_libzu "$work/examples/c/table"
  unset LD_LIBRARY_PATH
else
  no_c_example=1
fi

echo "== C++ example through find_package"
# find_package looks in lib/ and lib/<multiarch>/ of a prefix, and on Debian not in lib64/:
# a package there is named by its directory.
case $lib in
  lib | lib/*) where="-DCMAKE_PREFIX_PATH=$prefix" ;;
  *) where="-Dlibzu_DIR:PATH=$prefix/$lib/cmake/libzu" ;;
esac
"$cmake" -S "$work/examples/cpp" -B "$work/cpp" "$where" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
grep -qx "libzu_DIR:PATH=$prefix/$lib/cmake/libzu" "$work/cpp/CMakeCache.txt" ||
  fail "find_package found libzu elsewhere than in $prefix"
"$cmake" --build "$work/cpp" >/dev/null
expect_output "$work/cpp/report" "$work/report.expected"
expect_libzu "$work/cpp/report"

echo "== a C program through find_package, linked with zu::zu_static"
# libzu.a, also beside a shared library: the program needs no libzu to run.
mkdir "$work/static_user"
cat >"$work/static_user/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(zu_static_user LANGUAGES C)
find_package(libzu 1.0 CONFIG REQUIRED)
add_executable(hex hex.c)
target_link_libraries(hex PRIVATE zu::zu_static)
CMAKE
printf '#include <libzu.h>\nint main(void) { return zu_printf("%%#x\\n", 255u) != 5; }\n' \
  >"$work/static_user/hex.c"
echo 0xff >"$work/hex.expected"
"$cmake" -S "$work/static_user" -B "$work/static_build" "$where" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_C_FLAGS="-Wall -Wextra -Werror $flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
"$cmake" --build "$work/static_build" >/dev/null
expect_output "$work/static_build/hex" "$work/hex.expected"
libzu=$(loaded_libzu "$work/static_build/hex")
[ -z "$libzu" ] || fail "a program linked with zu::zu_static loads a shared libzu: '$libzu'"

if [ "$kind" = STATIC_LIBRARY ]; then
  echo "== the installed libzu.a linked into a shared object"
  # The archive's objects are position-independent, so a plugin may take them in.
  printf '#include <libzu.h>\nint plugin_hex(unsigned v) { return zu_printf("%%x", v); }\n' \
    >"$work/plugin.c"
  cc -shared -fPIC $flags -I"$prefix/include" "$work/plugin.c" "$prefix/$lib/libzu.a" \
    -o "$work/libplugin.so" || fail "libzu.a cannot be linked into a shared object"
fi

echo "== C++ example with this project added by add_subdirectory"
"$cmake" -S "$work/examples/cpp" -B "$work/sub" -DLIBZU_SOURCE_DIR="$source" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
"$cmake" --build "$work/sub" >/dev/null
expect_output "$work/sub/report" "$work/report.expected"

if [ -n "${no_c_example:-}" ]; then
  echo "SKIPPED: pkg-config or make is not installed, so the C example was not built"
  exit 77
fi
echo "all passed"
