#!/bin/sh
# damage_package.sh STP IN OUT: writes OUT, a copy of the setup package IN
# whose second zlib stream has a broken header, so that unpacking it fails
# after the first file. STP is the native stp, which finds where that
# stream starts and checks that the copy is damaged.
set -eu
stp=$1 in=$2 out=$3
# The second stream starts where the first ends: its compressed size.
offset=$("$stp" list "$in" | awk -F '\t' 'NR == 1 { print $3 }')
[ -n "$offset" ] || { echo "damage_package: no rows in $in" >&2; exit 1; }
cp "$in" "$out.tmp"
# 0x78 0x00 fails zlib's header check.
printf '\000' | dd of="$out.tmp" bs=1 seek=$((offset + 1)) count=1 conv=notrunc status=none
if "$stp" check "$out.tmp" >/dev/null 2>&1; then
  echo "damage_package: stp check still passes $out.tmp" >&2
  exit 1
fi
mv "$out.tmp" "$out"
