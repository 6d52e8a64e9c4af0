#!/bin/sh
# The full-length soak session: the plug-in linked into tests/soak/soak_test and driven
# against the stand-in host for the given number of rounds (default 10000: 100 000
# display ticks and 10 000 skin reload requests), in the 64-bit build under Wine. The
# CTest run of the same program is a 1000-round session.
#   scripts/soak.sh [rounds]
set -e
. "$(dirname "$0")/lib.sh"
trap stop_all EXIT INT TERM
start_display
rounds="${1:-10000}"
dir="$BUILD_ROOT/win64"
[ -f "$dir/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-x86_64-mingw.cmake" >/dev/null
cmake --build "$dir" -j "$JOBS" --target soak_test
GLYPHORA_SOAK_ROUNDS="$rounds" "$dir/wine-run" "$dir/tests/soak/soak_test.exe"
