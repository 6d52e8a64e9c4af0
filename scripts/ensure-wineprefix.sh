#!/bin/sh
# Creates $WINEPREFIX once: boot it, and give it the Japanese font substitutes the
# plug-in and the control panel ask for by name.
set -e
[ -n "$WINEPREFIX" ] || { echo "WINEPREFIX is not set" >&2; exit 1; }
mkdir -p "$(dirname "$WINEPREFIX")"
[ -f "$WINEPREFIX/.glyphora-ready-2" ] && exit 0
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.glyphora-ready-2" ] && exit 0
here=$(cd "$(dirname "$0")" && pwd)
# Wine's server outlives this script: it must not inherit the lock (9>&-).
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 9>&-
/usr/lib/wine/wine64 regedit "Z:$here/wine-fonts.reg" >/dev/null 2>&1 9>&- || true
# No window manager runs here: windows Wine treats as managed wait 2 s for one whenever
# they are hidden or closed (every message box, dialog and activated window).
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 9>&- || true
/usr/lib/wine/wineserver -w 9>&-
touch "$WINEPREFIX/.glyphora-ready-2"
