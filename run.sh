#!/usr/bin/env bash
# Builds the program and starts the window, with the repository as its working
# directory: the icons are read from image/, records are kept in data/ and the
# last record file is remembered in config.txt.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/install-deps.sh
install_deps "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
# salary-record too: the README sends users to build/src/salary-record.
cmake --build build --parallel "$(nproc)" --target salary-calc salary-record >/dev/null

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    exit 1
fi
exec build/src/salary-calc "$@"
