#!/usr/bin/env bash
# Builds everything (native tools, the win64 build we run under Wine and the
# shipped i686 installer), then runs the main job: the installer under Wine.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

bash scripts/bootstrap.sh
build_native
build_win64
build_win32

if [ -x scripts/run-installer.sh ]; then
  exec scripts/run-installer.sh "$@"
fi
echo
echo "Built: $ROOT/build/bin/stp (Linux), $ROOT/build/win64/bin and $ROOT/build/win32/bin (Windows)"
"$ROOT/build/bin/stp" help
