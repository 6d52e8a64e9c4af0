#!/bin/sh
# title-scroll-frames.sh <win64-build-dir> <out-dir>
# Runs title_scroll_frames (the stand-in host with the built plug-in, a long Japanese song
# title, scrolling on every tick) and writes the frames as PNG files and four animated GIFs
# into <out-dir>: scroll-normal.gif (back and forth) and scroll-normal-loop.gif (endless
# loop) at normal size, scroll-double.gif (endless loop) and
# scroll-double-back-and-forth.gif at double size.
set -e
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
RUN="$BUILD/wine-run"
PROGRAM="$BUILD/tests/display/title_scroll_frames.exe"
[ -x "$RUN" ] || { echo "no Wine wrapper in $BUILD (not a win64 build?)" >&2; exit 1; }
[ -f "$PROGRAM" ] || { echo "title_scroll_frames is not built in $BUILD" >&2; exit 1; }

FRAMES="$OUT/scroll-frames"
rm -rf "$FRAMES"
mkdir -p "$FRAMES"
timeout 120 "$RUN" "$PROGRAM" "Z:$FRAMES"
for frame in "$FRAMES"/*.bmp; do
  convert "$frame" "${frame%.bmp}.png"
  rm -f "$frame"
done
for name in scroll-normal scroll-normal-loop scroll-double scroll-double-back-and-forth; do
  convert -delay 20 -loop 0 "$FRAMES"/$name-[0-9]*.png "$OUT/$name.gif"
done
echo "scroll frames in $FRAMES, animations in $OUT:"
ls "$OUT"/*.gif
