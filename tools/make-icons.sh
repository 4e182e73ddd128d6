#!/usr/bin/env bash
# Draws the program's icon files from its one drawing, app/icon/chengxi-grades.svg: the PNG sizes
# of the Linux desktop's hicolor theme and the Windows .ico (16, 24, 32, 48 and 256 px). The files
# are kept in the repository, so a build needs neither tool; run this after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/../app/icon"
command -v rsvg-convert >/dev/null && command -v convert >/dev/null || {
  echo "make-icons: needs rsvg-convert (librsvg2-bin) and convert (imagemagick)" >&2
  exit 1
}
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" chengxi-grades.svg -o "chengxi-grades-$size.png"
done
convert chengxi-grades-16.png chengxi-grades-24.png chengxi-grades-32.png chengxi-grades-48.png \
  chengxi-grades-256.png chengxi-grades.ico
