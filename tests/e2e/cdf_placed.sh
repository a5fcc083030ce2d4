#!/usr/bin/env bash
# cdf compile --placed: the rows, columns and sizes of a dialog's windows as
# the dialog engine opens them, on scratch files.
source "$(dirname "$0")/lib.sh"

E=$'\e'
printf '%s\r\n' "${E}${E}Fruit" "apple" "banana  ' the longest" "cherry" "" "$E$E" \
  "${E}${E}DLG an order" "box" '"Order"' \
  "${E}EDIT" '"Name:"' 'box nextrow wide 20' \
  "${E}EDIT" '"Date:"' 'date' \
  "${E}CHECKBOX" '"Gift"' \
  "${E}PICKLIST" '"Fruit"' 'samerow nextcol' \
  "${E}TEXT" '"|Bdone|b"' 'centercol' "$E$E" \
  "${E}${E}EDGE" "row 20 col 70" "${E}TEXT" '"|Ca text of 18 chars"' "${E}PICKLIST" '"Nope"' "$E$E" >"$tmp/t.cdf"
cp "$tmp/t.cdf" "$tmp/orig.cdf"

# Stacked framed items one row apart, a pick list beside the check box as high
# as its list module, the text item centred in the grown dialog.
run compile --placed "$tmp/t.cdf" DLG
check "placed" '0 0 2 2 22 11 2 0 0 0 4096 0 0 "Order\r" ""
1 3 2 2 20 1 2 4 0 0 0 0 0 "Name:\r" ""
2 3 5 2 16 1 2 4 0 64 0 0 0 "Date:\r" ""
3 5 8 2 8 3 2 4 0 0 0 0 0 "Gift\r" ""
4 4 8 12 6 3 2 24 0 0 0 0 0 "Fruit\r" ""
5 1 2 10 4 1 2 18 0 0 0 0 0 "|Bdone|b\r" "\0\0"
' "$out"
check "placed rc" 0 "$rc"
check "placed quiet" "" "$err"
run compile "$tmp/t.cdf" DLG --placed
check "option after the operands" 0 "$rc"

# The dialog is kept on the screen; a missing list module is reported and
# sized as an empty list.
run compile --placed "$tmp/t.cdf" EDGE
check "placed edge" '0 0 16 63 18 10 0 0 0 0 4096 0 0 "" ""
1 1 1 1 18 1 0 0 0 0 0 0 0 "|Ca text of 18 chars\r" "\0\0"
2 4 1 1 10 10 0 0 0 0 0 0 0 "Nope\r" ""
' "$out"
check "placed edge rc" 1 "$rc"
check "placed edge report" "$tmp/t.cdf:30:2: error: Invalid Listname: Nope
$tmp/t.cdf: error: Invalid Listname" "$err"

run compile --placed "$tmp/t.cdf" NOPE
check "placed missing module rc" 1 "$rc"
run compile --place "$tmp/t.cdf" DLG
check "unknown option rc" 2 "$rc"
run compile --help
grep -q -- '--placed' <<<"$out" || fail "help names --placed" "$out"
cmp -s "$tmp/t.cdf" "$tmp/orig.cdf" || fail "compile --placed changed the file"

# The dialog's title (item 0's text line) widens the window as it opens.
E=$'\e'
printf '%s\r\n' "${E}${E}TITLED" '"A rather long title"' "box" "${E}TEXT" '"x" row 1 col 2' "$E$E" >"$tmp/title.cdf"
run compile --placed "$tmp/title.cdf" TITLED
check "placed title width" "0 0 2 2 23 1" "$(head -1 <<<"$out" | cut -d' ' -f1-6)"

finish "cdf compile --placed: ok"
