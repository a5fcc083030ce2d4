#!/usr/bin/env bash
# Pick lists through cdf run, as a user drives them: a learn list that puts
# the entry chosen most on top the next time, an entry added with Insert and
# written back, and a delete that the shipped question box lets the user
# refuse.
source "$(dirname "$0")/lib.sh"

E=$'\e\e'
printf '%s\r\n' "${E}PICK" $'\ePICKLIST' '"Fruit"' "learn insert delete delverify box" $'\eEXIT' "$E" \
  "${E}Fruit" "apple" "banana 'yellow" "bread" "*@@@" "$E" >"$tmp/T.CDF"

list() { run show "$tmp/T.CDF" Fruit; }

run run "$tmp/T.CDF" PICK --keys "str:br Enter"
check "chosen" $'key=0\n1 4 3 "bread"\n2 10 0 ""\n' "$out"
check "chosen rc" 0 "$rc"
run run "$tmp/T.CDF" PICK --keys "Enter"
check "used most comes first" '1 4 1 "bread"' "$(sed -n 2p <<<"$out")"
list
check "learnt order" $'bread\napple\nbanana \'yellow\n*B@@\n' "$out"

run run "$tmp/T.CDF" PICK --keys "Ins str:cherry Enter Enter"
check "inserted" '1 4 4 "cherry"' "$(sed -n 2p <<<"$out")"
list
check "inserted and written back" $'bread\napple\nbanana \'yellow\ncherry\n*B@@A\n' "$out"

# Used once, cherry now stands second. In the question box Right moves to
# "No"; Escape leaves the list without counting a use.
run run "$tmp/T.CDF" PICK --keys "Down Del Right Enter Esc"
check "refused rc" 1 "$rc"
list
check "refused delete" $'bread\ncherry\napple\nbanana \'yellow\n*BA@@\n' "$out"
run run "$tmp/T.CDF" PICK --keys "Down Del Enter Esc"
list
check "delete with its counter" $'bread\napple\nbanana \'yellow\n*B@@\n' "$out"

# A pick list whose list module is missing: each report once, however often
# the list is drawn.
printf '%s\r\n' $'\e\eMISS' $'\e''PICKLIST' '"Nowhere"' $'\e\e' >"$tmp/miss.cdf"
run run "$tmp/miss.cdf" MISS --keys "Down Down Enter"
check "missing list told once" "cdf run: Invalid Listname
cdf run: Invalid Keyword" "$err"

# Type-ahead on letters beyond ASCII, typed as UTF-8: the entries are code
# page 437 text, and é finds the entry that begins with É.
printf '%s\r\n' "${E}PICK" $'\ePICKLIST' '"Words"' "box" $'\eEXIT' "$E" "${E}Words" "zebra" $'\x90cole' \
  $'\x80a va' "$E" >"$tmp/W.CDF"
run run "$tmp/W.CDF" PICK --keys "str:é Enter"
check "e acute finds its capital" '1 4 2 "École"' "$(sed -n 2p <<<"$out")"
run run "$tmp/W.CDF" PICK --keys "str:ç Enter"
check "c cedilla" '1 4 3 "Ça va"' "$(sed -n 2p <<<"$out")"

finish "cdf run pick lists"
