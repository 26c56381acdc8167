#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the Debian packages with tools/package and looks inside them: the split into
# libzu1, libzu-dev and libzu-programs, the soname, the dependencies, compressed pages, the
# copyright file; runs the packed client; runs the install test on the same build, which is
# installed under /usr with its multiarch libdir; sees that no dangling symbolic link is left
# in its work; and lets lintian judge the packages.
# Usage: package_test.sh SOURCE_DIR WORK_DIR
# Exits 77 (skipped) when dpkg-dev (dpkg-shlibdeps), file or lintian is not installed.
set -eu
source=$1
work=$2
build=$work/build

fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in dpkg dpkg-deb dpkg-shlibdeps file readelf gzip; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
rm -rf "$work"
echo "== tools/package"
"$source/tools/package" "$build" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
lib=usr/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
runtime=$build/libzu1_${version}_${arch}.deb
dev=$build/libzu-dev_${version}_${arch}.deb
programs=$build/libzu-programs_${version}_${arch}.deb
[ "$(ls "$build"/*.deb | wc -l)" -eq 3 ] || fail "not three packages: $(ls "$build"/*.deb)"

has() {  # package, path: the package holds that file or link
  dpkg-deb -c "$1" | awk '{ print $6 }' | grep -qx "./$2" || fail "${1##*/} lacks $2"
}
lacks() {  # package, path pattern
  ! dpkg-deb -c "$1" | awk '{ print $6 }' | grep -Eq "^\./$2" || fail "${1##*/} holds $2"
}
depends() {  # package, dependency
  dpkg-deb -f "$1" Depends | tr ',' '\n' | grep -q "^ *$2" ||
    fail "${1##*/} does not depend on $2: $(dpkg-deb -f "$1" Depends)"
}

echo "== what each package holds"
has "$runtime" "$lib/libzu.so.1.0.0"
has "$runtime" "$lib/libzu.so.1"
lacks "$runtime" "$lib/libzu\.(a|so)$|usr/include|usr/share/man|usr/libexec"
dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./shlibs | grep -qx "libzu 1 libzu1 (= $version)" ||
  fail "libzu1 has no shlibs file for libzu.so.1"
dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./triggers | grep -qx "activate-noawait ldconfig" ||
  fail "libzu1 does not trigger ldconfig"
depends "$runtime" "libc6 "
for file in usr/include/libzu.h usr/include/libzu.hpp "$lib/libzu.a" "$lib/libzu.so" \
    "$lib/pkgconfig/libzu.pc" "$lib/cmake/libzu/libzuConfig.cmake" \
    "$lib/cmake/libzu/libzuTargets.cmake" usr/share/man/man3/libzu.3.gz; do
  has "$dev" "$file"
done
for page in "$source"/man/*.3; do
  has "$dev" "usr/share/man/man3/${page##*/}.gz"
done
lacks "$dev" "$lib/libzu\.so\.|usr/libexec|usr/share/man/man1"
depends "$dev" "libzu1 (= $version)"
for file in usr/libexec/libzu/server usr/libexec/libzu/client \
    usr/share/man/man1/libzu-server.1.gz usr/share/man/man1/libzu-client.1.gz; do
  has "$programs" "$file"
done
lacks "$programs" "usr/bin|$lib|usr/include"
depends "$programs" "libzu1 (= $version)"
depends "$programs" "libc6 "

mkdir "$work/root"
for deb in "$runtime" "$dev" "$programs"; do
  name=$(dpkg-deb -f "$deb" Package)
  dpkg-deb -x "$deb" "$work/root"
  head -1 "$work/root/usr/share/doc/$name/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$name has no copyright file in Debian's format"
  gzip -dc "$work/root/usr/share/doc/$name/changelog.gz" | head -1 | grep -q "^libzu ($version)" ||
    fail "$name has no changelog for $version"
done
readelf -d "$work/root/$lib/libzu.so.1.0.0" | grep -q 'Library soname: \[libzu.so.1\]' ||
  fail "libzu.so.1.0.0 does not carry the soname libzu.so.1"
uncompressed=$(find "$work/root/usr/share/man" -type f ! -name '*.gz')
[ -z "$uncompressed" ] || fail "pages not compressed: $uncompressed"
for page in $(find "$work/root/usr/share/man" -name '*.gz'); do
  gzip -t "$page" || fail "$page is not gzip data"
done
[ ! -e "$work/root/usr/share/doc/libzu/LICENSE" ] || fail "the plain install's licence is packed"

echo "== the packed client, with the packed library"
usage=$("$work/root/usr/libexec/libzu/client") || fail "the packed client failed"
[ "$usage" = "usage: ./client [server pid] [message]" ] || fail "the client printed '$usage'"
loaded=$(ldd "$work/root/usr/libexec/libzu/client" | awk '$1 == "libzu.so.1" { print $3 }')
[ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$work/root/$lib/libzu.so.1")" ] ||
  fail "the packed client does not load the packed libzu.so.1: '$loaded'"

echo "== the install test, on this build (prefix /usr, libdir ${lib#usr/})"
sh "$source/tests/shell/install_test.sh" cmake "$build" "$source" SHARED_LIBRARY >/dev/null ||
  fail "the install test fails on the package build"

echo "== no dangling symbolic link left behind"
# FetchContent of a checkout fails on a dangling link in a build inside it.
dangling=$(find "$work" -xtype l)
[ -z "$dangling" ] || fail "dangling symbolic links left: $dangling"

echo "== lintian"
command -v lintian >/dev/null || { echo "SKIPPED: lintian is not installed"; exit 77; }
# Errors fail; the warnings that stay are those of cpack's maintainer scripts (see
# docs/PACKAGING.md).
status=0
lintian --pedantic "$runtime" "$dev" "$programs" >"$work/lintian.log" 2>"$work/lintian.err" ||
  status=$?
cat "$work/lintian.log"
# lintian's status is 1 for an error it reports, 2 when it cannot run.
[ "$status" -eq 0 ] || fail "lintian exited with status $status: $(cat "$work/lintian.err")"
! grep '^W:' "$work/lintian.log" | grep -v 'maintscript-calls-ldconfig' ||
  fail "lintian warns of more than cpack's ldconfig calls"
echo "all passed"
