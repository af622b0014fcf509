#!/bin/bash
# Builds the Debian package from the build folder and runs lintian on it: no error, no warning.
# Checks the package's description and that the program answers --help and --version in French
# without a display.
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

fail() { echo "package: $*" >&2; exit 1; }

# The description: a summary, then lines that each start with one blank and not with a list's ";".
description=$(dpkg-deb --field "$deb" Description)
[ "$(printf '%s\n' "$description" | head -n 1)" = "magician's collection of equipment, routines and shows" ] ||
    fail "unexpected summary: $(printf '%s\n' "$description" | head -n 1)"
body=$(printf '%s\n' "$description" | tail -n +2)
[ -n "$body" ] || fail "the description has no long text"
if printf '%s\n' "$body" | grep -q '^ *;'; then fail "a description line starts with ';':"$'\n'"$body"; fi
printf '%s\n' "$body" | grep -q '^ Vorelis keeps in one collection file' || fail "the long text does not start as written"
printf '%s\n' "$body" | grep -q 'web links; with searches' || fail "the ';' inside the text was lost"

# --help and --version: French, exit 0, no display at all (not even an offscreen one).
bin="$out/root"
dpkg-deb -x "$deb" "$bin"
for option in --help -h --version -v; do
    if ! env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/usr/bin/vorelis" "$option" \
        >"$out/answer" 2>"$out/errors"; then
        fail "vorelis $option failed:"$'\n'"$(cat "$out/answer" "$out/errors")"
    fi
    [ ! -s "$out/errors" ] || fail "vorelis $option wrote errors:"$'\n'"$(cat "$out/errors")"
    if grep -Eq 'Usage|Options:|Displays|Arguments:' "$out/answer"; then
        fail "vorelis $option answers in English:"$'\n'"$(cat "$out/answer")"
    fi
    case $option in
    -h | --help) grep -q '^Utilisation : vorelis \[fichier\]$' "$out/answer" || fail "no French usage line" ;;
    *) [ "$(cat "$out/answer")" = "Vorelis $(dpkg-deb --field "$deb" Version)" ] || fail "version: $(cat "$out/answer")" ;;
    esac
done
echo "package: description, --help and --version checked"

lintian --fail-on error,warning "$deb"
echo "package: lintian passed"
