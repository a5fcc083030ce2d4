#!/usr/bin/env bash
# cdf export / import / view from the shell, on scratch copies: the shipped
# text form is what the build made, the round trip is exact, bad text is
# refused with the line named and nothing written; the viewer shows a module
# headless and in a real terminal (tmux), and a missing module is exit 1.
source "$(dirname "$0")/lib.sh"
sock="cdfkit-view-$$"
on_exit() { tm kill-server 2>/dev/null; }

cp "$build/DWXDEMO.CDF" "$build/MONOCOL.CDF" "$tmp/"

# Export gives back the text in the repository; import of it the same bytes.
for f in DWXDEMO MONOCOL; do
  "$cdf" export "$tmp/$f.CDF" >"$tmp/$f.txt"
  check "export $f" 0 "$?"
  cmp -s "$tmp/$f.txt" "$src/data/$f.cdf.txt"
  check "export $f is the text in data/" 0 "$?"
  "$cdf" import "$tmp/$f.txt" "$tmp/$f.back"
  cmp -s "$tmp/$f.CDF" "$tmp/$f.back"
  check "import $f gives the same bytes" 0 "$?"
done

# Bytes of every value, stray line ends included, through a text file.
printf '\e\eX\r\nall\x00\x01\x7f\xff\t\r\rlone\n\n\r\n\e\e' >"$tmp/odd.CDF"
"$cdf" export "$tmp/odd.CDF" "$tmp/odd.txt" && "$cdf" import "$tmp/odd.txt" "$tmp/odd.back"
cmp -s "$tmp/odd.CDF" "$tmp/odd.back"
check "round trip of odd bytes" 0 "$?"

# A character without a glyph: exit 2, its line named, the target untouched.
printf 'one\ntwo\nthree \xe2\x82\xac\n' >"$tmp/bad.txt"
err=$("$cdf" import "$tmp/bad.txt" "$tmp/DWXDEMO.CDF" 2>&1)
check "import of bad text exit" 2 "$?"
[[ $err == *"line 3"*"U+20AC"* ]] || check "import names the line" "line 3 ... U+20AC" "$err"
cmp -s "$tmp/DWXDEMO.CDF" "$build/DWXDEMO.CDF"
check "bad import leaves the file" 0 "$?"

# Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8, even
# where the value they stand for has a glyph ("/", ESC's arrow).
for bytes in '\xc0\xaf' '\xf0\x82\x86\x90' '\xed\xa0\x80' '\xf4\x90\x80\x80'; do
  printf "ok\nx${bytes}y\n" >"$tmp/long.txt"
  err=$("$cdf" import "$tmp/long.txt" "$tmp/DWXDEMO.CDF" 2>&1)
  check "import of $bytes exit" 2 "$?"
  check "import of $bytes message" "cdf import: $tmp/long.txt: line 2, column 2: bytes that are not valid UTF-8" "$err"
done
cmp -s "$tmp/DWXDEMO.CDF" "$build/DWXDEMO.CDF"
check "invalid UTF-8 leaves the file" 0 "$?"

# Import writes only its target: a file of the temporary's old name and what
# a link planted there points to stay; a linked target is written where the
# link points, its mode kept; a read-only target is refused.
printf '\e\eM\r\nnew\r\n\e\e\r\n' >"$tmp/M.CDF" && "$cdf" export "$tmp/M.CDF" "$tmp/m.txt"
echo unrelated >"$tmp/A.CDF.tmp"
echo victim >"$tmp/victim"
ln -s "$tmp/victim" "$tmp/B.CDF.tmp"
echo old >"$tmp/real.CDF" && chmod 600 "$tmp/real.CDF" && ln -s real.CDF "$tmp/C.CDF"
"$cdf" import "$tmp/m.txt" "$tmp/A.CDF" && "$cdf" import "$tmp/m.txt" "$tmp/B.CDF" && "$cdf" import "$tmp/m.txt" "$tmp/C.CDF"
check "imports beside planted files" 0 "$?"
check "unrelated .tmp kept" unrelated "$(cat "$tmp/A.CDF.tmp")"
check "planted link's target kept" victim "$(cat "$tmp/victim")"
cmp -s "$tmp/M.CDF" "$tmp/B.CDF" && cmp -s "$tmp/M.CDF" "$tmp/real.CDF"
check "targets written" 0 "$?"
check "linked target: link and mode kept" "link 600" "$([[ -L $tmp/C.CDF ]] && echo link) $(stat -c %a "$tmp/real.CDF")"
echo readonly >"$tmp/RO.CDF" && chmod 444 "$tmp/RO.CDF"
"$cdf" import "$tmp/m.txt" "$tmp/RO.CDF" 2>/dev/null
check "read-only target refused" "2 readonly" "$? $(cat "$tmp/RO.CDF")"
"$cdf" export "$tmp/M.CDF" "$tmp/RO.CDF" 2>/dev/null
check "export to a read-only file refused" "2 readonly" "$? $(cat "$tmp/RO.CDF")"
check "no temporary left" "" "$(find "$tmp" -name '.*' -newer "$tmp/victim")"

# The viewer, headless: the first page, then Page Down near the end.
screen=$("$cdf" view "$tmp/DWXDEMO.CDF" CDFLOGO --screen)
check "view exit" 0 "$?"
[[ $(sed -n 1p <<<"$screen") == ╔*CDFLOGO*╗ ]] || check "view frame and title" "╔...CDFLOGO...╗" "$(sed -n 1p <<<"$screen")"
[[ $screen == *"release 0.1"* ]] || check "view shows the logo" "release 0.1" "$screen"
screen=$("$cdf" view "$tmp/DWXDEMO.CDF" Colorlist --keys "PgDn PgDn" --screen)
top=$(sed -n 2p <<<"$screen")
[[ $top == "║BLACK,WHITE,Dialog lists "* ]] || check "view PgDn stops at the last page" "║BLACK,WHITE,Dialog lists ..." "$top"

err=$("$cdf" view "$tmp/DWXDEMO.CDF" NOSUCH 2>&1)
check "missing module exit" 1 "$?"
check "missing module message" "cdf view: $tmp/DWXDEMO.CDF has no module 'NOSUCH'" "$err"
# A header without an end marker behind it is no module, however far the
# text runs (found out once the viewer has indexed it).
{ printf '\033\033Text\r\n'; for i in $(seq 1 3000); do printf 'line %d\r\n' "$i"; done; } >"$tmp/NOEND.CDF"
err=$("$cdf" view "$tmp/NOEND.CDF" Text --keys Esc 2>&1 >/dev/null)
check "module without end marker exit" 1 "$?"
check "module without end marker message" "cdf view: $tmp/NOEND.CDF has no module 'Text'" "$err"
printf '\033\033\r\n' >>"$tmp/NOEND.CDF"
screen=$("$cdf" view "$tmp/NOEND.CDF" Text --keys "C-End" --screen)
[[ $(sed -n 24p <<<"$screen") == "║line 3000 "* ]] || check "view Ctrl+End shows the last line" "║line 3000 ..." "$(sed -n 24p <<<"$screen")"
"$cdf" view "$tmp/none.CDF" X 2>/dev/null
check "missing file exit" 2 "$?"
[[ ! -e $tmp/none.CDF ]] || check "missing file not created" "absent" "created"

# In a real terminal: shown, Escape leaves with 0 and the terminal restored.
if command -v tmux >/dev/null; then
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' view '$tmp/DWXDEMO.CDF' CDFLOGO; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "release 0.1" || check "terminal view shows the logo" shown missing
  tm send-keys -t t Escape
  wait_file "$tmp/rc"
  check "terminal view exit after Escape" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: export, import and view"
