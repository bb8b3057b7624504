#!/usr/bin/env bash
# Renders the program's PNG icons from its scalable one, for desktops and
# tools that take no SVG. Run after changing the SVG; the PNGs are checked in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh" librsvg2-bin
icons="$root/data/icons/hicolor"
svg="$icons/scalable/apps/com.trovendale.Vantorelle.svg"
for size in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert --width "$size" --height "$size" "$svg" \
    --output "$icons/${size}x${size}/apps/com.trovendale.Vantorelle.png"
done
