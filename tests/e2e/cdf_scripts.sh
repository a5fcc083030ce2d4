#!/usr/bin/env bash
# cdf run in shell scripts: one answer with --print, all of them as JSON, an
# answer as the exit code with --status, UTF-8 in and out, the readable text
# form run and written back as text, --no-store and read-only files.
source "$(dirname "$0")/lib.sh"
export CDFKIT_UTF8=1
runp() {  # runp ARGS...: run, the last line end of out dropped
  run "$@"
  out=${out%$'\n'}
}

E=$'\e'
printf '%s\r\n' "${E}${E}ASK a form" '"Question"' \
  "${E}TEXT" '"Hello |V"' 'row 1 col 2' \
  "${E}EDIT" '"Name "' 'nextrow wide 20 store "John"' \
  "${E}MENU" '"Yes,No,Maybe"' 'nextrow' \
  "${E}CHECKBOX" '"Sure"' 'nextrow' \
  "${E}EDIT" '"PIN "' 'nextrow wide 8' \
  "${E}EXIT" "$E$E" >"$tmp/ask.cdf"
cp "$tmp/ask.cdf" "$tmp/orig.cdf"

# UTF-8 in and out: --value, --var and typed characters of code page 437.
runp run "$tmp/ask.cdf" ASK --value 2=Grüße --var Jürgen --keys "C-Enter" --print 2 --no-store
check "round trip" "0 Grüße" "$rc $out"
screen=$("$cdf" run "$tmp/ask.cdf" ASK --var Jürgen --no-store --keys "Tab" --screen)
[[ $screen == *"Hello Jürgen"* ]] || fail "--var shown as UTF-8" "$screen"
runp run "$tmp/ask.cdf" ASK --value 2= --value '5=\r####' --no-store --keys "str:Ñandú Tab Tab Tab str:1é2 C-Enter" \
  --print 2 --print 5
check "typed letters, a digit field refusing é" "Ñandú
12" "$out"
runp run "$tmp/ask.cdf" ASK --value 2=Ça --no-store --keys "C-Enter"
check "item line decoded" '2 3 0 "Ça\r"' "$(sed -n 3p <<<"$out")"
out=$(CDFKIT_UTF8=0 "$cdf" run "$tmp/ask.cdf" ASK --value '2=\x80a' --no-store --keys "C-Enter" --print 2)
check "no UTF-8: bytes as escapes" '\x80a' "$out"
for arg in "--value=2=x€y" "--var=€"; do
  runp run "$tmp/ask.cdf" ASK "$arg" --no-store --keys "C-Enter"
  check "$arg: usage error" 2 "$rc"
  [[ $err == *'character U+20AC "€" has no code page 437 form'* ]] || fail "$arg: names the character" "$err"
done

# --print: an entry's text without CR and mask, a menu's choice, yes/no.
runp run "$tmp/ask.cdf" ASK --no-store --keys "Tab Right Tab Space C-Enter" --print 3 --print 4 --print 2 --print 1
check "--print of each kind" "No
yes
John
" "$out"

# --json: the key and every item, texts as --print gives them.
runp run "$tmp/ask.cdf" ASK --value 2='Zoë "Z"' --value '5=\r####' --no-store --keys "C-Enter" --json
check "--json" '{"key": 10, "items": [
  {"number": 1, "type": "text", "value": 0, "text": "", "entry": ""},
  {"number": 2, "type": "edit", "value": 0, "text": "Zoë \"Z\"", "entry": "Zoë \"Z\"\r"},
  {"number": 3, "type": "menu", "value": 1, "text": "Yes", "entry": ""},
  {"number": 4, "type": "checkbox", "value": 0, "text": "no", "entry": ""},
  {"number": 5, "type": "edit", "value": 0, "text": "", "entry": "\r####"},
  {"number": 6, "type": "exit", "value": 0, "text": "", "entry": ""}
]}' "$out"

# --status: the answer as the exit code.
cases=(
  "3|Tab C-Enter|0"
  "3|Tab Right C-Enter|1"
  "3|Tab Right Right C-Enter|2"
  "4|Tab Tab Space C-Enter|0"
  "4|C-Enter|1"
  "2|C-Enter|0"
  "5|C-Enter|1"
  "3|Esc|255"
)
for c in "${cases[@]}"; do
  IFS='|' read -r item keys want <<<"$c"
  runp run "$tmp/ask.cdf" ASK --no-store --keys "$keys" --status "$item" --print "$item"
  check "--status $item after $keys" "$want" "$rc"
done
# A pick list: its entry's number from 0, and its text.
printf '%s\r\n' "${E}${E}LIST" "${E}PICKLIST" '""' 'row 1 col 2 high 3' "${E}EXIT" "$E$E" >"$tmp/list.cdf"
runp run "$tmp/list.cdf" LIST --value '1=\r\napple\r\nbanana\r\nbread' --keys "Down Enter" --status 1 --print 1
check "pick list --status and --print" "1 banana" "$rc $out"
if "$cdf" run "$tmp/ask.cdf" ASK --no-store --keys "Tab C-Enter" --status 3 >/dev/null; then :; else
  fail "if cdf run ... --status: the first choice is true"
fi
runp run "$tmp/ask.cdf" ASK --no-store --status 1
check "--status on a text item" "255 cdf run: --status 1: item 1 is a text item, which gives no answer" "$rc $err"
runp run "$tmp/ask.cdf" NOSUCH --status 3
check "--status: a failure is 255" 255 "$rc"
runp run "$tmp/ask.cdf" ASK --print 9
check "--print beyond the items" "2 cdf run: --print 9: the module has 6 items" "$rc $err"
runp run "$tmp/ask.cdf" ASK --print 1 --json
check "--print with --json" 2 "$rc"

# --value on a "store" item takes the stored text's place, and the answer is
# stored.
runp run "$tmp/ask.cdf" ASK --value 2=Ann --keys "C-Enter" --print 2
check "--value wins over store" "0 Ann" "$rc $out"
grep -q 'store "Ann"' "$tmp/ask.cdf" || fail "the answer stored"

# --no-store leaves the file; a read-only file runs with it and exits 2
# without it, naming it.
cp "$tmp/orig.cdf" "$tmp/ask.cdf"
runp run "$tmp/ask.cdf" ASK --value 2=Bob --keys "C-Enter" --print 2 --no-store
check "--no-store" "0 Bob" "$rc $out"
cmp -s "$tmp/orig.cdf" "$tmp/ask.cdf" || fail "--no-store wrote the file"
chmod a-w "$tmp/ask.cdf"
runp run "$tmp/ask.cdf" ASK --value 2=Bob --keys "C-Enter" --print 2
check "read-only: the answer, exit 2" "2 Bob" "$rc $out"
[[ $err == *"read-only"* && $err == *"--no-store runs without writing back"* ]] || fail "read-only message" "$err"
runp run "$tmp/ask.cdf" ASK --value 2=Bob --keys "C-Enter" --print 2 --no-store
check "read-only with --no-store" "0 Bob " "$rc $out $err"
chmod u+w "$tmp/ask.cdf"

# The readable text form runs directly and stays text when written back.
printf '%s\n' '←←ASK  asked in the text form' '"Question"' '←EDIT' '"Name "' \
  'row 1 col 2 wide 20 store "John"' '←CHECKBOX' '"Sure"' 'nextrow store 0' '←EXIT' '←←' >"$tmp/ask.cdf.txt"
run check "$tmp/ask.cdf.txt"
check "check on the text form" 0 "$rc"
runp run "$tmp/ask.cdf.txt" ASK --value 1=Grüße --keys "Tab Space C-Enter" --print 1 --print 2
check "text form run" "0 Grüße
yes" "$rc $out"
want=$(printf '%s\n' '←←ASK  asked in the text form' '"Question"' '←EDIT' '"Name "' \
  'row 1 col 2 wide 20 store "Grüße"' '←CHECKBOX' '"Sure"' 'nextrow store1' '←EXIT' '←←')
check "written back as text" "$want" "$(cat "$tmp/ask.cdf.txt")"
[[ $(tail -c1 "$tmp/ask.cdf.txt" | od -An -c) == *'\n'* ]] || fail "the last line end kept"
# An editor's CR LF and byte order mark are kept.
printf '\xef\xbb\xbf←←ASK\r\n←EDIT\r\n"Name "\r\nrow 1 col 2 wide 9 store "x"\r\n←←\r\n' >"$tmp/crlf.txt"
runp run "$tmp/crlf.txt" ASK --value 1=é --keys "C-Enter"
check "CR LF text form rc" 0 "$rc"
check "CR LF and the mark kept" "$(printf '\xef\xbb\xbf←←ASK\r\n←EDIT\r\n"Name "\r\nrow 1 col 2 wide 9 store "é"\r\n←←\r\n' | od -c)" \
  "$(od -c <"$tmp/crlf.txt")"
# A character with no code page form: its line and column.
printf '%s\n' '←←ASK' '←TEXT' '"5 €"' '←←' >"$tmp/bad.txt"
for cmd in "run $tmp/bad.txt ASK" "check $tmp/bad.txt" "show $tmp/bad.txt ASK"; do
  read -ra argv <<<"$cmd"
  run "${argv[@]}"
  check "$cmd: unreadable text form" "2 cdf ${argv[0]}: $tmp/bad.txt:3:4: character U+20AC \"€\" has no code page 437 glyph" \
    "$rc $err"
done
runp run --watch "$tmp/ask.cdf.txt" ASK --value 1=Zoë --keys "C-Enter Esc" --print 1 --status 2 --no-store
check "--watch on the text form (the box stored set)" "0 Zoë" "$rc $out"
# A read-only text form, and cdf export of one.
cp "$tmp/ask.cdf.txt" "$tmp/ro.txt"
chmod a-w "$tmp/ro.txt"
runp run "$tmp/ro.txt" ASK --keys "C-Enter" --no-store --print 1
check "read-only text form with --no-store" "0 Grüße" "$rc $out"
runp export "$tmp/ask.cdf.txt"
check "export of the text form" "$want" "$out"

finish "ok: cdf run in scripts"
