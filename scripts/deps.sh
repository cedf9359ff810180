#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config            # build
    qt6-base-dev libcanberra-dev                # the program
    libfontconfig-dev                           # the window starts fontconfig early itself
    libqt6svg6                                  # tools/icons draws the icon's PNGs from its SVG
    libqt6sql6-sqlite                           # its record of answers (the SQLite driver)
    qt6-translations-l10n                       # Qt's own texts in Chinese (qtbase_zh_CN)
    qt6-charts-dev libqt6opengl6-dev            # the progress window's chart (Charts needs OpenGL's CMake files)
    googletest libgtest-dev libbenchmark-dev    # tests and benchmarks
    time                                        # a benchmark reads a program's peak memory with it
    xvfb openbox xdotool wmctrl x11-utils x11-apps imagemagick sqlite3   # the real-window test
    fonts-wqy-microhei fonts-liberation2 fonts-wine              # Chinese text, Arial and Tahoma
    dpkg-dev file fakeroot lintian              # the Debian package (cpack -G DEB) and its check
    desktop-file-utils appstream                # checks of the desktop entry and the metainfo
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
