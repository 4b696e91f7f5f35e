#!/usr/bin/env bash
# The main job: the installer under Wine, in a scratch prefix of its own.
#
#   scripts/run-installer.sh [FOLDER]
#
# With a display to show it on ($DISPLAY set and reachable, and not in CI)
# the win64 setup.exe opens there for you to click through; afterwards the
# script reports what was installed. Without one, the end-to-end driver
# walks the wizard as a user would, installs into FOLDER (default: the
# folder the wizard proposes), starts the installed program from the finish
# page, and reports. The report lists the installed files with their sizes,
# the uninstall entry's values and the shortcuts; screenshots of every page
# are kept. Run scripts/build.sh first (it runs this script at its end).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RIG="$ROOT/scripts/wine-env.sh"
# STP_WIN64_BIN picks another win64 build tree's bin folder.
BIN=${STP_WIN64_BIN:-$ROOT/build/win64/bin}
SETUP="$BIN/setup.exe"
DRIVER="$BIN/setup_e2e.exe"
FOLDER=${1:-}

for f in "$SETUP" "$DRIVER"; do
  if [ ! -f "$f" ]; then
    echo "run-installer: $f is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

usable_display() {
  [ -z "${CI:-}" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}

if usable_display; then
  mode=interactive
else
  mode=headless
fi
RUN="$ROOT/build/run/$mode"
SHOTS="$RUN/screenshots"
user_display=${DISPLAY:-}

echo "== preparing a fresh Wine prefix in $RUN"
"$RIG" setup "$RUN" | tail -1
trap '"$RIG" cleanup "$RUN" >/dev/null' EXIT
mkdir -p "$SHOTS"

if [ "$mode" = interactive ]; then
  echo "== setup.exe is open on $user_display: install, finish or cancel it there"
  "$RIG" shell "$RUN" env DISPLAY="$user_display" /usr/lib/wine/wine64 "$SETUP" || true
  "$RIG" shell "$RUN" /usr/lib/wine/wineserver -w
  echo
  echo "== what the wizard left in the prefix"
  "$RIG" run "$RUN" "$DRIVER" --report || true
  echo
  echo "Prefix: $RUN/prefix (drive C: is $RUN/prefix/drive_c)"
  exit 0
fi

echo "== no display to show it on: walking the wizard headless"
walk=--walk
if [ -n "$FOLDER" ]; then walk="--walk=$FOLDER"; fi
status=0
"$RIG" run "$RUN" "$DRIVER" --setup="Z:$SETUP" --screenshots="Z:$SHOTS" "$walk" || status=$?
echo
echo "Screenshots: $SHOTS"
for f in "$SHOTS"/*.png; do
  [ -e "$f" ] && echo "  $(basename "$f")"
done
echo "Prefix: $RUN/prefix (drive C: is $RUN/prefix/drive_c)"
if [ "$status" != 0 ]; then
  echo "run-installer: the installation did not complete" >&2
fi
exit "$status"
