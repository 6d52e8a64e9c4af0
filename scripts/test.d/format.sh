#!/bin/sh
# Every C and C++ source of the project is laid out as .clang-format says.
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
files=$(git ls-files '*.cpp' '*.h' '*.c' | grep -E '^(plugin|common|controlpanel|host|tests|bench|fuzz|installer)/')
if clang-format --dry-run -Werror $files; then
  echo "format: every source follows .clang-format"
else
  echo "format: run clang-format -i on the files above"
  exit 1
fi
