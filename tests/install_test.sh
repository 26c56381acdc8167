#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs a build to a temporary prefix, then builds and runs the examples against that
# install from outside the source tree: the C one through pkg-config, the C++ one through
# find_package, and the C++ one once more with this project added by add_subdirectory.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR [CONSUMER_FLAGS]
# CONSUMER_FLAGS go on every consumer's compile and link line; a sanitizer build needs its
# -fsanitize flags there, since its instrumented library needs the sanitizer runtimes.
set -eu
cmake=$1
build=$2
source=$3
flags=${4:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/zu-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "FAIL: $*"
  exit 1
}

expect_output() {  # program, expected file
  "$1" >"$work/actual" || fail "$1 exited with status $?"
  diff "$2" "$work/actual" || fail "$1 printed the wrong text (above: expected <, printed >)"
}

echo "== install to $prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for file in bin/server bin/client lib/libzu.a include/libzu.h include/libzu.hpp \
    lib/pkgconfig/libzu.pc \
    lib/cmake/libzu/libzuConfig.cmake lib/cmake/libzu/libzuConfigVersion.cmake \
    share/man/man1/server.1 share/man/man1/client.1 share/man/man3/zu_printf.3; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for name in zu_vprintf zu_dprintf zu_vdprintf zu_snprintf zu_vsnprintf zu_asprintf zu_vasprintf; do
  grep -qx '.so man3/zu_printf.3' "$prefix/share/man/man3/$name.3" ||
    fail "share/man/man3/$name.3 is not installed as a link to zu_printf(3)"
done
[ "$(ls "$prefix/include" | tr '\n' ' ')" = "libzu.h libzu.hpp " ] ||
  fail "headers besides libzu.h and libzu.hpp are installed"
targets=$prefix/lib/cmake/libzu/libzuTargets.cmake
grep -q 'INTERFACE_INCLUDE_DIRECTORIES "${_IMPORT_PREFIX}/include"' "$targets" ||
  fail "zu::zu does not carry the installed include directory"
if grep -Eq 'INTERFACE_COMPILE_(OPTIONS|DEFINITIONS)' "$targets"; then
  fail "the library's own compile options reach its users"
fi
usage=$("$prefix/bin/client") || fail "the installed client failed"
[ "$usage" = "usage: ./client [server pid] [message]" ] || fail "client printed '$usage'"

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
if command -v pkg-config >/dev/null; then
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig CFLAGS="-O2 -Wall -Wextra -Werror $flags" \
    LDFLAGS="$flags" make -s -C "$work/examples/c" >/dev/null
  expect_output "$work/examples/c/table" "$work/table.expected"
else
  no_pkg_config=1
fi

echo "== C++ example through find_package"
"$cmake" -S "$work/examples/cpp" -B "$work/cpp" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
grep -qx "libzu_DIR:PATH=$prefix/lib/cmake/libzu" "$work/cpp/CMakeCache.txt" ||
  fail "find_package found libzu elsewhere than in $prefix"
"$cmake" --build "$work/cpp" >/dev/null
expect_output "$work/cpp/report" "$work/report.expected"

echo "== C++ example with this project added by add_subdirectory"
"$cmake" -S "$work/examples/cpp" -B "$work/sub" -DLIBZU_SOURCE_DIR="$source" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
"$cmake" --build "$work/sub" >/dev/null
expect_output "$work/sub/report" "$work/report.expected"

if [ -n "${no_pkg_config:-}" ]; then
  echo "SKIPPED: pkg-config is not installed, so the C example was not built"
  exit 77
fi
echo "all passed"
