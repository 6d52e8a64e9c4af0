#!/bin/sh
# The guides as the zip carries them (scripts/package.sh): HTML pages written from
# docs/USER_GUIDE*.md by scripts/guide_html.py, in Shift-JIS so that Windows 95, 98 and Me
# show the Japanese. Each page must say charset=Shift_JIS, be valid code page 932 from its
# first byte to its last, hold every heading of its Markdown at the same level and in
# the same order, and name only pictures that docs/images holds. Every heading carries an
# HTML 3.2 anchor (<a name>), every link within the page ("#...") leads to one, the page
# has its contents, and no Markdown emphasis ("*...*") is left as literal asterisks.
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
  python3 - "$work/$guide.text" "$guide" <<'PY' || status=1
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
guide = sys.argv[2]
names = re.findall(r'<a name="([^"]+)">', text)
targets = re.findall(r'<a href="#([^"]*)">', text)
headings = re.findall(r"<h[1-6]>(.*?)</h[1-6]>", text)
problems = []
problems += ["a heading without an anchor: %s" % h for h in headings if not h.startswith("<a name=")]
problems += ["the link #%s leads to no anchor" % t for t in targets if t not in names]
if not targets:
    problems.append("no contents: no link to a section")
prose = re.sub(r"<pre>.*?</pre>|<code>.*?</code>", "", text, flags=re.S)
problems += ["literal emphasis: %s" % m for m in re.findall(r"\*[^*\s<>][^*<>]*[^*\s<>]\*", prose)]
for problem in problems:
    print("guide-pages: %s.html: %s" % (guide, problem))
sys.exit(1 if problems else 0)
PY
  for picture in $(python3 "$CONVERT" --pictures "$md"); do
    [ -f "$ROOT/docs/$picture" ] || { echo "guide-pages: $guide names docs/$picture, which is missing"; status=1; }
    gif=$(printf '%s' "$picture" | sed 's/\.[A-Za-z]*$/.gif/')
    grep -q "<img src=\"$gif\"" "$work/$guide.text" || { echo "guide-pages: $guide.html lacks $gif"; status=1; }
  done
  [ $status = 0 ] && echo "guide-pages: $guide.html is Shift-JIS with $(wc -l < "$work/found") anchored sections, $(grep -o '<a href="#' "$work/$guide.text" | wc -l) links to them and $(python3 "$CONVERT" --pictures "$md" | wc -l) pictures"
done

# The zip's readme files (scripts/readme_files.sh): readme.txt valid code page 932 without
# half-width katakana, readme_en.txt plain ASCII, both with CRLF after every line and no
# line wider than 80 bytes, naming the plug-in's version and the guide pages beside them.
if sh "$ROOT/scripts/readme_files.sh" "$work"; then
  python3 - "$work" "$ROOT/plugin/core/plugin_message.h" <<'PY' || status=1
import re, sys
work, header = sys.argv[1], sys.argv[2]
version = re.search(r'kPluginTitle = "Kestovan Glyphora Plug-In (v[^"]+)"', open(header).read()).group(1)
problems = []
for name, codec, guide in (("readme.txt", "cp932", "USER_GUIDE.ja.html"), ("readme_en.txt", "ascii", "USER_GUIDE.html")):
    data = open("%s/%s" % (work, name), "rb").read()
    try:
        text = data.decode(codec)
    except UnicodeDecodeError as error:
        problems.append("%s is not %s at byte %d" % (name, codec, error.start))
        continue
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n") or data.count(b"\r") != data.count(b"\r\n"):
        problems.append("%s does not end every line with CRLF" % name)
    problems += ["%s line %d is %d bytes wide" % (name, n + 1, len(line)) for n, line in enumerate(data.split(b"\r\n")) if len(line) > 80]
    problems += ["%s has half-width katakana: %s" % (name, ch) for ch in sorted(set(re.findall(r"[\uff61-\uff9f]", text)))]
    problems += ["%s does not name %s" % (name, needed) for needed in (version, guide) if needed not in text]
for problem in problems:
    print("guide-pages: " + problem)
if not problems:
    print("guide-pages: readme.txt (Shift-JIS) and readme_en.txt (ASCII) end their lines with CRLF and name %s" % version)
sys.exit(1 if problems else 0)
PY
else
  echo "guide-pages: the readme files could not be written"; status=1
fi
exit $status
