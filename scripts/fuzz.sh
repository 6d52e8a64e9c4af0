#!/bin/sh
# The fuzz campaign: builds the libFuzzer targets with clang in $BUILD_ROOT/fuzz and runs
# each one for the given number of seconds (default 300), starting from the checked-in
# corpus and freshly generated seed files. Fails when a target finds a crash; the input
# that crashed is left in $BUILD_ROOT/fuzz/artifacts.
#   scripts/fuzz.sh [seconds]
set -e
. "$(dirname "$0")/lib.sh"
seconds="${1:-300}"
dir="$BUILD_ROOT/fuzz"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGLYPHORA_FUZZ=ON >/dev/null
fi
cmake --build "$dir" -j "$JOBS" --target fuzz_all

seeds="$dir/seeds/bmp"
rm -rf "$seeds" && mkdir -p "$seeds" "$dir/artifacts"
"$dir/fuzz/make_bmp_seeds" "$seeds"

status=0
for target in $(cat "$dir/fuzz-targets.txt"); do
  work="$dir/corpus/$target"
  mkdir -p "$work"
  case "$target" in
    fuzz_bmp_*) inputs="$work $ROOT/fuzz/corpus/bmp $seeds"; extra="-dict=$ROOT/fuzz/bmp.dict -max_len=4096" ;;
    *) inputs="$work"; extra="-max_len=1024" ;;
  esac
  log="$dir/$target.log"
  # New finds go into the first folder (under the build tree); the checked-in corpus stays as it is.
  if "$dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
      $extra $inputs >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$target: ${runs:-?} executions in ${seconds} s, no crash"
  else
    echo "$target: FAILED, see $log"
    tail -n 30 "$log"
    status=1
  fi
done
exit $status
