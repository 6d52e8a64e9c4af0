#!/bin/sh
# The English and the Japanese user's guide are kept in step: the same sections (the
# levels of their headings, in order), the same pictures (image references, in order) and
# tables of the same number of rows (in order). Their words differ, so only the
# structure is compared. Every link to a heading ("#..." in the contents) must name a
# heading of its own guide, and both guides' contents must lead to the same sections.
# The Japanese texts (the guide and readme.txt) space Japanese and Latin words one way
# (scripts/ja_spacing.py), as the installer does.
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
EN="$ROOT/docs/USER_GUIDE.md"
JA="$ROOT/docs/USER_GUIDE.ja.md"

# One line per heading ("## " and its level), picture ("image <path>") or table ("table"
# and its number of rows, the header and the separator included), in order; fenced code
# blocks are skipped.
outline() {
  awk '
    /^```/ { fenced = !fenced; next }
    fenced { next }
    /^\|/ { rows++ }
    rows && !/^\|/ { print "table " rows; rows = 0 }
    /^#+ / { match($0, /^#+/); print "heading " RLENGTH }
    {
      line = $0
      while (match(line, /!\[[^]]*\]\([^)]*\)/)) {
        ref = substr(line, RSTART, RLENGTH)
        sub(/^!\[[^]]*\]\(/, "", ref); sub(/\)$/, "", ref)
        print "image " ref
        line = substr(line, RSTART + RLENGTH)
      }
    }
    END { if (rows) print "table " rows }' "$1"
}

en=$(mktemp); ja=$(mktemp); links=$(mktemp)
trap 'rm -f "$en" "$ja" "$links" "$links".*' EXIT
outline "$EN" > "$en"
outline "$JA" > "$ja"
status=0
if ! diff -u "$en" "$ja" > /dev/null; then
  echo "guides: USER_GUIDE.md and USER_GUIDE.ja.md differ in sections, pictures or table rows:"
  diff -u --label USER_GUIDE.md --label USER_GUIDE.ja.md "$en" "$ja"
  status=1
fi
# Each guide's links to its headings, as the anchors they resolve to (s1, s2, ... in
# heading order, the same in both when the sections are).
for guide in en ja; do
  [ $guide = en ] && md="$EN" || md="$JA"
  python3 "$ROOT/scripts/guide_html.py" --links "$md" > "$links.$guide" ||
    { echo "guides: $(basename "$md") has no contents, or links to no heading:"; grep UNRESOLVED "$links.$guide"; status=1; }
  cut -d' ' -f2 "$links.$guide" > "$links.$guide.anchors"
done
cmp -s "$links.en.anchors" "$links.ja.anchors" || { echo "guides: the two guides' contents lead to different sections"; status=1; }
python3 "$ROOT/scripts/ja_spacing.py" "$JA" "$ROOT/docs/readme/readme.txt" || status=1
for picture in $(sed -n 's/^image //p' "$en" | sort -u); do
  [ -f "$ROOT/docs/$picture" ] || { echo "guides: docs/$picture is missing"; status=1; }
done
[ $status = 0 ] && echo "guides: $(grep -c '^heading' "$en") sections, $(grep -c '^image' "$en") pictures, $(grep -c '^table' "$en") tables of the same rows and $(wc -l < "$links.en") links to sections in both"
exit $status
