#!/bin/sh
# SPDX-License-Identifier: MIT
# Configures a build of the library and the programs with another libdir, builds it, and
# runs the install test on it.
# Usage: install_libdir_test.sh CMAKE SOURCE_DIR WORK_DIR LIBDIR
set -eu
cmake=$1
source=$2
work=$3
libdir=$4

rm -rf "$work"
"$cmake" -S "$source" -B "$work" -DCMAKE_INSTALL_LIBDIR="$libdir" -DZU_BUILD_TESTS=OFF \
  -DZU_BUILD_PROGRAMS=ON -DZU_INSTALL=ON >/dev/null
"$cmake" --build "$work" >/dev/null
exec sh "$source/tests/shell/install_test.sh" "$cmake" "$work" "$source" STATIC_LIBRARY
