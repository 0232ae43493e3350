#!/usr/bin/env bash
# Configures and builds the whole suite into build/, or with SANITIZE (address, undefined or
# address,undefined) into build-san/ with those sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
dir=build
sanitize=()
if [ -n "${SANITIZE:-}" ]; then
  dir=build-san
  sanitize=(-DSANITIZE="$SANITIZE")
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" "${sanitize[@]}" >/dev/null
# JOBS limits parallel compiles (several builds sharing one machine).
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
