#!/bin/sh
# Writes the zip's plain-text readme files into OUTDIR from docs/readme/ (UTF-8, LF):
#   readme.txt      Japanese, in Shift-JIS (code page 932) with CRLF line ends, which
#                   Notepad of every Japanese Windows from 95 on shows
#   readme_en.txt   English, plain ASCII with CRLF line ends
# Fails on a character the target code page lacks rather than ship a hole.
#   readme_files.sh OUTDIR
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
out=$1
[ -n "$out" ] || { echo "usage: readme_files.sh OUTDIR" >&2; exit 2; }
sed 's/$/\r/' "$ROOT/docs/readme/readme.txt" | iconv -f UTF-8 -t CP932 > "$out/readme.txt"
sed 's/$/\r/' "$ROOT/docs/readme/readme_en.txt" | iconv -f UTF-8 -t ASCII > "$out/readme_en.txt"
