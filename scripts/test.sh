#!/usr/bin/env bash
# Runs every test: native, under AddressSanitizer/UBSan, the win64 build
# under Wine, and the checks of the shipped i686 build. Installs what is
# missing first. Exits non-zero when anything fails.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

bash scripts/bootstrap.sh || exit 1
build_native && build_asan && build_win64 && build_win32 || { echo "build failed"; exit 1; }

total_pass=0 total_fail=0 failed_trees=()
run_ctest() {  # tree, label
  local tree=$1 label=$2 log
  echo "== tests: $label ($tree)"
  log=$(mktemp)
  (cd "$tree" && ctest --output-on-failure -j"${CTEST_JOBS:-2}" 2>&1) | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -n "$line" ]; then
    local failed all
    failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+)/\1/')
    all=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+)/\1/')
    total_pass=$((total_pass + all - failed))
    total_fail=$((total_fail + failed))
  fi
  [ "$rc" = 0 ] || failed_trees+=("$label")
  rm -f "$log"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_ctest build native
run_ctest build/asan "asan+ubsan"
run_ctest build/win64 "win64 under Wine"
run_ctest build/win32 "win32 (shipped build)"

if [ -x scripts/fuzz.sh ] && [ -z "${STP_SKIP_FUZZ:-}" ]; then
  echo "== fuzzing (bounded)"
  if scripts/fuzz.sh all "${STP_FUZZ_SECONDS:-45}"; then
    total_pass=$((total_pass + 1))
  else
    total_fail=$((total_fail + 1))
    failed_trees+=("fuzz")
  fi
fi

echo
echo "== summary"
if [ ${#failed_trees[@]} -gt 0 ]; then echo "failing: ${failed_trees[*]}"; fi
echo "total: $total_pass passed, $total_fail failed"
[ ${#failed_trees[@]} = 0 ]
