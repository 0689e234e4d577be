#!/usr/bin/env bash
# Render Reelpress's desktop icon, reelpress.svg, into the hicolor theme
# sizes under icons/hicolor/<N>x<N>/apps/reelpress.png.
# Safe to run again: it simply rewrites the same PNG files.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
svg="$here/reelpress.svg"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "render_icons.sh: rsvg-convert not found (apt-get install librsvg2-bin)" >&2
    exit 1
fi

for n in 16 22 24 32 48 64 128 256; do
    dir="$here/icons/hicolor/${n}x${n}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$n" --height "$n" --format png \
        --output "$dir/reelpress.png.tmp" "$svg"
    mv -f "$dir/reelpress.png.tmp" "$dir/reelpress.png"
    echo "rendered $dir/reelpress.png"
done
