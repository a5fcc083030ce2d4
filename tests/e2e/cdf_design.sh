#!/usr/bin/env bash
# cdf design: the dialog designer headless (keys, saving, --print) and in a
# real terminal (tmux) with mouse drags; what it saves runs as it showed it.
source "$(dirname "$0")/lib.sh"
sock="cdfdes$$"
on_exit() { tmux -L "$sock" kill-server 2>/dev/null || true; }

run design --help
[[ $rc == 0 && $out == usage:* && $out == *"Ctrl+Z, Ctrl+Y"* ]] || fail "help" "$out"
run design
check "no operands" 2 "$rc"
run design --bogus "$tmp/x.cdf" M
check "unknown option" 2 "$rc"
run design "$tmp/missing.cdf" DLGDEMO1
check "missing file" 2 "$rc"
[[ -e $tmp/missing.cdf ]] && fail "a missing file was created"

cp "$build/DWXDEMO.CDF" "$tmp/d.cdf"
# A list module, and a dialog module with a word the compiler drops: refused.
run design "$tmp/d.cdf" DemoFruit --keys "Ins Enter F2"
check "no dialog module" 2 "$rc"
[[ $err == *"is no dialog module"* ]] || fail "no dialog module: told" "$err"
printf '\e\eBAD\r\n\eTEXT\r\n"x"\r\nfrob row 1\r\n\e\e\r\n' >"$tmp/bad.cdf"
cp "$tmp/bad.cdf" "$tmp/bad0.cdf"
run design "$tmp/bad.cdf" BAD --keys "Right F2"
check "module with faults" 2 "$rc"
[[ $err == *"frob is not a valid property word"* ]] || fail "faults: told" "$err"
cmp -s "$tmp/bad.cdf" "$tmp/bad0.cdf" || fail "a refused module was written"
cmp -s "$build/DWXDEMO.CDF" "$tmp/d.cdf" || fail "a refused module was written"
# No change, saved or not: the file stays byte for byte.
run design "$tmp/d.cdf" DLGDEMO1 --keys "F2 Tab Right C-z F2"
check "no change: exit 0" 0 "$rc"
cmp -s "$build/DWXDEMO.CDF" "$tmp/d.cdf" || fail "no change left the file changed"

# Moved, sized and saved: what was saved compiles clean, and cdf run shows
# it as the designer did (rows 2 to 24: the dialog area).
designed=$("$cdf" design "$tmp/d.cdf" DLGDEMO2 --keys "Tab Tab Right S-Right Tab Down F2 Home" --screen)
cmp -s "$build/DWXDEMO.CDF" "$tmp/d.cdf" && fail "the design was saved" "$designed"
run check "$tmp/d.cdf"
check "saved module compiles clean" 0 "$rc"
ran=$("$cdf" run "$tmp/d.cdf" DLGDEMO2 --screen 2>/dev/null | head -25)
check "cdf run shows what the designer showed" "$(sed -n 2,24p <<<"$designed")" "$(sed -n 2,24p <<<"$ran")"
[[ $(diff <("$cdf" export "$build/DWXDEMO.CDF") <("$cdf" export "$tmp/d.cdf") | grep -c '^[<>]') -le 8 ]] ||
  fail "only the changed items' lines changed" "$(diff <("$cdf" export "$build/DWXDEMO.CDF") <("$cdf" export "$tmp/d.cdf"))"

# F5 tries the dialog: a choice from a "learn" list, which cdf run writes
# back, leaves the file as it was.
cp "$build/DWXDEMO.CDF" "$tmp/try.cdf"
screen=$("$cdf" design "$tmp/try.cdf" DLGDEMO5 --keys "F5 Tab Down Enter Enter" --screen)
[[ $screen == *"nothing was stored"* ]] || fail "F5 tried the dialog" "$screen"
cmp -s "$build/DWXDEMO.CDF" "$tmp/try.cdf" || fail "trying wrote into the file"

# The manual's example: its first module, after Tab Right F2, is its second.
block() { awk -v want="$1" '/^```cdf$/ { n++; if (n == want) { on = 1; next } } on && /^```/ { on = 0 } on' "$src/docs/designer.md"; }
block 1 >"$tmp/ex.cdf.txt"
"$cdf" import "$tmp/ex.cdf.txt" "$tmp/ex.cdf" >/dev/null 2>&1 || fail "the manual's example imports"
run design "$tmp/ex.cdf" FORM --keys "Tab Right F2"
check "the manual's example, saved" "$(block 2)" "$("$cdf" export "$tmp/ex.cdf")"

# --print: the module's text form when the designer is left.
run design "$tmp/d.cdf" DLGDEMO1 --keys "Tab Del Enter" --print
check "unsaved changes left: exit 1" 1 "$rc"
[[ $out == "←←DLGDEMO1"* && $out != *"Start the tour"* && $out == *"←EXIT"* ]] || fail "--print" "$out"
# Unchanged, it is what cdf export writes of the module, its header included.
run design "$tmp/d.cdf" DLGDEMO1 --headless --print
check "--print as cdf export" "$("$cdf" export "$tmp/d.cdf" | sed -n '/^←←DLGDEMO1 /,/^←←$/p')" "${out%$'\n'}"

# In a real terminal: a drag moves the menu bar, a drag of its lower right
# corner widens it, F2 saves, Escape leaves.
# Columns are counted in characters, whatever the locale.
width() { python3 -c 'import sys; print(len(sys.stdin.read().rstrip("\n")) + 1)'; }
sgr() { printf '\e[<%d;%d;%d%s' "$1" "$3" "$2" "$4" | od -An -tx1 | tr -s ' \n' ' '; }
mouse() {  # mouse BUTTON ROW COL M|m
  # shellcheck disable=SC2046
  tm send-keys -t t -H $(sgr "$@")
}
if command -v tmux >/dev/null; then
  cp "$build/DWXDEMO.CDF" "$tmp/t.cdf"
  tm -f /dev/null new-session -d -s t -x 80 -y 25 \
    "'$cdf' design '$tmp/t.cdf' DLGDEMO1 >'$tmp/out' 2>&1; echo \$? >'$tmp/rc.tmp'; mv '$tmp/rc.tmp' '$tmp/rc'; sleep 60"
  wait_for "Item 1 TEXT" || fail "terminal run shows the designer" "$(pane)"
  row=$(pane | grep -n "Start the tour" | head -1 | cut -d: -f1)
  col=$(pane | grep "Start the tour" | head -1 | sed 's/Start the tour.*//' | width)
  mouse 0 "$row" "$col" M
  mouse 32 $((row + 1)) $((col + 2)) M
  mouse 0 $((row + 1)) $((col + 2)) m
  wait_for "Item 2 MENU  row 9 col 7" || fail "a drag moved the menu bar" "$(pane)"
  # Its lower right corner: its frame's, below the bar's text (the dialog,
  # centred, may have moved as it grew; the status line above names it too).
  corner_row=$(($(pane | sed 1d | grep -n "Start the tour" | head -1 | cut -d: -f1) + 2))
  corner_col=$(pane | sed -n "${corner_row}p" | sed 's/┘.*//' | width)
  mouse 0 "$corner_row" "$corner_col" M
  mouse 32 "$corner_row" $((corner_col + 3)) M
  mouse 0 "$corner_row" $((corner_col + 3)) m
  wait_for "Item 2 MENU  row 9 col 7  wide 27" || fail "a corner drag widened it" "$(pane)"
  tm send-keys -t t F2
  wait_for "Saved" || fail "F2 saved" "$(pane)"
  tm send-keys -t t Escape
  wait_file "$tmp/rc"
  check "terminal run exit" 0 "$(cat "$tmp/rc" 2>/dev/null)"
  # (Read whole first: grep -q leaving the pipe early would fail it.)
  saved=$("$cdf" export "$tmp/t.cdf")
  grep '^box row 9 col 7 wide 27' <<<"$saved" >/dev/null ||
    fail "the drags were saved" "$(sed -n '/DLGDEMO1/,/^←←$/p' <<<"$saved")"
  check "terminal restored" "0 1" "$(tm display-message -p -t t '#{alternate_on} #{cursor_flag}')"
else
  fail "tmux is not installed (scripts/deps installs it)"
fi

finish "ok: cdf design"
