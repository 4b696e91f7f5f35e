#!/usr/bin/env bash
# Times `stp extract` against its floor, plain zlib inflating the same
# streams and writing the same files, on a package shaped like the shipped
# one (45 files, 6,876,125 bytes, the largest 3,645,952), side by side in one
# run; prints the ratio of the medians and both peak memories. Then packs
# one large file (200 MB by default) to show that the extractor's memory
# does not grow with the file, while the floor's does.
#
#   scripts/bench-extract.sh [RUNS] [BIG_MB]     defaults: 21 runs, 200 MB
#
# Uses the native tree build/ (or $STP_BENCH_TREE; configured if missing)
# and /usr/bin/time.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

runs=${1:-21}
big_mb=${2:-200}
tree=${STP_BENCH_TREE:-$ROOT/build}

if [ ! -x /usr/bin/time ]; then
  echo "bench-extract: /usr/bin/time is missing (run scripts/bootstrap.sh)" >&2
  exit 1
fi
if [ ! -f "$tree/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$tree" -G Ninja >/dev/null
fi
cmake --build "$tree" --target stp stp_bench_make_tree stp_bench_extract_floor -j2 >/dev/null
stp=$tree/bin/stp
floor=$tree/bin/stp_bench_extract_floor
make_tree=$tree/bin/stp_bench_make_tree

work=$(mktemp -d "${TMPDIR:-/tmp}/stp-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Peak resident memory in KiB of one run of a command.
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

extract_stp() { "$stp" extract "$1" "$2"; }
extract_floor() { "$floor" "$1" "$3" "$2"; }

# Times RUNS runs of each, alternating which goes first; prints medians in ms.
time_both() {  # package rows
  local package=$1 rows=$2 i t0 t1
  : >"$work/t_stp"
  : >"$work/t_floor"
  for ((i = 0; i < runs + 1; i++)); do
    for which in $( ((i % 2)) && echo "stp floor" || echo "floor stp"); do
      rm -rf "$work/dest"
      t0=$(now_ns)
      "extract_$which" "$package" "$work/dest" "$rows"
      t1=$(now_ns)
      # The first round only warms the caches.
      ((i > 0)) && echo $(((t1 - t0) / 1000)) >>"$work/t_$which"
    done
  done
  rm -rf "$work/dest"
  echo "$(median <"$work/t_stp") $(median <"$work/t_floor")"
}

echo "== package shaped like the shipped one"
"$make_tree" "$work/src"
"$stp" pack "$work/src" -o "$work/p.stp" >/dev/null
"$stp" list "$work/p.stp" >"$work/rows"
files=$(wc -l <"$work/rows")
bytes=$(awk -F'\t' '{ c += $3; u += $4 } END { printf "%d compressed, %d unpacked", c, u }' "$work/rows")
echo "$files files, $bytes bytes; $runs runs each"
read -r t_stp t_floor < <(time_both "$work/p.stp" "$work/rows")
rm -rf "$work/dest"
m_stp=$(peak_kib "$stp" extract "$work/p.stp" "$work/dest")
rm -rf "$work/dest"
m_floor=$(peak_kib "$floor" "$work/p.stp" "$work/rows" "$work/dest")
rm -rf "$work/dest"
awk -v s="$t_stp" -v f="$t_floor" -v ms="$m_stp" -v mf="$m_floor" 'BEGIN {
  printf "  stp extract  median %8.1f ms   peak %7d KiB\n", s / 1000, ms
  printf "  zlib floor   median %8.1f ms   peak %7d KiB\n", f / 1000, mf
  printf "  ratio stp/floor: %.3f (target <= 1.10)\n", s / f
}'

echo "== one file of $big_mb MB"
rm -rf "$work/src" "$work/p.stp"
mkdir -p "$work/big"
"$make_tree" "$work/big" $((big_mb * 1024 * 1024))
"$stp" pack "$work/big" -o "$work/big.stp" --level 1 >/dev/null
rm -rf "$work/big"
"$stp" list "$work/big.stp" >"$work/rows"
t0=$(now_ns)
m_stp=$(peak_kib "$stp" extract "$work/big.stp" "$work/dest")
t1=$(now_ns)
rm -rf "$work/dest"
t2=$(now_ns)
m_floor=$(peak_kib "$floor" "$work/big.stp" "$work/rows" "$work/dest")
t3=$(now_ns)
rm -rf "$work/dest"
awk -v ms="$m_stp" -v mf="$m_floor" -v ts=$(((t1 - t0) / 1000)) -v tf=$(((t3 - t2) / 1000)) \
  -v size="$(stat -c %s "$work/big.stp")" 'BEGIN {
  printf "  package %d bytes\n", size
  printf "  stp extract  %8.1f ms   peak %7d KiB\n", ts / 1000, ms
  printf "  zlib floor   %8.1f ms   peak %7d KiB\n", tf / 1000, mf
}'
