#!/bin/sh
# Builds the application and draws docs/screenshot.png: Zelvon without a
# display (Qt's offscreen platform), a horizontal tank typed in, its table
# calculated and a volume queried.
#
#   scripts/screenshot.sh [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build"}
cmake -S "$here" -B "$build" -DZELVON_BENCH=OFF -DZELVON_TESTS=OFF >/dev/null
cmake --build "$build" --target zelvon-screenshot -j2 >/dev/null
mkdir -p "$here/docs"
QT_QPA_PLATFORM=offscreen "$build/ui/zelvon-screenshot" "$here/docs/screenshot.png"
