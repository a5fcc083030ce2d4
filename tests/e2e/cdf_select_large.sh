#!/usr/bin/env bash
# cdf select in a directory of 40,000 files, more than 16-bit entry numbers
# reach: Escape, End, type-ahead and PgUp all work on the whole list.
source "$(dirname "$0")/lib.sh"

mkdir -p "$tmp/big"
cd "$tmp/big" || exit 1
seq -f 'f%05g.txt' 1 40000 | xargs touch
work=$(pwd -P)

run select --keys "Esc"
check "Escape: exit 1" 1 "$rc"
check "Escape: nothing printed" "" "$out"
check "Escape: no report" "" "$err"
run select --keys "Tab End Enter"
check "End chooses the last file" "$work/f40000.txt" "${out%$'\n'}"
check "End: exit 0" 0 "$rc"
run select --keys "Tab str:f3277 Enter"
check "type-ahead past 32,767" "$work/f32770.txt" "${out%$'\n'}"
run select --keys "Tab End PgUp Enter"
check "PgUp from the end" 0 "$rc"
[[ ${out%$'\n'} == "$work"/f3????.txt ]] || fail "PgUp from the end stays past 32,767" "$out"

finish "ok: cdf select in a large directory"
