#!/usr/bin/env bash
# Builds the suite and runs every test (offscreen).
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
