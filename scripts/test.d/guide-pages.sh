#!/bin/sh
# The guides as the zip carries them (scripts/package.sh): HTML pages written from
# docs/USER_GUIDE*.md by scripts/guide_html.py, in Shift-JIS so that Windows 95, 98 and Me
# show the Japanese. Each page must say charset=Shift_JIS, be valid code page 932 from its
# first byte to its last, hold every heading of its Markdown at the same level and in
# the same order, and name only pictures that docs/images holds.
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CONVERT="$ROOT/scripts/guide_html.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for guide in USER_GUIDE USER_GUIDE.ja; do
  md="$ROOT/docs/$guide.md"
  page="$work/$guide.html"
  python3 "$CONVERT" "$md" "$page" --picture-ext gif || { echo "guide-pages: $guide.html could not be written"; status=1; continue; }
  grep -q '<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">' "$page" ||
    { echo "guide-pages: $guide.html does not name Shift_JIS"; status=1; }
  if ! iconv -f CP932 -t UTF-8 "$page" > "$work/$guide.utf8" 2>/dev/null; then
    echo "guide-pages: $guide.html is not valid code page 932"; status=1; continue
  fi
  tr -d '\r' < "$work/$guide.utf8" > "$work/$guide.text"
  # Every heading, as the page shows it (tags removed), level and text, in order.
  python3 "$CONVERT" --headings "$md" | sed 's/`//g; s/\*\*//g' > "$work/expected"
  sed -n 's/^<h\([1-6]\)>\(.*\)<\/h[1-6]>$/\1 \2/p' "$work/$guide.text" | sed 's/<[^>]*>//g; s/&amp;/\&/g' > "$work/found"
  if ! diff -u --label "$guide.md" --label "$guide.html" "$work/expected" "$work/found"; then
    echo "guide-pages: $guide.html does not hold the sections of $guide.md"; status=1
  fi
  [ -s "$work/expected" ] || { echo "guide-pages: $guide.md has no headings"; status=1; }
  for picture in $(python3 "$CONVERT" --pictures "$md"); do
    [ -f "$ROOT/docs/$picture" ] || { echo "guide-pages: $guide names docs/$picture, which is missing"; status=1; }
    gif=$(printf '%s' "$picture" | sed 's/\.[A-Za-z]*$/.gif/')
    grep -q "<img src=\"$gif\"" "$work/$guide.text" || { echo "guide-pages: $guide.html lacks $gif"; status=1; }
  done
  [ $status = 0 ] && echo "guide-pages: $guide.html is Shift-JIS with $(wc -l < "$work/found") sections and $(python3 "$CONVERT" --pictures "$md" | wc -l) pictures"
done
exit $status
