#!/usr/bin/env bash
# cdf list / show / getparm / setparm on scratch copies: output, exit codes,
# and files that are left alone.
source "$(dirname "$0")/lib.sh"

E=$'\e\e'
printf '%s\r\n' "${E}Setparms" "LCDX=9" "LCD=2 'cursor" "$E" \
  "${E}DLGDEMO a remark" "Text \"it's\"  'comment" "" "x${E}y" "$E" \
  "  ${E}DLG" $'\xdb\x01' "$E" >"$tmp/Demo.cdf"
printf '%s\r\n' "${E}Other" "o" "$E" >"$tmp/plain.cdf"
cp "$tmp/Demo.cdf" "$tmp/orig.cdf"

run list "$tmp/Demo.cdf"
check "list" $'Setparms\nDLGDEMO\nDLG\n' "$out"
check "list rc" 0 "$rc"

run show "$tmp/DEMO.CDF" DLGDEMO   # names are found without regard to case
check "show" $'Text "it\'s"  \'comment\n\nx\e\ey\n' "$out"
check "show rc" 0 "$rc"
run show "$tmp/Demo.cdf" DLG --utf8
check "show --utf8" $'\u2588\u263a\n' "$out"
run show "$tmp/Demo.cdf" NONE
check "show missing rc" 1 "$rc"
[[ -n "$err" && -z "$out" ]] || fail "show missing: message on stderr"

run getparm "$tmp/Demo.cdf" lcd
check "getparm" $'2\n' "$out"
run getparm "$tmp/Demo.cdf" LCDY
check "getparm missing rc" 1 "$rc"
run getparm "$tmp/plain.cdf" LCD
check "getparm without Setparms rc" 1 "$rc"
check "nothing written by reading" "$(cat "$tmp/orig.cdf")" "$(cat "$tmp/Demo.cdf")"

run setparm "$tmp/Demo.cdf" Colour "blue sky"
check "setparm rc" 0 "$rc"
run getparm "$tmp/Demo.cdf" COLOUR
check "setparm stored" $'blue sky\n' "$out"
# LCD is a setting of its own beside LCDX: its own line takes the value.
run setparm "$tmp/Demo.cdf" LCD 5
run show "$tmp/Demo.cdf" Setparms
check "setparm lines" $'LCDX=9\nLCD=5 \'cursor\nCOLOUR=blue sky\n' "$out"
run show "$tmp/Demo.cdf" DLG
check "other modules untouched" $'\xdb\x01\n' "$out"

cp "$tmp/plain.cdf" "$tmp/plain.orig"
run setparm "$tmp/plain.cdf" LCD 1
check "setparm without Setparms rc" 1 "$rc"
check "setparm without Setparms writes nothing" "$(cat "$tmp/plain.orig")" "$(cat "$tmp/plain.cdf")"
run setparm "$tmp/Demo.cdf" "A=B" 1
check "setparm bad key rc" 2 "$rc"
run setparm "$tmp/Demo.cdf" KEY $'two\r\nlines'
check "setparm line break rc" 2 "$rc"
# A file saved with LF line ends has no header at a line start: none is
# listed, and a missing module is reported with the reason.
printf '\033\033A\nx\n\033\033\n' >"$tmp/lf.cdf"
run list "$tmp/lf.cdf"
check "LF file lists nothing" "" "$out"
run show "$tmp/lf.cdf" A
check "LF file show rc" 1 "$rc"
[[ $err == *"end in LF alone"* ]] || fail "LF file: the reason" "$err"

# A read-only file: refused, with the reason, and left as it was.
cp "$tmp/Demo.cdf" "$tmp/ro.cdf"
chmod 444 "$tmp/ro.cdf"
run setparm "$tmp/ro.cdf" LCD 7
check "setparm read-only rc" 2 "$rc"
[[ $err == *"cannot be written"* ]] || fail "setparm read-only: the reason" "$err"
cmp -s "$tmp/Demo.cdf" "$tmp/ro.cdf" || fail "setparm read-only: file unchanged"

# A file that does not exist is reported, never created.
for cmd in "list $tmp/none.cdf" "show $tmp/none.cdf M" "getparm $tmp/none.cdf K" "setparm $tmp/none.cdf K V"; do
  run $cmd
  check "$cmd rc" 2 "$rc"
  [[ -n "$err" ]] || fail "$cmd: no message"
done
[[ ! -e "$tmp/none.cdf" ]] || fail "a missing file was created"
run list "$tmp"
check "directory rc" 2 "$rc"

for cmd in list show getparm setparm; do
  run $cmd --help
  check "$cmd --help rc" 0 "$rc"
  [[ "$out" == usage:* ]] || fail "$cmd --help"
done
run show
check "show without args rc" 2 "$rc"
run show "$tmp/Demo.cdf" DLG --bogus
check "unknown option rc" 2 "$rc"

# Texts from a UTF-8 shell are stored in the file's code page and read back
# as UTF-8; --raw stores bytes as given; a character the code page lacks is
# refused.
export CDFKIT_UTF8=1
run setparm "$tmp/Demo.cdf" "Ort" "Zürich é"
check "setparm UTF-8 rc" 0 "$rc"
run show "$tmp/Demo.cdf" Setparms --raw
[[ $out == *$'ORT=Z\x81rich \x82'* || $out == *$'Ort=Z\x81rich \x82'* ]] || fail "setparm stores code page 437" "$out"
run getparm "$tmp/Demo.cdf" ort --utf8
check "getparm --utf8 gives it back" $'Zürich é\n' "$out"
run setparm "$tmp/Demo.cdf" Ort "€"
check "setparm character outside the code page rc" 2 "$rc"
run setparm --raw "$tmp/Demo.cdf" Ort $'\x82'
check "setparm --raw rc" 0 "$rc"
run getparm "$tmp/Demo.cdf" ort --raw
check "setparm --raw stored as given" $'\x82\n' "$out"
unset CDFKIT_UTF8

# The same LF file is no file without modules or faults: list and check
# tell why, and do not report success.
run list "$tmp/lf.cdf"
check "LF file list: rc and reason" "2 cdf list: $tmp/lf.cdf holds no module (its lines end in LF alone; a CDF file needs CR LF)" "$rc $err"
run check "$tmp/lf.cdf"
check "LF file check" "1 $tmp/lf.cdf: error: No module found (its lines end in LF alone; a CDF file needs CR LF)" "$rc ${out%$'\n'}"
# The designer does not start a new module in front of the one it cannot
# see.
cp "$tmp/lf.cdf" "$tmp/lf.orig"
run design "$tmp/lf.cdf" A --keys Esc
check "LF file design" "2 cdf design: $tmp/lf.cdf has no module 'A' (its lines end in LF alone; a CDF file needs CR LF)" "$rc $err"
cmp -s "$tmp/lf.cdf" "$tmp/lf.orig" || fail "LF file design: file unchanged"
printf 'plain\ntext\n' >"$tmp/notes.txt"
run check "$tmp/notes.txt"
check "a text without modules checks clean" "0" "$rc$out$err"

finish "all checks passed"
