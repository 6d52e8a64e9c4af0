#!/bin/sh
# demo-session.sh <win64-build-dir> <out-dir>
# Lays out a demo Winamp folder in the build tree (the stand-in host, Plugins\gen_orvi.dll,
# glyphora.exe beside the host, generated skins, the host's ini and playlist), plays the
# scripted session under the build's Wine wrapper and writes PNG screenshots of the main
# window into <out-dir>: main-normal.png and main-double.png, plus one per session step.
set -e
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
DEMO="$BUILD/demo-winamp"
RUN="$BUILD/wine-run"

[ -x "$RUN" ] || { echo "no Wine wrapper in $BUILD (not a win64 build?)" >&2; exit 1; }
[ -f "$BUILD/host/host.exe" ] || { echo "host.exe is not built in $BUILD" >&2; exit 1; }

rm -rf "$DEMO"
mkdir -p "$DEMO/Plugins" "$DEMO/shots"
cp "$BUILD/host/host.exe" "$DEMO/host.exe"
if [ -f "$BUILD/plugin/gen_orvi.dll" ]; then
  cp "$BUILD/plugin/gen_orvi.dll" "$DEMO/Plugins/gen_orvi.dll"
else
  echo "gen_orvi.dll is not built: the session shows the host alone" >&2
fi
[ -f "$BUILD/controlpanel/glyphora.exe" ] && cp "$BUILD/controlpanel/glyphora.exe" "$DEMO/glyphora.exe"

# The host's ini and playlist: "%s.ini" and "%s.m3u" on its path without ".exe".
printf '[Winamp]\r\nskin=Aurora\r\ntimeleftmode=0\r\nrandskin=0\r\n[waveOut Output Driver]\r\nconfig_bufferlength_ms=2000\r\n' \
  > "$DEMO/host.ini"
cp "$DEMO/host.ini" "$DEMO/host.ini.start"  # the first session writes its skin at exit
# The second song has a Japanese title, in Shift-JIS as Winamp reads it from the playlist.
printf '#EXTM3U\r\n#EXTINF:200,Kestrel Lane - Evening Tide\r\nC:\\Music\\evening_tide.mp3\r\n#EXTINF:245,月影オーケストラ - 港のソナタ（Ｎｉｇｈｔ Ｍｉｘ）\r\nC:\\Music\\minato_no_sonata.mp3\r\n#EXTINF:95,Night Signals - Relay\r\nC:\\Music\\relay.mp3\r\n' \
  | iconv -f UTF-8 -t CP932 > "$DEMO/host.m3u"

"$RUN" "$DEMO/host.exe" --make-skins
timeout 180 "$RUN" "$DEMO/host.exe" --demo "Z:$DEMO/shots"
# A Winamp 2.91 chooses skins in Preferences and applies the choice itself.
cp "$DEMO/host.ini.start" "$DEMO/host.ini"
timeout 180 "$RUN" "$DEMO/host.exe" --demo-preferences "Z:$DEMO/shots"

for shot in "$DEMO"/shots/*.bmp; do
  [ -f "$shot" ] || continue
  convert "$shot" "$OUT/$(basename "$shot" .bmp).png"
done
cp "$OUT/02-playing.png" "$OUT/main-normal.png"
cp "$OUT/05-double-size.png" "$OUT/main-double.png"
echo "demo screenshots in $OUT:"
ls "$OUT"
