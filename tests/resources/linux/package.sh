#!/bin/bash
# Builds the Debian package from the build folder and runs lintian on it: no error, no warning.
# Usage: package.sh BUILD_DIR
set -eu
build=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/vorelis-deb.XXXXXX")
trap 'rm -rf "$out"' EXIT
( cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1 ) || { cat "$out/cpack.log" >&2; exit 1; }
deb=$(ls "$out"/vorelis_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb" | awk '{print $6}'

lintian --fail-on error,warning "$deb"
echo "package: lintian passed"
