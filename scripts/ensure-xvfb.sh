#!/bin/sh
# Prints a display of a running Xvfb kept for the given folder, starting one when needed.
# Used when a Wine program runs without DISPLAY (a test started by hand).
dir="${1:-.}"
mkdir -p "$dir"
state="$dir/xvfb.display"
exec 9>"$dir/xvfb.lock"
flock 9
if [ -f "$state" ]; then
  n=$(cat "$state")
  if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$(cat "$dir/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
    echo ":$n"; exit 0
  fi
fi
# Xvfb picks a free display itself and writes its number once it accepts clients.
number_file="$dir/xvfb.number"
: > "$number_file"
nohup Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 9>&- &
echo $! > "$dir/xvfb.pid"
i=0
while ! grep -q '^[0-9]' "$number_file" && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
n=$(head -n 1 "$number_file")
[ -n "$n" ] && [ -S "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; exit 1; }
echo "$n" > "$state"
echo ":$n"
