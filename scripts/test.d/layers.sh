#!/bin/sh
# Includes point down only: every edge between folders of the plug-in (the README's
# include grep) is one the layers allow. plugin/app may include every folder below it;
# the features include plugin/core (and plugin/zoradevo the display's state); plugin/core
# includes only itself. common/ is below them all.
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
edges=$(grep -ro '#include "plugin/[a-z]*/' plugin |
  sed 's#^plugin/\([a-z]*\)/[^:]*:\#include "plugin/\([a-z]*\)/#\1 -> \2#' | sort | uniq -c)
echo "$edges"
allowed() {
  case "$1" in
    "app -> "*) return 0 ;;
    "display -> display" | "display -> core") return 0 ;;
    "zoradevo -> zoradevo" | "zoradevo -> display" | "zoradevo -> core") return 0 ;;
    "playlist -> playlist" | "playlist -> core") return 0 ;;
    "core -> core") return 0 ;;
  esac
  return 1
}
status=0
echo "$edges" | while read -r count from arrow to; do
  if ! allowed "$from $arrow $to"; then
    echo "layers: plugin/$from includes plugin/$to $count times, against the layering"
    exit 1
  fi
done || status=1
if grep -rqo '#include "\(controlpanel\|host\|tests\)/' plugin common; then
  echo "layers: the shipped code includes the control panel, the stand-in host or tests"
  status=1
fi
[ $status = 0 ] && echo "layers: every include points down"
exit $status
