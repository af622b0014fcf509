#!/usr/bin/env bash
# Installs what is missing, builds, runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
# --qt6: the same suite, built on Qt 6 in a folder of its own.
if [ "${1:-}" = "--qt6" ]; then
    shift
    export QT_MAJOR=6 BUILD_DIR="${BUILD_DIR:-build-qt6}"
fi
tools/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" "$@"
