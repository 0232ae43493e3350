#!/usr/bin/env bash
# Builds the suite and runs every test (offscreen); SANITIZE=address,undefined ./test.sh does so in
# the sanitizer build (build-san/).
set -euo pipefail
cd "$(dirname "$0")"
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
dir=build
[ -z "${SANITIZE:-}" ] || dir=build-san
ctest --test-dir "$dir" --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
