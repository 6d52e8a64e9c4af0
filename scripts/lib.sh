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
  n=70
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  i=0
  while [ ! -S "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  export DISPLAY=":$n"
}

stop_all() {
  for prefix in "$BUILD_ROOT"/*/wineprefix "$BUILD_ROOT"/*/*/wineprefix; do
    [ -d "$prefix" ] && WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
