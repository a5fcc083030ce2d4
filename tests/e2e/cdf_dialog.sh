#!/usr/bin/env bash
# cdf check / compile / calc on scratch files: reports at file lines and
# columns (and as JSON), the compiled records, calculator results and exit
# codes.
source "$(dirname "$0")/lib.sh"

E=$'\e'
printf '%s\r\n' "${E}${E}Setparms" "LCD=2" "$E$E" "" \
  "${E}${E}DLG a dialog" "row 3 col 10 wide 300 box  ' the window" '"Title"' \
  "${E}EDIT" '  "Name:"' 'row 2 foo store "x\y"' "${E}edit" "${E}TEXT" "Row 1 delay 3" "$E$E" \
  "${E}${E}LIST" "one" "$E$E" \
  "${E}${E}GOOD" "${E}CHECKBOX" '"Sure" store 1' "$E$E" >"$tmp/t.cdf"
cp "$tmp/t.cdf" "$tmp/orig.cdf"

run check "$tmp/t.cdf"
check "check" "$tmp/t.cdf:10:7: error: Line No: 5. foo is not a valid property word
$tmp/t.cdf:11:2: error: Line No: 6. edit is not a valid command word
$tmp/t.cdf:13:1: error: Line No: 8. Row is not a valid property word
" "$out"
check "check rc" 1 "$rc"
run check "$tmp/t.cdf" GOOD
check "check clean" "" "$out"
check "check clean rc" 0 "$rc"
run check "$tmp/t.cdf" LIST
check "check list" "$tmp/t.cdf:16:1: error: Line No: 1. one is not a valid property word
$tmp/t.cdf:15:1: error: Invalid dialog box module name: LIST
" "$out"
run check "$tmp/t.cdf" NOPE
check "check missing" "$tmp/t.cdf: error: Invalid Listname: NOPE
" "$out"
check "check missing rc" 1 "$rc"
printf '%s\r\n' "${E}${E}OK" "${E}TEXT" "$E$E" "${E}${E}OPEN" "${E}EDIT" >"$tmp/open.cdf"
run check "$tmp/open.cdf"
check "check no end line" "$tmp/open.cdf:4:1: error: Invalid Listname: OPEN
" "$out"
check "check no end line rc" 1 "$rc"
# A text module whose line begins with colour markup (ESC NUL) is no dialog.
printf '\e\eHELP\r\n\e\0\216Title in colour\r\nplain text, more.\r\n\e\e\r\n' >"$tmp/help.cdf"
run check "$tmp/help.cdf"
check "check text module with markup" "0 " "$rc $out"
printf '%s\r\n' "${E}${E}NUM" "${E}TEXT" "${E}E5" "${E}&H10" >"$tmp/num.cdf"
printf '%s\r\n' "$E$E" >>"$tmp/num.cdf"
run check "$tmp/num.cdf"
check "check word like a number" "$tmp/num.cdf:3:2: error: Line No: 2. E5 is not a valid command word
$tmp/num.cdf:4:2: error: Line No: 3. &H10 is not a valid command word
" "$out"
# Columns: the second of two equal words, a word after a quoted text holding
# it, an indented command line; the JSON form of the same reports.
printf '%s\r\n' "${E}${E}COL" "${E}TEXT" 'bad wide 4 bad' '"bad" row 2 bad' "   ${E}NOPE" "$E$E" >"$tmp/col.cdf"
run check "$tmp/col.cdf"
check "check columns" "$tmp/col.cdf:3:1: error: Line No: 2. bad is not a valid property word
$tmp/col.cdf:3:12: error: Line No: 2. bad is not a valid property word
$tmp/col.cdf:4:13: error: Line No: 3. bad is not a valid property word
$tmp/col.cdf:5:5: error: Line No: 4. NOPE is not a valid command word
" "$out"
run check --json "$tmp/col.cdf" COL NONE
check "check json" '[
  {"file": "'"$tmp"'/col.cdf", "line": 3, "column": 1, "severity": "error", "module": "COL", "moduleLine": 2, "message": "Line No: 2. bad is not a valid property word"},
  {"file": "'"$tmp"'/col.cdf", "line": 3, "column": 12, "severity": "error", "module": "COL", "moduleLine": 2, "message": "Line No: 2. bad is not a valid property word"},
  {"file": "'"$tmp"'/col.cdf", "line": 4, "column": 13, "severity": "error", "module": "COL", "moduleLine": 3, "message": "Line No: 3. bad is not a valid property word"},
  {"file": "'"$tmp"'/col.cdf", "line": 5, "column": 5, "severity": "error", "module": "COL", "moduleLine": 4, "message": "Line No: 4. NOPE is not a valid command word"},
  {"file": "'"$tmp"'/col.cdf", "line": null, "column": null, "severity": "error", "module": "NONE", "moduleLine": null, "message": "Invalid Listname: NONE"}
]
' "$out"
check "check json rc" 1 "$rc"
# A quoted text right behind the first is read as words, a later one is
# blanked: the word outside it is the one at fault.
printf '%s\r\n' "${E}${E}Q2" "${E}TEXT" '"t" "x bad" bad' "$E$E" >"$tmp/q2.cdf"
run check "$tmp/q2.cdf"
check "check columns behind two quoted texts" "$tmp/q2.cdf:3:6: error: Line No: 2. x is not a valid property word
$tmp/q2.cdf:3:13: error: Line No: 2. bad is not a valid property word
" "$out"
run check --json "$tmp/t.cdf" GOOD
check "check json clean" "0 []" "$rc ${out%$'\n'}"
run check "$tmp/none.cdf"
check "check no file rc" 2 "$rc"
[[ ! -e "$tmp/none.cdf" ]] || fail "check created a file"
run check
check "check usage rc" 2 "$rc"
cmp -s "$tmp/t.cdf" "$tmp/orig.cdf" || fail "check changed the file"

run compile "$tmp/t.cdf" DLG
check "compile" '0 0 3 10 44 0 2 0 0 0 4096 0 0 "Title\r" ""
1 3 2 0 0 0 0 0 0 0 2 5 0 "Name:\r" "x\\y"
2 1 0 0 0 0 0 0 0 0 4 0 0 "" " 3"
' "$out"
check "compile rc" 1 "$rc"
check "compile reports" "$tmp/t.cdf:10:7: error: Line No: 5. foo is not a valid property word
$tmp/t.cdf:11:2: error: Line No: 6. edit is not a valid command word
$tmp/t.cdf:13:1: error: Line No: 8. Row is not a valid property word" "$err"
run compile "$tmp/t.cdf" GOOD
check "compile good" '0 0 0 0 0 0 0 0 0 0 4096 0 0 "" ""
1 5 0 0 0 0 0 0 0 1 2 2 0 "Sure\r" ""
' "$out"
check "compile good rc" 0 "$rc"
printf '%s\r\n' "${E}${E}T" "${E}TEXT" $'"a\tb\xff"' "$E$E" >"$tmp/x.cdf"
run compile "$tmp/x.cdf" T
check "compile escapes" '0 0 0 0 0 0 0 0 0 0 4096 0 0 "" ""
1 1 0 0 0 0 0 0 0 0 0 0 0 "a\x09b\xFF\r" "\0\0"
' "$out"
run compile "$tmp/t.cdf" NOPE
check "compile missing rc" 1 "$rc"

run calc "7/2"
check "calc" $' 3.5\n' "$out"
check "calc rc" 0 "$rc"
run calc 2 '*' '(3+4)'
check "calc joined" $'14\n' "$out"
run calc "(4/0)+1"
check "calc /0" $'(4/0)+1\nDivision by Zero\n' "$out"
check "calc /0 rc" 1 "$rc"
run calc "(1+2"
check "calc braces" $'(1+2\nUnmatched Braces\n' "$out"
run calc "2**3"
check "calc caret" $'2**3\n ^^ \n' "$out"
check "calc caret rc" 1 "$rc"
run calc
check "calc usage rc" 2 "$rc"
run calc " "
check "calc blank rc" 2 "$rc"
run calc "0.1+0.2"
check "calc one-place picture" $'.3\n' "$out"

run check --help
check "help rc" 0 "$rc"

# A pick list naming a list module the file does not hold is reported at the
# name, in every form of the check; one the file holds, or an inline list, is
# not.
printf '%s\r\n' "${E}${E}PL" "${E}PICKLIST" '  "Colours" high 4' "${E}PICKLIST" 'row 2' \
  '   "Nowhere"  ' "${E}PICKLIST" "${E}EXIT" "$E$E" "${E}${E}Colours" "red" "green" "$E$E" >"$tmp/pl.cdf"
for form in "" PL; do
  run check "$tmp/pl.cdf" $form
  check "check missing list module $form" "$tmp/pl.cdf:6:5: error: Invalid Listname: Nowhere
" "$out"
  check "check missing list module rc $form" 1 "$rc"
done

# A rejected command word makes no item: cdf run prints and runs the items
# the compiler made, and --value counts them.
printf '%s\r\n' "${E}${E}PH" "${E}TEXT" '"Hi"' "${E}Exit" "${E}CHECKBOX" '"Ok"' "$E$E" >"$tmp/ph.cdf"
run run "$tmp/ph.cdf" PH --keys Esc
check "run without a phantom item" 'key=27
1 1 0 ""
2 5 0 ""' "${out%$'\n'}"
run run "$tmp/ph.cdf" PH --value 3=x --keys Esc
check "--value beyond the items made" "2 cdf run: --value 3: the module has 2 items" "$rc $err"

finish "all cdf check/compile/calc checks passed"
