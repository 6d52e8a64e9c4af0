#!/bin/sh
# Builds and runs every benchmark: natively (optimised, no sanitizers) and in the 64-bit
# Windows build under Wine. Each prints its ratios against a reference measured in the
# same run next to its goal; the summary at the end repeats them. Exits 1 when a goal is
# not met.
set -e
. "$(dirname "$0")/lib.sh"
trap stop_all EXIT INT TERM
start_display

configure() {  # dir [cmake args]
  dir=$1; shift
  [ -f "$dir/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}
configure "$BUILD_ROOT/bench-native"
configure "$BUILD_ROOT/win64" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-x86_64-mingw.cmake"

results=$(mktemp)
status=0
for dir in "$BUILD_ROOT/bench-native" "$BUILD_ROOT/win64"; do
  cmake --build "$dir" -j "$JOBS" --target bench_all
  for program in $(cat "$dir/bench-targets.txt"); do
    echo "== $program"
    case "$program" in
      *.exe) runner="$dir/wine-run" ;;
      *) runner="" ;;
    esac
    if ! $runner "$dir/$program" | tee -a "$results"; then
      echo "$program: FAILED"
      status=1
    fi
  done
done

echo
echo "== summary"
grep '^ratio:' "$results" | sed 's/^ratio: //' || true
if grep -q '^ratio:.*NOT MET' "$results"; then status=1; fi
rm -f "$results"
exit $status
