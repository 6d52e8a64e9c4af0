#!/bin/sh
# The README's demo command: builds everything, lays out a demo Winamp folder with the
# stand-in host, the plug-in, the control panel and generated skins, plays a scripted
# session under Xvfb and writes PNG screenshots into demo-out/ (or $1).
set -e
. "$(dirname "$0")/lib.sh"
OUT=$(cd "$ROOT" && mkdir -p "${1:-demo-out}" && cd "${1:-demo-out}" && pwd)
"$ROOT/scripts/install-deps.sh"
trap stop_all EXIT INT TERM
start_display
build_all
if [ -x "$ROOT/scripts/demo-session.sh" ]; then
  "$ROOT/scripts/demo-session.sh" "$BUILD_ROOT/win64" "$OUT"
  echo "screenshots written to $OUT"
else
  echo "built; the stand-in host is not there yet, so there is nothing to show"
fi
