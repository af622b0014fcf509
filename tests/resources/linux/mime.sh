#!/bin/bash
# The collection type, installed into a staging folder beside the desktop's own types, is known by
# its two patterns, derives from SQLite, and names an icon that was drawn at every size.
# Usage: mime.sh path/to/org.vorelis.Vorelis.xml path/to/icons
set -eu
xml=$1
icons=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/vorelis-mime.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$stage/packages/"
cp "$xml" "$stage/packages/"
update-mime-database "$stage"

fail() { echo "mime: $*" >&2; exit 1; }
grep -qx '50:application/x-vorelis:\*.vrl' "$stage/globs2" || fail "*.vrl is not a collection"
grep -qx '50:application/x-vorelis:\*.vrk' "$stage/globs2" || fail "*.vrk is not a collection"
grep -qx 'application/x-vorelis application/vnd.sqlite3' "$stage/subclasses" || fail "not a kind of SQLite file"
grep -qx 'application/x-vorelis:application-x-vorelis' "$stage/icons" || fail "no icon named"
grep -q 'Collection Vorelis' "$stage/application/x-vorelis.xml" || fail "no French comment"

for size in 16 22 24 32 48 64 128 256; do
    for icon in "apps/org.vorelis.Vorelis" "mimetypes/application-x-vorelis"; do
        png="$icons/hicolor/${size}x${size}/$icon.png"
        [ -s "$png" ] || fail "missing $png"
        python3 - "$png" "$size" <<'PY' || fail "$png is not ${size}x${size}"
import struct, sys
data = open(sys.argv[1], "rb").read(24)
w, h = struct.unpack(">II", data[16:24])
sys.exit(0 if data[:8] == b"\x89PNG\r\n\x1a\n" and w == h == int(sys.argv[2]) else 1)
PY
    done
done
for icon in "apps/org.vorelis.Vorelis" "mimetypes/application-x-vorelis"; do
    python3 -c "import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); sys.exit(0 if r.tag.endswith('svg') and len(list(r.iter())) > 20 else 1)" \
        "$icons/hicolor/scalable/$icon.svg" || fail "$icon.svg is not a drawn SVG"
done
echo "mime: passed"
