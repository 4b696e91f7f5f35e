#!/usr/bin/env bash
# stp envelope encode/decode from the outside: round trips through pipes,
# exit codes and the byte-exact forms of input and output.
set -u
STP=${1:?usage: envelope_cli_test.sh path/to/stp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expect_rc() {  # expected-rc description command...
  local want=$1 what=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" = "$want" ] || fail "$what: exit $rc, wanted $want ($(cat "$work/err"))"
}

printf '青禾绘板|Tavorin.exe,1024,4096\n|Data,a b.dat,1,2,1' >"$work/plain"

for cipher in blowfish cast128 cast256 des 3des aes rc4 twofish idea 0 8; do
  for hash in haval md5 sha1 sha256 sha512 3; do
    "$STP" envelope encode --cipher "$cipher" --hash "$hash" --key k <"$work/plain" >"$work/env" ||
      fail "encode $cipher/$hash"
    LC_ALL=C grep -q '^[ -~]*$' "$work/env" || fail "$cipher/$hash: envelope is not printable ASCII"
    "$STP" envelope decode --key k <"$work/env" >"$work/back" || fail "decode $cipher/$hash"
    cmp -s "$work/plain" "$work/back" || fail "$cipher/$hash: round trip differs"
  done
done

# Fixed salt and IV: the same envelope every time, with the index characters
# in place ("d" - 5 = "_", "E" - 3 = "B").
a=$(printf 'x' | "$STP" envelope encode --cipher=aes --hash=sha256 --salt=Ab3dEf7h --iv=0123456789abcdef)
b=$(printf 'x' | "$STP" envelope encode --cipher aes --hash sha256 --salt Ab3dEf7h --iv 0123456789abcdef)
[ "$a" = "$b" ] || fail "fixed salt and IV give different envelopes"
[ "${a:0:26}" = "Ab3dEf7h_B0123456789abcdef" ] || fail "unexpected header ${a:0:26}"

# One trailing LF or CRLF is dropped; --raw writes UTF-16LE.
env=$(printf '中A' | "$STP" envelope encode --cipher des --hash md5)
printf '%s\r\n' "$env" | "$STP" envelope decode --raw >"$work/raw" || fail "decode CRLF"
[ "$(od -An -tx1 "$work/raw" | tr -d ' \n')" = "2d4e4100" ] || fail "raw output $(od -An -tx1 "$work/raw")"
printf '%s' "$env" | "$STP" envelope decode >"$work/out" || fail "decode without line break"
[ "$(cat "$work/out")" = "中A" ] || fail "plain output"

expect_rc 1 "not an envelope" sh -c "printf 'short' | '$STP' envelope decode"
expect_rc 1 "empty plain text" sh -c "printf '' | '$STP' envelope encode --cipher rc4 --hash md5 | '$STP' envelope decode"
expect_rc 1 "invalid UTF-8" sh -c "printf '\\377' | '$STP' envelope encode --cipher 0 --hash 0"
expect_rc 2 "no action" "$STP" envelope
expect_rc 2 "unknown action" "$STP" envelope pack
expect_rc 2 "unknown option" "$STP" envelope decode --verbose
expect_rc 2 "missing value" "$STP" envelope decode --key
expect_rc 2 "missing hash" sh -c "'$STP' envelope encode --cipher aes </dev/null"
expect_rc 2 "unknown cipher" sh -c "'$STP' envelope encode --cipher 9 --hash md5 </dev/null"
expect_rc 2 "bad salt" sh -c "'$STP' envelope encode --cipher aes --hash md5 --salt abc </dev/null"
expect_rc 2 "IV for rc4" sh -c "'$STP' envelope encode --cipher rc4 --hash md5 --iv 12345678 </dev/null"
expect_rc 0 "help" "$STP" envelope --help
expect_rc 0 "decode help" "$STP" envelope decode --help
expect_rc 0 "encode help" "$STP" envelope encode --help
[ "$(wc -l <"$work/err")" = 0 ] || fail "help wrote to stderr"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "envelope CLI: all checks passed"
