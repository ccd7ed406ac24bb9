#!/usr/bin/env bash
# Renders the window's icons from their drawings in src/ to 32 x 32 PNG files beside this
# script. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for drawing in src/*.svg; do
    name=$(basename "$drawing" .svg)
    rsvg-convert --width 32 --height 32 --output "$name.png" "$drawing"
done
