#!/usr/bin/env bash
# Builds Zelvon if needed and starts the desktop application (arguments are
# passed on: a tank file to open, for example samples/horizontal.chc).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "zelvon: no display (DISPLAY or WAYLAND_DISPLAY); the command-line tool works without one:" >&2
  echo "  build/cli/zelvon-calc table samples/horizontal.chc" >&2
  exit 1
fi
exec build/ui/zelvon "$@"
