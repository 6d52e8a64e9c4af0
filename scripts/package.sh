#!/bin/sh
# Builds what Winamp users download into $BUILD_ROOT/package/ (build/package/):
#   glyphora_setup.exe   the NSIS installer (Winamp's folder from the registry or the user)
#   glyphora.zip         Plugins/gen_orvi.dll, glyphora.exe, readme.txt (Shift-JIS) and
#                        readme_en.txt (ASCII), both with CRLF, and the user's guides (English
#                        and Japanese) as HTML pages in Shift-JIS with their pictures as GIF files
# from the shipped 32-bit build, which it builds first. Installs makensis, zip and
# ImageMagick when they are missing. The pages are written from docs/*.md each time
# (scripts/guide_html.py): Windows 95, 98 and Me read Japanese only in Shift-JIS, and
# their browsers from Internet Explorer 3 on show GIF but not PNG.
set -e
. "$(dirname "$0")/lib.sh"
need=""
for p in nsis zip imagemagick; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
if [ -n "$need" ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $need
fi
configure_and_build win32 toolchain-i686-mingw.cmake
BUILD="$BUILD_ROOT/win32"
OUT="$BUILD_ROOT/package"
mkdir -p "$OUT"
makensis -V2 -DBUILD_DIR="$BUILD" -DOUT_FILE="$OUT/glyphora_setup.exe" "$ROOT/installer/glyphora.nsi"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Plugins"
cp "$BUILD/plugin/gen_orvi.dll" "$stage/Plugins/"
cp "$BUILD/controlpanel/glyphora.exe" "$stage/"
# The guides name their pictures as images/<file>: they travel beside them.
mkdir -p "$stage/images"
for guide in USER_GUIDE USER_GUIDE.ja; do
  python3 "$ROOT/scripts/guide_html.py" "$ROOT/docs/$guide.md" "$stage/$guide.html" --picture-ext gif
  for picture in $(python3 "$ROOT/scripts/guide_html.py" --pictures "$ROOT/docs/$guide.md"); do
    gif="$stage/$(printf '%s' "$picture" | sed 's/\.[A-Za-z]*$/.gif/')"
    [ -f "$gif" ] || convert "$ROOT/docs/$picture" "$gif"
  done
done
sh "$ROOT/scripts/readme_files.sh" "$stage"
rm -f "$OUT/glyphora.zip"
(cd "$stage" && zip -q -r -X "$OUT/glyphora.zip" Plugins glyphora.exe readme.txt readme_en.txt USER_GUIDE.html \
  USER_GUIDE.ja.html images)
echo "packages in $OUT:"
ls -l "$OUT"
