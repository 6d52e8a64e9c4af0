#!/bin/sh
# title-edge-pictures.sh <win64-build-dir> <out-dir>
# Runs title_edge_pictures (a Japanese title in double size over a bright skin panel,
# composed by its key colour and by its glyph coverage) and writes title-edges-keyed.png
# and title-edges-blended.png into <out-dir>.
set -e
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
RUN="$BUILD/wine-run"
PROGRAM="$BUILD/tests/display/title_edge_pictures.exe"
[ -x "$RUN" ] || { echo "no Wine wrapper in $BUILD (not a win64 build?)" >&2; exit 1; }
[ -f "$PROGRAM" ] || { echo "title_edge_pictures is not built in $BUILD" >&2; exit 1; }
timeout 120 "$RUN" "$PROGRAM" "Z:$OUT"
for name in title-edges-keyed title-edges-blended; do
  convert "$OUT/$name.bmp" "$OUT/$name.png"
  rm -f "$OUT/$name.bmp"
done
echo "pictures in $OUT/title-edges-keyed.png and $OUT/title-edges-blended.png"
