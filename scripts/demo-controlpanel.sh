#!/bin/sh
# demo-controlpanel.sh <win64-build-dir> <out-dir>
# Renders every tab of the control panel's sheet to PNG: lays out the screenshot
# program with the plug-in built in the same tree (so the build check passes), opens
# the sheet on an empty settings key, and converts the BMP captures with ImageMagick.
set -e
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

mkdir -p "$WORK/Plugins" "$WORK/shots"
cp "$BUILD/controlpanel/glyphora_screenshots.exe" "$WORK/"
cp "$BUILD/plugin/gen_orvi.dll" "$WORK/Plugins/"

# The pages show their defaults: start from an empty settings key in this build's prefix.
GLYPHORA_WINEPREFIX="${GLYPHORA_WINEPREFIX:-$BUILD/wineprefix}"
export GLYPHORA_WINEPREFIX
"$BUILD/wine-run" reg delete 'HKCU\Software\Kestovan' /f >/dev/null 2>&1 || true

shots="Z:$(printf '%s' "$WORK/shots" | tr / '\\')"
timeout 120 "$BUILD/wine-run" "$WORK/glyphora_screenshots.exe" "$shots"

names="fonts display extended play-control general about"
i=0
for name in $names; do
  if [ -f "$WORK/shots/page-$i.bmp" ]; then
    convert "$WORK/shots/page-$i.bmp" "$OUT/controlpanel-$i-$name.png"
    echo "$OUT/controlpanel-$i-$name.png"
  fi
  i=$((i + 1))
done
