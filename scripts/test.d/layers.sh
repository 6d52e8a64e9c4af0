#!/bin/sh
# Includes point down only: every edge between folders of the plug-in (the README's
# include grep) is one the layers allow. plugin/app may include every folder below it;
# the features include plugin/core (and plugin/zoradevo the display's state); plugin/core
# includes only itself. common/ is below them all.
#
#   layers.sh              prints every edge with its count, then checks every folder
#   layers.sh LAYER        checks the files of plugin/LAYER only, silent when they follow
#                          the layers (the build runs it for each layer's library)
#   layers.sh --uses LAYER prints the other layers LAYER may use, one a line (the layer
#                          libraries it links, plugin/CMakeLists.txt)
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
LAYERS="core display zoradevo playlist app"

# The one rule: may plugin/$1 include plugin/$2?
allowed() {
  case "$1 -> $2" in
    "app -> "*) return 0 ;;
    "display -> display" | "display -> core") return 0 ;;
    "zoradevo -> zoradevo" | "zoradevo -> display" | "zoradevo -> core") return 0 ;;
    "playlist -> playlist" | "playlist -> core") return 0 ;;
    "core -> core") return 0 ;;
  esac
  return 1
}

uses() {
  for layer in $LAYERS; do
    if [ "$layer" != "$1" ] && allowed "$1" "$layer"; then
      echo "$layer"
    fi
  done
}

# "plugin/display, plugin/core and common/": what plugin/$1 may include.
may_include() {
  list="plugin/$1"
  for layer in $(uses "$1"); do
    list="$list, plugin/$layer"
  done
  echo "$list and common/"
}

# One line per include in plugin/$1 the layers forbid, naming the file and line, the
# header and the layers; fails when there is one.
check_layer() {
  found=0
  hits=$(grep -rnoE '#include "(plugin/[a-z]+|controlpanel|host|tests)/[^"]*"' "plugin/$1" |
    sort -t: -k1,1 -k2,2n || true)
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    line=${hit#*:}
    line=${line%%:*}
    header=${hit#*:*:#include \"}
    header=${header%\"}
    case "$header" in
      plugin/*)
        to=${header#plugin/}
        to=${to%%/*}
        allowed "$1" "$to" && continue
        if allowed "$to" "$1"; then where="a layer above it"; else where="a layer beside it"; fi
        echo "layers: $file:$line includes $header, but plugin/$1 may include only" \
          "$(may_include "$1") (plugin/$to is $where)"
        ;;
      *)
        echo "layers: $file:$line includes $header, but the shipped plug-in may not include the" \
          "control panel, the stand-in host or tests"
        ;;
    esac
    found=1
  done <<EOF
$hits
EOF
  return $found
}

case "$1" in
  --uses)
    uses "$2"
    exit 0
    ;;
  ?*)
    [ -d "plugin/$1" ] || { echo "layers: no folder plugin/$1"; exit 2; }
    check_layer "$1"
    exit $?
    ;;
esac

grep -ro '#include "plugin/[a-z]*/' plugin |
  sed 's#^plugin/\([a-z]*\)/[^:]*:\#include "plugin/\([a-z]*\)/#\1 -> \2#' | sort | uniq -c
status=0
for dir in plugin/*/; do
  check_layer "$(basename "$dir")" || status=1
done
if grep -rqo '#include "\(controlpanel\|host\|tests\)/' common; then
  echo "layers: the shipped code includes the control panel, the stand-in host or tests"
  status=1
fi
[ $status = 0 ] && echo "layers: every include points down"
exit $status
