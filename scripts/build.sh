#!/usr/bin/env bash
# Configures and builds the whole suite into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" >/dev/null
# JOBS limits parallel compiles (several builds sharing one machine).
cmake --build build -j "${JOBS:-$(nproc)}"
