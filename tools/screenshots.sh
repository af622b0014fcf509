#!/usr/bin/env bash
# Refreshes the README's pictures in resources/screenshots: the real windows on a generated
# collection, on a private Xvfb display, and a page of a technical sheet PDF.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh >/dev/null
build="${BUILD_DIR:-build}"
out=resources/screenshots
work=$(mktemp -d "${TMPDIR:-/tmp}/vorelis-shots.XXXXXX")
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

QT_QPA_PLATFORM=offscreen "$build/bench/gencollection" "$work/Spectacle.vrl" 300 0.6 7 >/dev/null
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
mkdir -p "$out"
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb "$build/tools/screenshots/vorelis_screenshots" \
    "$work/Spectacle.vrl" "$work"
cp "$work"/main-window.png "$work"/equipment-editor.png "$work"/routine-editor.png "$out/"
# The running order: a page of cues with their pictures.
pdftoppm -png -r 60 -f 3 -l 3 -singlefile "$work/technical-sheet.pdf" "$out/technical-sheet"
ls -l "$out"
