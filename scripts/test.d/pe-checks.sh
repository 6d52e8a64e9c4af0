#!/bin/sh
# The shipped 32-bit files as old Windows loads them (scripts/check-pe.sh).
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
exec sh "$ROOT/scripts/check-pe.sh" "${GLYPHORA_BUILD_ROOT:-$ROOT/build}/win32"
