#!/usr/bin/env bash
# cdf as installed: bin/cdf with the definition files in share/cdfkit, none
# beside it. The colour dialog, the file selection and the message boxes are
# found there from any working directory, as dwxdemo finds its files.
source "$(dirname "$0")/lib.sh"
E=$'\e'
mkdir -p "$tmp/p/bin" "$tmp/p/share/cdfkit" "$tmp/work"
ln "$cdf" "$tmp/p/bin/cdf" 2>/dev/null || cp "$cdf" "$tmp/p/bin/cdf"
cp "$build/DWXDEMO.CDF" "$build/MONOCOL.CDF" "$tmp/p/share/cdfkit/"
cdf="$tmp/p/bin/cdf"
cd "$tmp/work" || exit 1
printf '%s\r\n' "${E}${E}Colorlist" "BLACK,WHITE,First" "$E$E" >col.cdf
touch A.TXT

run colors col.cdf --keys Esc
check "colors: the dialog found" "0 key=27 " "$rc ${out%$'\n'} $err"
run select --keys "Tab Enter"
check "select: the dialog found" "0 $tmp/work/A.TXT " "$rc ${out%$'\n'} $err"
# A message box: the toolkit's fault dialog of a calculator field.
printf '%s\r\n' "${E}${E}ASK" "${E}EDIT" '"Sum "' 'row 1 col 2 wide 20 calc' "$E$E" >ask.cdf
run run ask.cdf ASK --keys "str:(1 Enter" --screen
[[ $out == *"Unmatched Braces"* ]] || fail "run: the calculator's fault dialog found" "$out$err"

finish "ok: an installed cdf finds its files"
