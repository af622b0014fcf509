#!/usr/bin/env bash
# Installs the Debian packages Vorelis needs (only the missing ones), then configures and builds.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    cmake g++ make pkg-config clang-format
    qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite libsqlite3-dev libpng-dev libqt5svg5-dev libqt5charts5-dev
    qttranslations5-l10n
    fonts-dejavu-core fonts-liberation2
    xvfb xauth xdotool x11-utils imagemagick poppler-utils sqlite3 python3 unrtf
    desktop-file-utils appstream shared-mime-info dpkg-dev lintian
)

# QT_MAJOR=6 builds the same sources on Qt 6 (./test.sh --qt6).
QT_MAJOR="${QT_MAJOR:-5}"
if [ "$QT_MAJOR" = 6 ]; then
    PACKAGES+=(qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite qt6-translations-l10n libgl-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# Whether another process holds the lock file $1 (dpkg and apt take POSIX locks, listed in /proc/locks).
lock_held() {
    [ -e "$1" ] || return 1
    grep -q ":$(stat -c %i "$1") " /proc/locks 2>/dev/null
}

# apt-get that waits for another installation instead of stopping with the lock error.
apt_get() {
    local lock waited=0 told=""
    while [ "$waited" -lt 600 ]; do
        local busy=""
        for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
            if lock_held "$lock"; then busy=1; break; fi
        done
        [ -n "$busy" ] || break
        if [ -z "$told" ]; then
            echo "Another program is installing or updating packages right now."
            echo "Waiting for it to finish (up to 10 minutes) before installing what Vorelis needs..."
            told=1
        fi
        sleep 2
        waited=$((waited + 2))
    done
    # The timeout also covers another installation starting between the check and this call.
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    apt_get update
    apt_get install -y --no-install-recommends "${missing[@]}"
fi

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" -DVORELIS_QT_MAJOR="$QT_MAJOR"
cmake --build "$BUILD_DIR" -j"$(nproc)"
