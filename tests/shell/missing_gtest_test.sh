#!/bin/sh
# SPDX-License-Identifier: MIT
# Configures this project as if GoogleTest were not installed: the configuration stops with
# one message that names the package to install and the option that leaves the tests out,
# and with that option it goes through.
# Usage: missing_gtest_test.sh CMAKE SOURCE_DIR WORK_DIR
set -u
cmake=$1
source=$2
work=$3

fail() {
  echo "FAIL: $*"
  exit 1
}

rm -rf "$work"
if "$cmake" -S "$source" -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work.log" 2>&1; then
  fail "configured without GoogleTest"
fi
cat "$work.log"
errors=$(grep -c '^CMake Error' "$work.log")
[ "$errors" -eq 1 ] || fail "$errors errors, not one message"
for advice in libgtest-dev -DZU_BUILD_TESTS=OFF; do
  grep -qe "$advice" "$work.log" || fail "the message does not name $advice"
done
"$cmake" -S "$source" -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DZU_BUILD_TESTS=OFF \
  >"$work.log" 2>&1 || { cat "$work.log"; fail "does not configure with -DZU_BUILD_TESTS=OFF"; }
echo "all passed"
