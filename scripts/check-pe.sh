#!/usr/bin/env bash
# Checks that a shipped executable is a 32-bit Windows program: PE32 for
# i386, with the expected subsystem (GUI or CONSOLE), and no runtime DLLs
# beside it (only system DLLs imported).
set -euo pipefail
exe=$1 want=$2
objdump=i686-w64-mingw32-objdump
headers=$($objdump -p "$exe")
fail() { echo "FAIL: $exe: $*"; exit 1; }
grep -q 'file format pei-i386' <<<"$headers" || fail "not pei-i386"
grep -Eq '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)' <<<"$headers" || fail "not PE32"
grep -q 'architecture: i386' <<<"$($objdump -f "$exe")" || fail "machine is not i386"
case $want in
  GUI) grep -Eq '^Subsystem[[:space:]]+0+2[[:space:]]+\(Windows GUI\)' <<<"$headers" || fail "not a GUI program" ;;
  CONSOLE) grep -Eq '^Subsystem[[:space:]]+0+3[[:space:]]+\(Windows CUI\)' <<<"$headers" || fail "not a console program" ;;
  *) fail "unknown subsystem $want" ;;
esac
dlls=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for d in $dlls; do
  case $d in
    libstdc++*|libgcc*|libwinpthread*|zlib*) fail "depends on runtime DLL $d" ;;
  esac
done
echo "$exe: PE32 i386 $want; imports: $(echo $dlls)"
