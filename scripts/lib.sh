# Shared by the README commands: the three build trees, a private X display, clean-up.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_ROOT="${GLYPHORA_BUILD_ROOT:-$ROOT/build}"
JOBS="${JOBS:-$(nproc)}"

configure_and_build() {  # name toolchain-file-or-empty [extra cmake args]
  name=$1; toolchain=$2; shift 2
  dir="$BUILD_ROOT/$name"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    if [ -n "$toolchain" ]; then
      cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$toolchain" "$@"
    else
      cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
  fi
  cmake --build "$dir" -j "$JOBS"
}

build_all() {
  configure_and_build win32 toolchain-i686-mingw.cmake
  configure_and_build win64 toolchain-x86_64-mingw.cmake
  configure_and_build native "" -DGLYPHORA_SANITIZE=ON
}

XVFB_PID=""
start_display() {
  if [ -n "$DISPLAY" ] && [ -z "$GLYPHORA_OWN_DISPLAY" ]; then return; fi
  number_file=$(mktemp)
  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  i=0
  while ! grep -q '^[0-9]' "$number_file" && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  n=$(head -n 1 "$number_file")
  rm -f "$number_file"
  [ -n "$n" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
}

# Stops the Wine servers of the 64-bit prefixes and the display. The 32-bit prefix is
# left to the acceptance run, which stops its own server: a test or demo run ending
# beside it must not take its server away.
stop_all() {
  for prefix in "$BUILD_ROOT"/*/wineprefix "$BUILD_ROOT"/*/*/wineprefix; do
    [ "$prefix" = "$BUILD_ROOT/win32/wineprefix" ] && continue
    [ -d "$prefix" ] && WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
