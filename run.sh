#!/usr/bin/env bash
# Builds the suite and starts one program on its demo data: ./run.sh trassel /editor
set -euo pipefail
cd "$(dirname "$0")"
programs="velmora trassel kontira anzelo protokan"
prog="${1:-}"
if [ -z "$prog" ] || ! grep -qw -- "$prog" <<<"$programs"; then
  echo "usage: ./run.sh <program> [switches...]   programs: $programs" >&2
  exit 2
fi
shift
scripts/build.sh
exe="build/run/$prog/$prog"
if [ ! -x "$exe" ]; then
  echo "$prog is not built yet: this program does not exist in the suite so far." >&2
  exit 1
fi
cd "build/run/$prog"
exec "./$prog" "$@"
