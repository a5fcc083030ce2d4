#!/usr/bin/env bash
# cdf run on pick lists longer than 16-bit entry numbers reach: a choice past
# 32,767 by type-ahead and End, its stored index chosen again the next time,
# and beyond the 65,535 an item's index holds, the entry named by its text.
source "$(dirname "$0")/lib.sh"

E=$'\e\e'
bigfile() {  # bigfile FILE ENTRIES: a stored pick list over module Big
  {
    printf '%s\r\n' "${E}PICK" $'\ePICKLIST' '"Big"' "box high 5 store" $'\eEXIT' "$E" "${E}Big"
    seq -f 'n%05g' 1 $(($2 - 1)) | sed 's/$/\r/'
    printf '%s\r\n' "zulu" "$E"
  } >"$1"
}
bigfile "$tmp/B.CDF" 40000
bigfile "$tmp/H.CDF" 70000

run run "$tmp/B.CDF" PICK --keys "str:n3277 Enter"
check "type-ahead past 32,767" $'key=0\n1 4 32770 "n32770"\n2 10 0 ""\n' "$out"
check "type-ahead rc" 0 "$rc"
grep -aq 'store32770' "$tmp/B.CDF" || fail "index stored" "$(head -c 80 "$tmp/B.CDF")"
run run "$tmp/B.CDF" PICK --keys "Enter"
check "stored index chosen again" '1 4 32770 "n32770"' "$(sed -n 2p <<<"$out")"
run run "$tmp/B.CDF" PICK --keys "End Enter"
check "End" '1 4 40000 "zulu"' "$(sed -n 2p <<<"$out")"
check "End: no report" "" "$err"

run run "$tmp/H.CDF" PICK --keys "End Enter"
check "beyond 65,535: no index, the entry's text" '1 4 0 "zulu"' "$(sed -n 2p <<<"$out")"
check "beyond 65,535 rc" 0 "$rc"

finish "ok: cdf run on long pick lists"
