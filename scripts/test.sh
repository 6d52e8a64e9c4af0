#!/bin/sh
# The README's test command: installs what is missing, builds all three trees
# (shipped 32-bit, 64-bit test build, native parsers with sanitizers) and runs every test.
set -e
. "$(dirname "$0")/lib.sh"
"$ROOT/scripts/install-deps.sh"
trap stop_all EXIT INT TERM
start_display
build_all
status=0
(cd "$BUILD_ROOT/native" && ctest --output-on-failure --no-tests=error) || status=1
(cd "$BUILD_ROOT/win64" && ctest --output-on-failure --no-tests=error) || status=1
for extra in "$ROOT"/scripts/test.d/*.sh; do
  [ -f "$extra" ] || continue
  sh "$extra" || status=1
done
[ $status = 0 ] && echo "all tests passed" || echo "TESTS FAILED"
exit $status
