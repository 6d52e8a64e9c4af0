#!/bin/sh
# The installer's own Japanese texts must survive as Shift-JIS in the ANSI installer:
# every character exists in code page 932, and none has 0x5C ('\') as its second byte,
# which Windows' path and string functions would take for a backslash. They space
# Japanese and Latin words as the guide does (scripts/ja_spacing.py).
# Then the installer is compiled without compression (UNCOMPRESSED), so that its string
# tables can be read: the Japanese uninstall button must be the full-width
# 「アンインストール(&U)」 and not NSIS's half-width one; installer and uninstaller must
# choose their language by the ANSI code page (GetACP, Japanese only at 932); and the
# plug-in's name and version must brand it and, with the publisher, its uninstall entry.
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
NSI="$ROOT/installer/glyphora.nsi"
texts=$(grep '^LangString [A-Za-z^]* ${LANG_JAPANESE} ' "$NSI" | sed 's/^LangString \([A-Za-z^]*\) [^ ]* "\(.*\)"$/\1 \2/')
[ -n "$texts" ] || { echo "installer-texts: no Japanese texts in $NSI"; exit 1; }
encoded=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$encoded" "$work"' EXIT
status=0
printf '%s\n' "$texts" | while read -r name text; do
  printf '%s' "$text" | iconv -f UTF-8 -t CP932 > "$encoded" 2>/dev/null
  if [ "$(iconv -f CP932 -t UTF-8 < "$encoded")" != "$text" ]; then
    echo "installer-texts: $name has characters outside Shift-JIS"; exit 1
  fi
  # Walk the bytes: a lead byte (0x81-0x9F, 0xE0-0xFC) takes the next byte as its trail.
  bad=$(od -An -tu1 -v "$encoded" | tr -s ' ' '\n' | grep . | awk '
    trail { if ($1 == 92) { print NR; exit } trail = 0; next }
    ($1 >= 129 && $1 <= 159) || ($1 >= 224 && $1 <= 252) { trail = 1 }')
  [ -z "$bad" ] || { echo "installer-texts: $name has a character ending in 0x5C (byte $bad)"; exit 1; }
done || status=1
printf '%s\n' "$texts" > "$work/japanese.txt"
python3 "$ROOT/scripts/ja_spacing.py" "$work/japanese.txt" || status=1

# The compiled installer, from stand-in files: only its strings are read.
mkdir -p "$work/build/plugin" "$work/build/controlpanel"
echo "stand-in" > "$work/build/plugin/gen_orvi.dll"
echo "stand-in" > "$work/build/controlpanel/glyphora.exe"
if makensis -V1 -DUNCOMPRESSED -DBUILD_DIR="$work/build" -DOUT_FILE="$work/setup.exe" "$NSI"; then
  python3 - "$work/setup.exe" "$ROOT/plugin/core/plugin_message.h" "$NSI" <<'PY' || status=1
import re, sys
setup, header, nsi = open(sys.argv[1], "rb").read(), open(sys.argv[2]).read(), open(sys.argv[3], encoding="utf-8-sig").read()
title = re.search(r'kPluginTitle = "([^"]+)"', header).group(1)
version = title.rsplit(" v", 1)[1]
problems = []
if "アンインストール(&U)".encode("cp932") not in setup:
    problems.append("the Japanese uninstall button is not the full-width アンインストール(&U)")
if "ｱﾝｲﾝｽﾄｰﾙ".encode("cp932") in setup:
    problems.append("the half-width ｱﾝｲﾝｽﾄｰﾙ is still compiled in")
if b"kernel32::GetACP() i .r0" not in setup:
    problems.append("the compiled installer does not ask for the ANSI code page")
# Both entry functions choose the language first, English unless the code page is 932.
for init, chooser in ((".onInit", "LanguageByCodePage"), ("un.onInit", "un.LanguageByCodePage")):
    body = re.search(r"Function %s\n(.*?)FunctionEnd" % re.escape(init), nsi, re.S)
    if not body or not body.group(1).lstrip().startswith("Call %s" % chooser):
        problems.append("%s does not choose the language by code page first" % init)
chooser = re.search(r"Function \$\{PREFIX\}LanguageByCodePage\n(.*?)FunctionEnd", nsi, re.S)
if not chooser or not re.search(r"StrCpy \$LANGUAGE \$\{LANG_ENGLISH\}\s+IntCmp \$0 932 0 \+2 \+2\s+StrCpy \$LANGUAGE \$\{LANG_JAPANESE\}", chooser.group(1)):
    problems.append("the language chooser is not: English, Japanese only at code page 932")
for needed in (title.encode(), b"DisplayVersion", version.encode(), b"Publisher", b"Kestovan"):
    if needed not in setup:
        problems.append("%s is not compiled in" % needed.decode())
for problem in problems:
    print("installer-texts: " + problem)
sys.exit(1 if problems else 0)
PY
else
  echo "installer-texts: the installer could not be compiled"; status=1
fi
[ $status = 0 ] && echo "installer-texts: $(printf '%s\n' "$texts" | wc -l) Japanese texts are Shift-JIS safe and spaced; the compiled installer has the full-width uninstall button, chooses its language by code page and carries $(sed -n 's/.*kPluginTitle = "\([^"]*\)".*/\1/p' "$ROOT/plugin/core/plugin_message.h")"
exit $status
