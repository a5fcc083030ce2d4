#!/usr/bin/env bash
# Dialog modules too big for the screen: cdf run reports the module and exits
# 2 instead of failing inside the toolkit, the file untouched; cdf check
# reports the item that runs past the edge.
source "$(dirname "$0")/lib.sh"

E=$'\e'
{
  printf '%s\r\n' "${E}${E}ROW" '"Row"' "${E}EDIT" '"Name "' 'row 30 col 2 wide 20 store "x"' "${E}EXIT" "$E$E" \
    "${E}${E}WIDE" '"Wide"' "${E}EDIT" '"Name "' 'row 1 col 2 wide 100' "${E}EXIT" "$E$E" \
    "${E}${E}FITS" '"Fits"' "${E}EDIT" '"Name "' 'row 1 col 2 wide 20' "${E}EXIT" "$E$E"
  printf '%s\r\n' "${E}${E}MANY" '"Many"'
  for i in $(seq 30); do printf '%s\r\n' "${E}CHECKBOX" "\"c$i\"" nextrow; done
  printf '%s\r\n' "${E}EXIT" "$E$E"
} >"$tmp/t.cdf"
cp "$tmp/t.cdf" "$tmp/before.cdf"

for m in ROW WIDE MANY; do
  run run --headless --keys Esc "$tmp/t.cdf" "$m"
  check "$m rc" 2 "$rc"
  check "$m message" "cdf run: Dialog box does not fit on the screen: $m" "$err"
  check "$m prints no results" "" "$out"
done
cmp -s "$tmp/t.cdf" "$tmp/before.cdf" || fail "file untouched"
run run --headless --keys Esc "$tmp/t.cdf" FITS
check "fitting dialog rc" 1 "$rc"

# At the command line of the first item past the edge: ROW's and WIDE's
# edit items, MANY's ninth check box (the first whose frame passes row 25).
run check "$tmp/t.cdf"
check "check rc" 1 "$rc"
check "check output" "$tmp/t.cdf:3:1: error: dialog does not fit on the screen
$tmp/t.cdf:10:1: error: dialog does not fit on the screen
$tmp/t.cdf:48:1: error: dialog does not fit on the screen
" "$out"
run check "$tmp/t.cdf" FITS
check "fitting check rc" 0 "$rc"

finish "ok: dialogs too big for the screen"
