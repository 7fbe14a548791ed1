#!/usr/bin/env bash
# Redraws the PNG icons from packaging/icons/nolv-manager.svg. The PNGs are kept in
# the repository so that building needs no SVG renderer; run this after editing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin), installed here when missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
icons="$root/packaging/icons"

if ! command -v rsvg-convert >/dev/null 2>&1; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q librsvg2-bin
fi

for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$icons/nolv-manager.svg" -o "$icons/nolv-manager-$size.png"
done
echo "Icons written to $icons"
