#!/usr/bin/env bash
# Builds a libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz and runs it for a bounded time.
#
#   scripts/fuzz.sh TARGET [SECONDS]     e.g. scripts/fuzz.sh fuzz_envelope 300
#   scripts/fuzz.sh all [SECONDS]        every fuzz_* target, SECONDS each
#
# The corpus grows in build/fuzz/corpus/TARGET; seeds are taken from
# */fuzz/seeds/TARGET when present. Crash inputs land in build/fuzz/artifacts/.
set -euo pipefail

target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTP_FUZZ=ON -DSTP_SANITIZE=ON -DSTP_BUILD_TESTS=OFF >/dev/null

if [ "$target" = all ]; then
  cmake --build "$build" -j2
  status=0
  for exe in "$build"/bin/fuzz_*; do
    name=$(basename "$exe")
    echo "== $name for ${seconds}s"
    "$0" "$name" "$seconds" 2>&1 | tail -n 15 || status=1
  done
  exit $status
fi

cmake --build "$build" --target "$target" -j2

corpus=$build/corpus/$target
mkdir -p "$corpus" "$build/artifacts"
dirs=("$corpus")
for seeds in "$root"/*/fuzz/seeds/"$target"; do
  [ -d "$seeds" ] && dirs+=("$seeds")
done

exec "$build/bin/$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "${dirs[@]}"
