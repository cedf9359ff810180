#!/usr/bin/env bash
# Installs what is missing, builds, and starts the trainer window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target Morvaunt morvaunt_data

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built $root/build/app/Morvaunt, but there is no display to show its window on" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run this from a desktop session." >&2
    exit 1
fi
exec "$root/build/app/Morvaunt"
