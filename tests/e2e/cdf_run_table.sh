#!/usr/bin/env bash
# cdf run --table: a multi-entry module edited headless; its rows module
# created when missing, the values printed and kept in the file, exit codes.
source "$(dirname "$0")/lib.sh"

E=$'\e'
printf '%s\r\n' "${E}${E}TABLE a table of three rows" "${E}MULTIENTRY" '"People"' \
  "${E}EXTERNAL" 'row 1 col 2 wide 20 box' \
  "${E}EDIT" '"Name"' "${E}EXTERNAL" \
  "${E}PICKLIST" '"Fruit"' 'high 3' "${E}EXTERNAL" \
  "${E}EDIT" '"Age"' 'integer' "${E}EXTERNAL" "$E$E" \
  "${E}${E}Fruit" apple fig pear "$E$E" \
  "${E}${E}FORM" "${E}EDIT" '"Name "' "${E}EXIT" "$E$E" >"$tmp/t.cdf"

# Name typed, the second fruit chosen; Escape in the table leaves.
run run --table "$tmp/t.cdf" TABLE --keys "Enter str:Ann Enter Down Enter Down Enter"
check "table output" 'key=27
rows=People
1 "Ann"
2 "fig"
' "$out"
check "table rc" 0 "$rc"
check "rows module in front of the file" "People" "$("$cdf" list "$tmp/t.cdf" | head -1)"

# The next run starts from the stored values; the table shows them.
screen=$("$cdf" run --table "$tmp/t.cdf" TABLE --keys "Down Down" --screen)
[[ $screen == *"Name"*"Ann"* && $screen == *"Fruit"*"fig"* ]] || fail "stored values shown" "$screen"

# A file that takes no writing: the table runs, the missing rows module is
# reported (on standard error, not on the screen) and nothing is written.
printf '%s\r\n' "${E}${E}T2" "${E}MULTIENTRY" '"NewRows"' "${E}EXTERNAL" 'wide 10' \
  "${E}EDIT" '"A"' "${E}EXTERNAL" "$E$E" >"$tmp/ro.cdf"
cp "$tmp/ro.cdf" "$tmp/ro.orig"
chmod a-w "$tmp/ro.cdf"
run run --table "$tmp/ro.cdf" T2 --keys "Enter str:x Enter"
check "read-only output" "key=27" "${out%$'\n'}"
check "read-only rc" 2 "$rc"
check "read-only report" "cdf run: Cannot write $tmp/ro.cdf: the file is read-only
cdf run: Invalid Listname: NewRows" "$err"
cmp -s "$tmp/ro.cdf" "$tmp/ro.orig" || fail "read-only file unchanged"
chmod u+w "$tmp/ro.cdf"

# Could not run: exit 2.
run run --table "$tmp/t.cdf" FORM
check "no multi-entry rc" 2 "$rc"
check "no multi-entry message" "cdf run: 'FORM' is no multi-entry module (its first item is no MULTIENTRY)" "$err"
run run --table "$tmp/t.cdf" TABLE --value 1=x
check "table with values rc" 2 "$rc"
run run --table "$tmp/t.cdf" NOSUCH
check "missing module rc" 2 "$rc"

finish "ok: cdf run --table"
