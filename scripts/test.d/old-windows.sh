#!/bin/sh
# What Windows 95, 98 and NT 4.0 can load and their processors run (scripts/old-windows):
# the shipped plug-in and control panel (imports, instructions, runtime objects), the
# installer built from them and the NSIS plug-ins a Modern UI installer unpacks (imports,
# and instructions above the Pentium Pro, which NSIS's prebuilt stub needs).
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD="${GLYPHORA_BUILD_ROOT:-$ROOT/build}/win32"
CHECK="$ROOT/scripts/old-windows/check.py"
NSIS_PLUGINS=/usr/share/nsis/Plugins/x86-ansi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
python3 "$CHECK" "$BUILD/plugin/gen_orvi.dll" "$BUILD/controlpanel/glyphora.exe" || status=1
if makensis -V1 -DBUILD_DIR="$BUILD" -DOUT_FILE="$out/glyphora_setup.exe" "$ROOT/installer/glyphora.nsi"; then
  python3 "$CHECK" --built-by-others "$out/glyphora_setup.exe" \
    "$NSIS_PLUGINS/nsDialogs.dll" "$NSIS_PLUGINS/System.dll" "$NSIS_PLUGINS/LangDLL.dll" || status=1
else
  echo "FAILED: the installer could not be built"; status=1
fi
[ $status = 0 ] && echo "old-windows checks passed" || echo "old-windows checks FAILED"
exit $status
