#!/usr/bin/env bash
# Builds Zelvon if needed and shows the table of the sample tank file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build/cli/zelvon-calc show samples/horizontal.chc
build/cli/zelvon-calc table samples/horizontal.chc
