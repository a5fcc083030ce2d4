#!/usr/bin/env bash
# Write-backs that must land or be told: a stored value beside a pick list
# that shortens the list in front of it, a text that cannot be stored, a
# colour list in a read-only file, a menu run that changes nothing, and a
# file size limit (ulimit -f) met by setparm and by a dialog's store.
source "$(dirname "$0")/lib.sh"

E=$'\e'
cd "$tmp" || exit 1
leftovers() { find "$tmp" -name '.*' -type f; }

# The pick list deletes the list's first entry (written back in front of the
# dialog module), the check box is stored behind it.
printf '%s\r\n' "${E}${E}FRUIT" apple fig pear "$E$E" "${E}${E}DLG" "row 3 col 5 wide 30 high 9" \
  "${E}PICKLIST" '"FRUIT"' "row 1 col 2 wide 10 high 4 delete" "${E}CHECKBOX" '"Keep"' \
  "row 6 col 2 store 0" "${E}EXIT" "$E$E" >pick.cdf
run run pick.cdf DLG --keys "Del Tab Space Enter"
check "pick list and store: rc" 0 "$rc"
check "pick list and store: no report" "" "$err"
check "pick list and store: list" "fig pear" "$("$cdf" show pick.cdf FRUIT | tr -d '\r' | xargs)"
[[ $("$cdf" show pick.cdf DLG | tr -d '\r') == *"row 6 col 2 store1"* ]] || fail "pick list and store: stored"

# A text holding a double quote cannot stand in quotes: told, exit 2, the
# module as it was.
printf '%s\r\n' "${E}${E}ASK" "${E}EDIT" '"Name "' 'row 1 col 2 wide 20 store "x"' "$E$E" >quote.cdf
cp quote.cdf quote.orig
run run quote.cdf ASK --keys 'End str:say"hi Enter'
check "quote: rc" 2 "$rc"
check "quote: report" "cdf run: Item 1 of ASK not stored: its text holds a double quote or a line break" "$err"
cmp -s quote.cdf quote.orig || fail "quote: file unchanged"

# cdf colors on a read-only file: the change is not kept, exit 2.
printf '%s\r\n' "${E}${E}Mine" "BLACK,WHITE,First" "RED,BLACK,Second" "$E$E" >ro.cdf
cp ro.cdf ro.orig
chmod a-w ro.cdf
run colors ro.cdf Mine --keys "Tab Left Enter"
check "colors read-only: rc" 2 "$rc"
check "colors read-only: report" "cdf colors: Cannot write $tmp/ro.cdf: the file is read-only" "$err"
cmp -s ro.cdf ro.orig || fail "colors read-only: file unchanged"
chmod u+w ro.cdf

# A menu run that changes no option leaves every byte, lines with commas
# too; cdf check --menu reports the comma where it stands.
printf '%s\r\n' "${E}${E}M" "File, Edit and more" ".Open" "Help" "$E$E" >m1.cdf
printf '%s\r\n' "${E}${E}M" "File" ".Open, x" ".Mode${E}SUB 1\"A:B\"" "Help" "$E$E" >m2.cdf
for f in m1 m2; do
  cp $f.cdf $f.orig
  run menu $f.cdf M --keys Esc
  check "$f: menu rc" 1 "$rc"
  cmp -s $f.cdf $f.orig || fail "$f: nothing chosen, nothing written" "$(cat -A $f.cdf)"
done
run menu m2.cdf M --keys "Enter Down Down Enter Down Enter"
check "m2: option chosen" "${E}${E}M
File
.Open, x
.Mode${E}SUB 2\"A:B\"
Help
$E$E" "$(tr -d '\r' <m2.cdf)"
run check --menu m1.cdf M
check "check comma: rc" 1 "$rc"
check "check comma: report" "m1.cdf:2:5: error: Comma in menu line: File, Edit and more" "${out%$'\n'}"

# A file size limit: the write is refused as "File too large", exit 2, the
# file and its directory as they were (no temporary left behind).
printf '%s\r\n' "${E}${E}Setparms" "A=1" "$E$E" >big.cdf
{ head -c 3050 /dev/zero | tr '\0' x && printf '\r\n'; } >>big.cdf
printf '%s\r\n' "${E}${E}ASK" "${E}EDIT" '"Name "' 'row 1 col 2 wide 20 store "x"' "$E$E" >>big.cdf
cp big.cdf big.orig
out=$(ulimit -f 3 && "$cdf" setparm big.cdf LONGERKEY 12345678901234567890 2>&1; echo "rc=$?")
check "ulimit setparm" "cdf setparm: Cannot write $tmp/big.cdf: File too large
cdf setparm: big.cdf: LONGERKEY not stored
rc=2" "$out"
cmp -s big.cdf big.orig || fail "ulimit setparm: file unchanged"
check "ulimit setparm: no temporary" "" "$(leftovers)"
out=$(ulimit -f 3 && "$cdf" run big.cdf ASK --keys "End str:yz Enter" 2>&1 >/dev/null; echo "rc=$?")
check "ulimit run" "cdf run: Cannot write $tmp/big.cdf: File too large
rc=2" "$out"
cmp -s big.cdf big.orig || fail "ulimit run: file unchanged"
check "ulimit run: no temporary" "" "$(leftovers)"

finish "write-backs land or are told"
